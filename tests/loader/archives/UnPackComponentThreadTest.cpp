#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/HeadlessEngine.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/ResourceRoots.h"
#include "loader/config/PackageVerHelper.h"
#include "tests/loader/archives/ArchiveRoad.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::ArchiveRoad;
using Testing::BuildArchive;
using Testing::BuiltArchive;
using Testing::PatternBody;
using Testing::ReadTextFile;
using Testing::WriteTextFile;

using Report = std::pair<std::int64_t, std::int64_t>;

// Progress receivers that note what they get and whether it came on the main thread.
struct Receivers
{
    std::vector<Report> unzip;
    std::vector<Report> decrypt;
    bool offMainThread = false;
    std::thread::id main = std::this_thread::get_id();

    UnPackComponent::ProgressCallback Unzip()
    {
        return [this](std::int64_t total, std::int64_t current)
        {
            offMainThread |= std::this_thread::get_id() != main;
            unzip.emplace_back(total, current);
        };
    }
    UnPackComponent::ProgressCallback Decrypt()
    {
        return [this](std::int64_t total, std::int64_t current)
        {
            offMainThread |= std::this_thread::get_id() != main;
            decrypt.emplace_back(total, current);
        };
    }
};

class UnPackComponentThreadTest : public ::testing::Test
{
protected:
    UnPackComponentThreadTest()
        : archive_(BuildArchive({{"BasePackage/a.txt", "alpha"},
                                 {"BasePackage/sub/b.bin", PatternBody(60000)},
                                 {"UIPackage/c.txt", "gamma"}},
                                /*deflate=*/false))
    {
    }

    [[nodiscard]] ZipFileInfo Record(const BuiltArchive& archive, std::int32_t maxVer = 15) const
    {
        ZipFileInfo record;
        record.Name = "pack.zip";
        record.MinVer = 0;
        record.MaxVer = maxVer;
        record.CRC = archive.Crc;
        record.Size = archive.Size;
        return record;
    }
    [[nodiscard]] static std::string ArchivePath() { return ArchiveFiles::Directory() + "/pack.zip"; }
    void Place(const BuiltArchive& archive) const { WriteTextFile(ArchivePath(), archive.Bytes); }
    [[nodiscard]] static std::string Unpacked(const std::string& relative)
    {
        return ResourceRoots::BuildinRoot() + "/" + relative;
    }

    std::shared_ptr<Testing::TaskOutcome<UnPackResult>> Begin(std::optional<ZipFileInfo> record)
    {
        return road_.Begin(road_.unpack.Start(std::move(record), receivers_.Unzip(), receivers_.Decrypt()));
    }

    ArchiveRoad road_;
    BuiltArchive archive_;
    Receivers receivers_;
};

TEST_F(UnPackComponentThreadTest, UnpacksIntoTheBuiltinRootRecordsMaxVerAndDeletesTheArchive)
{
    Place(archive_);
    const auto outcome = Begin(Record(archive_));
    EXPECT_FALSE(outcome->Done) << "the work is on the worker pool";
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_EQ(outcome->Value, UnPackResult::Unpacked);

    EXPECT_EQ(ReadTextFile(Unpacked("BasePackage/a.txt")), "alpha");
    EXPECT_EQ(ReadTextFile(Unpacked("BasePackage/sub/b.bin")), PatternBody(60000));
    EXPECT_EQ(ReadTextFile(Unpacked("UIPackage/c.txt")), "gamma");
    EXPECT_EQ(ReadTextFile(PackageVerHelper::LocalResVerPath()), "15");
    EXPECT_FALSE(fs::exists(ArchivePath()));
    EXPECT_FALSE(fs::exists(ArchivePath() + ".tmp"));

    for (const std::string& line : {std::string("解压准备"), "解压开始.. " + ArchivePath(),
                                    "解压成功 " + ArchivePath(), "删除解压文件 " + ArchivePath()})
    {
        EXPECT_TRUE(road_.LoggedLine("Info", line)) << line;
    }
    EXPECT_TRUE(road_.Logged("Error").empty());
    EXPECT_FALSE(road_.ui.Inspector().IsOpen(ArchiveRoad::Box));
}

TEST_F(UnPackComponentThreadTest, BothPhasesReportOnTheMainThreadWithTheirTotals)
{
    Place(archive_);
    const auto outcome = Begin(Record(archive_));
    EXPECT_TRUE(receivers_.unzip.empty() && receivers_.decrypt.empty()) << "reports wait for a frame";
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_FALSE(receivers_.offMainThread);

    // Unscrambling: the archive's length, block by block up to all of it.
    ASSERT_GT(receivers_.decrypt.size(), 1U);
    for (const auto& [total, current] : receivers_.decrypt)
    {
        EXPECT_EQ(total, archive_.Size);
    }
    EXPECT_EQ(receivers_.decrypt.back().second, archive_.Size);

    // Unzipping: one report per entry, each with `Size`, the compressed bytes growing.
    ASSERT_EQ(receivers_.unzip.size(), 3U);
    std::int64_t previous = 0;
    for (const auto& [total, current] : receivers_.unzip)
    {
        EXPECT_EQ(total, archive_.Size);
        EXPECT_GE(current, previous);
        previous = current;
    }
    EXPECT_EQ(receivers_.unzip.back().second, 5 + 60000 + 5) << "stored entries: compressed is their size";
    EXPECT_EQ(road_.unpack.TotalDownloadBytes(), archive_.Size);
    EXPECT_EQ(road_.unpack.CurrentDownloadBytes(), 60010);
}

TEST_F(UnPackComponentThreadTest, WithoutARecordItOnlyWarnsAndKeepsTheNewReceiver)
{
    const auto outcome = Begin(std::nullopt);
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(outcome->Value, UnPackResult::NoArchive);
    EXPECT_EQ(road_.Logged("Warning"), std::vector<std::string>{"解压包为空"});
    ASSERT_TRUE(road_.unpack.Progress());
    road_.unpack.Progress()(1, 2);
    EXPECT_EQ(receivers_.unzip, (std::vector<Report>{{1, 2}}));
}

TEST_F(UnPackComponentThreadTest, AnArchiveThatCannotBeUnpackedIsDeletedSoThatItCanBeFetchedAgain)
{
    struct Case
    {
        const char* what = nullptr;
        BuiltArchive archive;
    };
    const auto cases = std::to_array<Case>({
        {"no zip archive once unscrambled", Testing::DamagedArchive()},
        {"an entry that steps out of the target",
         BuildArchive({{"BasePackage/a.txt", "alpha"}, {"../../escaped.txt", "outside"}})},
    });
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        Place(entry.archive);
        const auto outcome = Begin(Record(entry.archive));
        ASSERT_TRUE(road_.RunUntilBox());
        EXPECT_FALSE(fs::exists(ArchivePath())) << "gone before the box is answered";
        EXPECT_FALSE(fs::exists(ArchivePath() + ".tmp"));
        EXPECT_EQ(road_.AnswerBox(), (ArchiveRoad::BoxSeen{"解压失败", "资源解压:pack.zip", "重新解压"}));
        ASSERT_TRUE(road_.Finish(outcome));
        ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
        EXPECT_EQ(outcome->Value, UnPackResult::Damaged);
        EXPECT_TRUE(road_.LoggedLine("Error", "解压失败 " + ArchivePath()));
        EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 0) << "no version is recorded";
        EXPECT_FALSE(fs::exists(Unpacked("../../escaped.txt")));
        EXPECT_FALSE(fs::exists(Unpacked("BasePackage")));
    }
}

TEST_F(UnPackComponentThreadTest, AFailureOfTheUnpackTargetFailsTheRunAndKeepsTheArchive)
{
    Place(archive_);
    WriteTextFile(ResourceRoots::BuildinRoot(), "a file where the unpack target should be");
    const auto outcome = Begin(Record(archive_));
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_TRUE(outcome->Fault);
    EXPECT_THROW(std::rethrow_exception(outcome->Fault), fs::filesystem_error);
    EXPECT_EQ(ReadTextFile(ArchivePath()), archive_.Bytes) << "a sound archive stays for the next run";
    EXPECT_FALSE(fs::exists(ArchivePath() + ".tmp"));
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 0);
    EXPECT_FALSE(road_.ui.Inspector().IsOpen(ArchiveRoad::Box));
}

TEST_F(UnPackComponentThreadTest, TheArchiveKeyIsASetting)
{
    road_.unpack.ArchiveKey = 0x3100;
    const BuiltArchive other = BuildArchive({{"BasePackage/a.txt", "keyed"}}, true, 0x31FF);
    Place(other);
    const auto outcome = Begin(Record(other, 4));
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_EQ(outcome->Value, UnPackResult::Unpacked) << "only the high byte scrambles";
    EXPECT_EQ(ReadTextFile(Unpacked("BasePackage/a.txt")), "keyed");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 4);
}

TEST_F(UnPackComponentThreadTest, AMissingArchiveShowsItsBoxAndQuitsTheApplication)
{
    Engine::HeadlessEngine engine(road_.frame.clock);
    const auto outcome = Begin(Record(archive_));
    ASSERT_TRUE(road_.ui.Inspector().IsOpen(ArchiveRoad::Box));
    EXPECT_FALSE(engine.QuitRequested());
    const ArchiveRoad::BoxSeen box = road_.AnswerBox();
    EXPECT_EQ(box.Title, "资源解压");
    EXPECT_EQ(box.Content, "资源解压:pack.zip");
    EXPECT_EQ(box.SureCaption, "确定");
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(outcome->Value, UnPackResult::ArchiveMissing);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_TRUE(road_.LoggedLine("Error", "未找到 解压包 " + ArchivePath()));
}

TEST_F(UnPackComponentThreadTest, ARecordWhoseNameIsNotAPlainFileNameIsRefused)
{
    ZipFileInfo record = Record(archive_);
    record.Name = "../../outside.zip";
    WriteTextFile(ArchiveFiles::Directory() + "/../../outside.zip", archive_.Bytes);
    const auto outcome = Begin(record);
    ASSERT_TRUE(outcome->Done);
    ASSERT_TRUE(outcome->Fault);
    EXPECT_THROW(std::rethrow_exception(outcome->Fault), ArgumentException);
    EXPECT_TRUE(fs::exists(ArchiveFiles::Directory() + "/../../outside.zip"));
    EXPECT_FALSE(fs::exists(ResourceRoots::BuildinRoot()));
}

}  // namespace
}  // namespace Vyr::Client
