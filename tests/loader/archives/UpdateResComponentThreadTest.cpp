#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/FileVerifyResult.h"
#include "loader/archives/UpdateResHelper.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/web/WebRequestHelper.h"
#include "tests/loader/archives/ArchiveRoad.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::ArchiveRoad;
using Testing::BuildArchive;
using Testing::BuiltArchive;
using Testing::ListedAs;
using Testing::ListJson;
using Testing::PatternBody;
using Testing::ReadTextFile;
using Testing::WriteTextFile;

using Report = std::pair<std::int64_t, std::int64_t>;

class UpdateResComponentThreadTest : public ::testing::Test
{
protected:
    UpdateResComponentThreadTest()
        : archive_(
              BuildArchive({{"BasePackage/a.txt", "alpha"}, {"BasePackage/big.bin", PatternBody(150000)}},
                           /*deflate=*/false))
    {
        Remote(5, 9);
    }

    void Remote(std::int32_t minVer, std::int32_t maxVer, std::string zipResUrl = "zip/res")
    {
        auto info = std::make_shared<RemoteVersionInfo>();
        info->ZipResMinVer = minVer;
        info->ZipResMaxVer = maxVer;
        info->ZipResUrl = std::move(zipResUrl);
        road_.remote.Info = std::move(info);
    }

    void ServeList(const std::string& json, const std::string& dir = "/zip/res9")
    {
        road_.server.Serve(dir + "/zipinfolist.txt", {.Body = json, .ContentType = "text/plain"});
    }
    void ServeArchive(Testing::PathScript script = {}, const std::string& dir = "/zip/res9")
    {
        script.Body = archive_.Bytes;
        road_.server.Serve(dir + "/base.zip", script);
    }
    [[nodiscard]] std::string ListOfBase() const { return ListJson({ListedAs("base.zip", 0, 9, archive_)}); }
    [[nodiscard]] static std::string ArchivePath(const std::string& name = "base.zip")
    {
        return ArchiveFiles::Directory() + "/" + name;
    }

    std::shared_ptr<Testing::TaskOutcome<UpdateResult>> Begin()
    {
        return road_.Begin(road_.updateRes.Start([this](std::int64_t total, std::int64_t current)
                                                 { reports_.emplace_back(total, current); }));
    }

    ArchiveRoad road_;
    BuiltArchive archive_;
    std::vector<Report> reports_;
};

TEST_F(UpdateResComponentThreadTest, NothingIsAskedForWhenNoUpdateIsNeeded)
{
    struct Case
    {
        const char* what;
        bool description;
        bool isUpdate;
        std::int32_t local;
        std::int32_t zipResMinVer;
        bool logsUpToDate;
    };
    const auto cases = std::to_array<Case>({
        {"no remote description", false, true, 0, 5, false},
        {"local version at ZipResMinVer", true, true, 7, 7, true},
        {"local version above it", true, true, 8, 7, true},
        {"updates switched off", true, false, 0, 7, true},
    });
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        road_.info->IsUpdate = entry.isUpdate;
        PackageVerHelper::SetLocalResVer(entry.local);
        Remote(entry.zipResMinVer, 9);
        if (!entry.description)
        {
            road_.remote.Info = nullptr;
        }
        const auto upToDate = road_.Logged("Info");
        const auto count = std::count(upToDate.begin(), upToDate.end(), "版本号最新，无需更新");
        EXPECT_FALSE(road_.updateRes.IsNeedUpdate());
        const auto outcome = Begin();
        ASSERT_TRUE(outcome->Done) << "completes without a frame";
        ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
        EXPECT_FALSE(outcome->Value->IsSuccese);
        EXPECT_FALSE(outcome->Value->ZipFileInfo);
        const auto after = road_.Logged("Info");
        EXPECT_EQ(std::count(after.begin(), after.end(), "版本号最新，无需更新"),
                  count + (entry.logsUpToDate ? 1 : 0));
        EXPECT_EQ(after.back(), entry.logsUpToDate ? "版本号最新，无需更新" : "更新准备");
    }
    EXPECT_TRUE(road_.server.Requests().empty());

    road_.info->IsUpdate = true;
    PackageVerHelper::SetLocalResVer(6);
    EXPECT_TRUE(road_.updateRes.IsNeedUpdate()) << "6 is below 7";
    road_.info->IsUpdate = false;
    PackageVerHelper::SetLocalResVer(0);
    EXPECT_FALSE(road_.updateRes.IsNeedUpdate()) << "whatever the versions";
    EXPECT_THROW((void)road_.updateRes.Start({}), ArgumentNullException)
        << "the progress receiver is required";
}

TEST_F(UpdateResComponentThreadTest, TheListLiesInTheDirectoryOfTheGreaterZipVersion)
{
    struct Case
    {
        std::int32_t minVer;
        std::int32_t maxVer;
        const char* dir;
    };
    const auto cases = std::to_array<Case>({{5, 9, "/zip/res9"}, {5, 3, "/zip/res5"}});
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.dir);
        road_.server.ClearRequests();
        Remote(entry.minVer, entry.maxVer);
        ServeList(ListOfBase(), entry.dir);
        ServeArchive({}, entry.dir);
        fs::remove(ArchivePath());
        const auto outcome = Begin();
        ASSERT_TRUE(road_.Finish(outcome));
        ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
        EXPECT_TRUE(outcome->Value->IsSuccese);
        EXPECT_EQ(road_.server.RequestsFor(std::string(entry.dir) + "/zipinfolist.txt").size(), 1U);
        EXPECT_EQ(road_.server.RequestsFor(std::string(entry.dir) + "/base.zip").size(), 1U);
        EXPECT_TRUE(road_.LoggedLine(
            "Info", "更新包获取 zipurl:zip/res" + std::string(entry.dir).substr(8) + "/zipinfolist.txt"));
    }
}

TEST_F(UpdateResComponentThreadTest, TheArchiveOfTheLocalVersionIsDownloadedAndChecked)
{
    ServeList(ListOfBase());
    ServeArchive();
    const auto outcome = Begin();
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_TRUE(outcome->Value->IsSuccese);
    ASSERT_TRUE(outcome->Value->ZipFileInfo);
    EXPECT_EQ(outcome->Value->ZipFileInfo->Name, "base.zip");
    EXPECT_EQ(outcome->Value->ZipFileInfo->MaxVer, 9);
    EXPECT_EQ(ReadTextFile(ArchivePath()), archive_.Bytes);

    const auto requests = road_.server.RequestsFor("/zip/res9/base.zip");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_TRUE(requests[0].Query.starts_with("v=")) << requests[0].Query;
    EXPECT_FALSE(requests[0].HasHeader("Range"));

    EXPECT_EQ(road_.updateRes.TotalDownloadBytes(), archive_.Size);
    ASSERT_FALSE(reports_.empty());
    for (const auto& [total, current] : reports_)
    {
        EXPECT_EQ(total, archive_.Size);
        EXPECT_LE(current, archive_.Size);
    }
    EXPECT_EQ(road_.updateRes.CurrentDownloadBytes(), reports_.back().second);
    for (const char* line : {"更新准备", "更新完成", "更新包校验成功"})
    {
        EXPECT_TRUE(road_.LoggedLine("Info", line)) << line;
    }
    EXPECT_TRUE(road_.LoggedLine("Info", "更新包校验开始 base.zip zipfilePath = " + ArchivePath()));
    EXPECT_TRUE(road_.LoggedLine("Info", "更新包校验完成 base.zip"));
    EXPECT_TRUE(road_.Logged("Error").empty());
}

TEST_F(UpdateResComponentThreadTest, APartialArchiveIsContinuedFromItsLength)
{
    ServeList(ListOfBase());
    ServeArchive({.CutAfter = 70000});
    const auto outcome = Begin();
    const ArchiveRoad::BoxSeen box = [&]
    {
        EXPECT_TRUE(road_.RunUntilBox());
        ServeArchive();  // the next pass finds the server whole again
        return road_.AnswerBox();
    }();
    EXPECT_EQ(box.Title, "资源更新出错");
    EXPECT_TRUE(box.Content.starts_with("更新失败:base.zip error:")) << box.Content;
    EXPECT_EQ(box.SureCaption, "确定");
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_TRUE(outcome->Value->IsSuccese);
    EXPECT_EQ(ReadTextFile(ArchivePath()), archive_.Bytes);

    const auto requests = road_.server.RequestsFor("/zip/res9/base.zip");
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].Header("Range"), "bytes=70000-");
    EXPECT_NE(requests[0].Query, requests[1].Query) << "each pass draws a new random value";
    EXPECT_EQ(road_.server.RequestsFor("/zip/res9/zipinfolist.txt").size(), 2U) << "each pass reads the list";
    EXPECT_TRUE(road_.LoggedLine("Info", "已存在更新包 Path:" + ArchivePath()));
    EXPECT_TRUE(
        road_.LoggedLine("Info", "已存在更新包 size = 70000,allSize = " + std::to_string(archive_.Size) +
                                     "，继续下载 Path:" + ArchivePath()));
    const auto errors = road_.Logged("Error");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.starts_with("更新出错 error:"); }));
}

TEST_F(UpdateResComponentThreadTest, AnArchiveLongerThanListedFailsItsCheckAndIsDownloadedAgain)
{
    ServeList(ListOfBase());
    ServeArchive();
    WriteTextFile(ArchivePath(), archive_.Bytes + "trailing bytes");
    const auto outcome = Begin();
    EXPECT_TRUE(road_.RunUntilBox());
    EXPECT_TRUE(road_.server.RequestsFor("/zip/res9/base.zip").empty())
        << "a long enough file is not fetched";
    const ArchiveRoad::BoxSeen box = road_.AnswerBox();
    EXPECT_EQ(box.Title, "校验出错");
    EXPECT_EQ(box.Content, "资源校验失败:base.zip");
    EXPECT_EQ(box.SureCaption, "重新下载");
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_TRUE(outcome->Value->IsSuccese);
    EXPECT_EQ(ReadTextFile(ArchivePath()), archive_.Bytes);

    const auto requests = road_.server.RequestsFor("/zip/res9/base.zip");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_FALSE(requests[0].HasHeader("Range")) << "the bad file was deleted: a download from the start";
    EXPECT_TRUE(road_.LoggedLine("Error", "更新包校验出错 ret FileOverflow base.zip"));
    EXPECT_TRUE(road_.LoggedLine("Error", "校验出错删除更新包 ret FileOverflow base.zip"));
}

TEST_F(UpdateResComponentThreadTest, ABadCrcDeletesTheArchiveAndTheNextPassDownloadsItAgain)
{
    BuiltArchive misdescribed = archive_;
    misdescribed.Crc ^= 0x1U;
    ServeList(ListJson({ListedAs("base.zip", 0, 9, misdescribed)}));
    ServeArchive();
    const auto outcome = Begin();
    EXPECT_TRUE(road_.RunUntilBox());
    ServeList(ListOfBase());
    const ArchiveRoad::BoxSeen box = road_.AnswerBox();
    EXPECT_EQ(box.Title, "校验出错");
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_TRUE(outcome->Value->IsSuccese);
    EXPECT_EQ(outcome->Value->ZipFileInfo->CRC, archive_.Crc) << "the record of the last pass";

    const auto requests = road_.server.RequestsFor("/zip/res9/base.zip");
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_FALSE(requests[1].HasHeader("Range"));
    EXPECT_TRUE(road_.LoggedLine("Error", "更新包校验出错 ret FileCrcError base.zip"));
    EXPECT_TRUE(road_.LoggedLine("Error", "校验出错删除更新包 ret FileCrcError base.zip"));
}

TEST_F(UpdateResComponentThreadTest, NoArchiveForTheLocalVersionShowsABoxAndTheNextPassReadsTheListAgain)
{
    const std::string without = ListJson({ListedAs("base.zip", 3, 9, archive_)});
    ServeList(without);
    ServeArchive();
    const auto outcome = Begin();
    EXPECT_TRUE(road_.RunUntilBox());
    ServeList(ListOfBase());
    const ArchiveRoad::BoxSeen box = road_.AnswerBox();
    EXPECT_EQ(box.Title, "资源更新出错");
    EXPECT_EQ(box.Content, "更新失败:no find zipfile 0");
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_TRUE(outcome->Value->IsSuccese);
    EXPECT_TRUE(road_.LoggedLine("Error", "未找到更新zip包 " + without));
    EXPECT_TRUE(road_.LoggedLine("Info", "更新包 data:" + without));
}

TEST_F(UpdateResComponentThreadTest, AnArchiveNameThatIsNotAPlainFileNameIsRefused)
{
    for (const std::string name : {"../evil.zip", "sub/evil.zip", "..", ""})
    {
        SCOPED_TRACE(name);
        ServeList(ListJson({ListedAs(name, 0, 9, archive_)}));
        const auto found = road_.Begin(UpdateResHelper::GetUpdateFileInfo(0, "zip/res9", "zipinfolist.txt"));
        ASSERT_TRUE(road_.Finish(found));
        ASSERT_FALSE(found->Fault) << found->FaultMessage();
        EXPECT_FALSE(found->Value->has_value());
    }
    EXPECT_EQ(road_.Logged("Error").size(), 4U);

    // Through the whole update: the refused archive counts as none, and nothing is fetched or
    // written for it.
    ServeList(ListJson({ListedAs("../evil.zip", 0, 9, archive_)}));
    road_.server.Serve("/zip/evil.zip", {.Body = archive_.Bytes});
    const auto outcome = Begin();
    EXPECT_TRUE(road_.RunUntilBox());
    PackageVerHelper::SetLocalResVer(9);  // lets the next pass end the update
    EXPECT_EQ(road_.AnswerBox().Content, "更新失败:no find zipfile 0");
    ASSERT_TRUE(road_.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_FALSE(outcome->Value->IsSuccese);
    EXPECT_FALSE(outcome->Value->ZipFileInfo);
    EXPECT_TRUE(road_.server.RequestsFor("/zip/evil.zip").empty());
    EXPECT_FALSE(fs::exists(ArchiveFiles::Directory() + "/../evil.zip"));
    EXPECT_FALSE(fs::exists(ArchiveFiles::Directory()));
}

TEST_F(UpdateResComponentThreadTest, AListThatCannotBeFetchedFailsTheUpdate)
{
    // Relative: every content server was asked. Absolute: the request's own failure.
    const auto relative = Begin();
    ASSERT_TRUE(road_.Finish(relative));
    EXPECT_TRUE(relative->Fault);
    EXPECT_EQ(road_.server.RequestsFor("/zip/res9/zipinfolist.txt").size(), 1U);

    Remote(5, 9, road_.server.Url("abs/res"));
    const auto absolute = Begin();
    ASSERT_TRUE(road_.Finish(absolute));
    ASSERT_TRUE(absolute->Fault);
    EXPECT_THROW(std::rethrow_exception(absolute->Fault), WebRequestException);
    EXPECT_FALSE(road_.ui.Inspector().IsOpen(ArchiveRoad::Box));
}

TEST_F(UpdateResComponentThreadTest, TheFileCheckTellsWhyAFileIsNotTheArchive)
{
    const std::string path = ArchivePath("checked.zip");
    const struct
    {
        const char* what = nullptr;
        std::optional<std::string> content;
        std::int64_t size = 0;
        std::uint32_t crc = 0;
        FileVerifyResult expected = FileVerifyResult::None;
    } cases[] = {
        {"the archive", archive_.Bytes, archive_.Size, archive_.Crc, FileVerifyResult::Succeed},
        {"other bytes", archive_.Bytes, archive_.Size, archive_.Crc + 1, FileVerifyResult::FileCrcError},
        {"longer", archive_.Bytes, archive_.Size - 1, archive_.Crc, FileVerifyResult::FileOverflow},
        {"shorter", archive_.Bytes, archive_.Size + 1, archive_.Crc, FileVerifyResult::FileNotComplete},
        {"missing", std::nullopt, archive_.Size, archive_.Crc, FileVerifyResult::DataFileNotExisted},
        {"a negative size", archive_.Bytes, -1, archive_.Crc, FileVerifyResult::FileOverflow},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        fs::remove(path);
        if (entry.content)
        {
            WriteTextFile(path, *entry.content);
        }
        EXPECT_EQ(UpdateResHelper::UnPuckInThread(path, entry.crc, entry.size),
                  static_cast<int>(entry.expected));
        ZipFileInfo record;
        record.Name = "checked.zip";
        record.Size = entry.size;
        record.CRC = entry.crc;
        const auto verified = road_.Begin(UpdateResHelper::Verifying(record));
        ASSERT_TRUE(road_.Finish(verified));
        EXPECT_EQ(verified->Value, static_cast<int>(entry.expected));
    }

    const auto none = road_.Begin(UpdateResHelper::Verifying(std::nullopt));
    ASSERT_TRUE(none->Done) << "no record: no file is looked at, no worker is asked";
    EXPECT_EQ(none->Value, 1);
}

}  // namespace
}  // namespace Vyr::Client
