#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/crypto/EncryptHelper.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/ResourceRoots.h"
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

// The packaged resources of an application: its package configuration, packaged list and archive.
struct Packaged
{
    std::int32_t resVer = 0;
    std::int32_t zipResVer = 0;
    std::string seed;
};

class InitResComponentThreadTest : public ::testing::Test
{
protected:
    InitResComponentThreadTest()
        : archive_(BuildArchive({{"BasePackage/a.txt", "alpha"}, {"BasePackage/b.bin", PatternBody(40000)}}))
    {
    }

    void Configure(ArchiveRoad& road, const Packaged& packaged) const
    {
        road.info->ResVer = packaged.resVer;
        road.info->ZipResVer = packaged.zipResVer;
        road.info->ZipSeed = packaged.seed;
    }
    static std::string PackagedPath(ArchiveRoad& road, const std::string& name)
    {
        return road.application.Settings().StreamingAssetsPath + "/" + name;
    }
    // The packaged list and the archive it names, as the application package carries them.
    void PackList(ArchiveRoad& road, const std::string& json, const std::string& seed = {}) const
    {
        WriteTextFile(PackagedPath(road, seed + "zipinfolist.txt"),
                      seed.empty() ? json : EncryptHelper::DoEncrypt(json, seed));
    }
    void PackArchive(ArchiveRoad& road, const BuiltArchive& archive, const std::string& seed = {}) const
    {
        WriteTextFile(PackagedPath(road, seed + "pack.zip"), archive.Bytes);
    }
    [[nodiscard]] std::string ListOf(std::int32_t maxVer) const
    {
        return ListJson({ListedAs("pack.zip", 0, maxVer, archive_)});
    }
    // An asset cache with a downloaded package file in it, as an older install leaves it.
    static std::string FillCache()
    {
        std::string marker = ResourceRoots::CacheRoot() + "/BasePackage/bundles/old.bundle";
        WriteTextFile(marker, "old");
        return marker;
    }

    std::shared_ptr<Testing::TaskOutcome<void>> Begin(ArchiveRoad& road)
    {
        return road.Begin(road.initRes.Start([this](std::int64_t total, std::int64_t current)
                                             { reports_.emplace_back(total, current); }));
    }

    BuiltArchive archive_;
    std::vector<std::pair<std::int64_t, std::int64_t>> reports_;
};

TEST_F(InitResComponentThreadTest, TheLocalVersionIsBroughtUpToThePackagedOnes)
{
    const struct
    {
        const char* what = nullptr;
        std::int32_t local = 0;  // 0: no "AppResVer"
        Packaged packaged;
        bool cacheDeleted = false;
        bool copied = false;
        std::int32_t after = 0;
    } cases[] = {
        {"packaged resources without an archive", 0, {10, 0, ""}, true, false, 10},
        {"a packaged archive newer than the packaged resources", 0, {10, 20, ""}, true, true, 20},
        {"local resources already at the packaged archive", 20, {10, 20, ""}, false, false, 20},
        {"packaged resources newer than the archive", 0, {30, 20, ""}, true, true, 30},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        ArchiveRoad road;
        Configure(road, entry.packaged);
        PackList(road, ListOf(20));
        PackArchive(road, archive_);
        const std::string marker = FillCache();
        if (entry.local != 0)
        {
            PackageVerHelper::SetLocalResVer(entry.local);
        }
        const auto outcome = Begin(road);
        ASSERT_TRUE(road.Finish(outcome));
        ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
        EXPECT_EQ(!fs::exists(marker), entry.cacheDeleted);
        EXPECT_EQ(fs::exists(ResourceRoots::BuildinRoot() + "/BasePackage/a.txt"), entry.copied);
        EXPECT_EQ(road.LoggedLine("Info", "解压成功 " + ArchiveFiles::Directory() + "/pack.zip"),
                  entry.copied);
        EXPECT_EQ(PackageVerHelper::GetLocalResVer(), entry.after);
        EXPECT_FALSE(fs::exists(ArchiveFiles::Directory() + "/pack.zip")) << "unpacked archives are removed";
    }
}

TEST_F(InitResComponentThreadTest, ASeededListIsDecryptedAndItsArchiveCarriesTheSeed)
{
    ArchiveRoad road;
    Configure(road, {10, 20, "s33d"});
    PackList(road, ListOf(20), "s33d");
    PackArchive(road, archive_, "s33d");
    const auto outcome = Begin(road);
    ASSERT_TRUE(road.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_EQ(ReadTextFile(ResourceRoots::BuildinRoot() + "/BasePackage/a.txt"), "alpha");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 20);
    EXPECT_TRUE(road.LoggedLine("Info", "包内 ZipFileInfo data:" + ListOf(20)));
    const std::string copied = "开始复制zip包 url:file://" + PackagedPath(road, "s33dpack.zip") +
                               " zipfilePath = " + ArchiveFiles::Directory() + "/pack.zip";
    EXPECT_TRUE(road.LoggedLine("Info", copied));
}

TEST_F(InitResComponentThreadTest, ProgressRunsOverThreePhasesWithinTenThousand)
{
    ArchiveRoad road;
    Configure(road, {0, 20, ""});
    PackList(road, ListOf(20));
    PackArchive(road, archive_);
    const auto outcome = Begin(road);
    ASSERT_TRUE(road.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    ASSERT_FALSE(reports_.empty());
    std::vector<std::int64_t> values;
    for (const auto& [total, p] : reports_)
    {
        EXPECT_EQ(total, 0);
        values.push_back(p);
    }
    // Copy up to 3000, unscrambling up to 4000, unzipping beyond: one rising sequence.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GE(values.front(), 0);
    EXPECT_TRUE(std::find(values.begin(), values.end(), 4000) != values.end())
        << "the whole archive unscrambled";
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [](std::int64_t p) { return p > 4000; }), 2)
        << "one unzip report per entry";
    // The last entry's compressed total against the archive's size (its headers make the rest).
    EXPECT_LT(values.back(), InitResComponent::ProgressScale);
}

TEST_F(InitResComponentThreadTest, APhaseWithATotalOfZeroShowsItsStart)
{
    ArchiveRoad road;
    Configure(road, {0, 20, ""});
    PackList(road, ListJson({{"pack.zip", 0, 20, archive_.Crc, 0}}));  // a record without its size
    PackArchive(road, archive_);
    const auto outcome = Begin(road);
    ASSERT_TRUE(road.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    const auto unzip = std::count_if(reports_.begin(), reports_.end(),
                                     [](const auto& report) { return report.second == 4000; });
    EXPECT_GE(unzip, 2) << "each unzip report (total 0) shows 4000";
    for (const auto& [total, p] : reports_)
    {
        EXPECT_LE(p, InitResComponent::ProgressScale);
    }
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 20);
}

TEST_F(InitResComponentThreadTest, ADamagedPackagedArchiveIsCopiedAgainAfterItsBox)
{
    ArchiveRoad road;
    Configure(road, {0, 20, ""});
    const BuiltArchive damaged = Testing::DamagedArchive();
    PackList(road, ListJson({ListedAs("pack.zip", 0, 20, damaged)}));
    PackArchive(road, damaged);
    const auto outcome = Begin(road);
    ASSERT_TRUE(road.RunUntilBox());
    PackArchive(road, archive_);  // a repaired package
    EXPECT_EQ(road.AnswerBox().Title, "解压失败");
    ASSERT_TRUE(road.Finish(outcome));
    ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_EQ(ReadTextFile(ResourceRoots::BuildinRoot() + "/BasePackage/a.txt"), "alpha");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 20);
    const auto infos = road.Logged("Info");
    EXPECT_EQ(std::count_if(infos.begin(), infos.end(),
                            [](const std::string& line) { return line.starts_with("开始复制zip包 url:"); }),
              2);
}

TEST_F(InitResComponentThreadTest, WithoutAnArchiveToCopyTheUnpackOnlyWarnsAndThePackagedVersionStillCounts)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> list;
        bool archive;
        std::string error;  // the start of the error logged
    };
    const auto cases = std::to_array<Case>({
        {"an empty list file", "", true, "未找到 资源文件 url:file://"},
        {"no archive for version 0", ListJson({ListedAs("pack.zip", 3, 20, archive_)}), true,
         "未找到拷贝zip包 "},
        {"a traversal name", ListJson({ListedAs("../pack.zip", 0, 20, archive_)}), true,
         "refusing the packaged archive \"../pack.zip\""},
        {"the archive is not in the package", ListOf(20), false, "复制zip出错 error:"},
    });
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        ArchiveRoad road;
        Configure(road, {30, 20, ""});
        PackList(road, *entry.list);
        if (entry.archive)
        {
            PackArchive(road, archive_);
        }
        const auto outcome = Begin(road);
        ASSERT_TRUE(road.Finish(outcome));
        ASSERT_FALSE(outcome->Fault) << outcome->FaultMessage();
        const auto errors = road.Logged("Error");
        const auto matching =
            std::count_if(errors.begin(), errors.end(),
                          [&](const std::string& line) { return line.starts_with(entry.error); });
        EXPECT_EQ(matching, entry.archive ? 1 : 3) << "a failed copy is tried three times";
        EXPECT_EQ(road.Logged("Warning"), std::vector<std::string>{"解压包为空"});
        EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 30);
        EXPECT_FALSE(fs::exists(ResourceRoots::BuildinRoot()));
        EXPECT_FALSE(fs::exists(ArchiveFiles::Directory() + "/pack.zip"));
    }
}

TEST_F(InitResComponentThreadTest, APackagedListThatCannotBeReadFailsTheInitialisation)
{
    ArchiveRoad road;
    Configure(road, {30, 20, ""});
    const auto outcome = Begin(road);
    ASSERT_TRUE(road.Finish(outcome));
    ASSERT_TRUE(outcome->Fault);
    EXPECT_THROW(std::rethrow_exception(outcome->Fault), WebRequestException);
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 0) << "a failed initialisation records nothing";
}

}  // namespace
}  // namespace Vyr::Client
