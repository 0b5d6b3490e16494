#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/serialization/JsonHelper.h"
#include "host/engine/Console.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/ResourceRoots.h"
#include "loader/config/PackageVerHelper.h"
#include "platform/logs/FileLog.h"
#include "platform/records/LogDesInfo.h"
#include "tests/loader/archives/ArchiveRoad.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::ArchiveRoad;
using Testing::BuildArchive;
using Testing::ListedAs;
using Testing::ListJson;
using Testing::ReadTextFile;

using Mark = std::tuple<std::int32_t, std::int32_t, std::string>;

// The start-marks written into the log files of `folder`, in order.
std::vector<Mark> MarksIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder / "FileLogWriteDir"))
    {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Mark> marks;
    for (const auto& file : files)
    {
        std::istringstream lines(ReadTextFile(file));
        for (std::string line; std::getline(lines, line);)
        {
            if (line.find("\"PlayerEnterGameMark\"") == std::string::npos)
            {
                continue;
            }
            const auto mark = JsonHelper::FromJson<EnterGameLog>(line);
            marks.emplace_back(mark.Step, mark.Step2, mark.data.value_or(""));
        }
    }
    return marks;
}

// The road the start window's archive operations drive, with the start-marks it writes to the
// log files: a release 12 whose archive "up.zip" takes local version 10 there.
class ArchiveRoadThreadTest : public ::testing::Test
{
protected:
    ArchiveRoadThreadTest()
    {
        fileLog_->Init(logs_.Path().string());
        road_.frame.logger.SetILog(fileLog_);
        auto remote = std::make_shared<RemoteVersionInfo>();
        remote->ZipResUrl = "zip/res";
        remote->ZipResMinVer = 12;
        remote->ZipResMaxVer = 12;
        road_.remote.Info = remote;
        PackageVerHelper::SetLocalResVer(10);
        road_.server.Serve(
            "/zip/res12/zipinfolist.txt",
            {.Body = ListJson({ListedAs("old.zip", 0, 10, archive_), ListedAs("up.zip", 10, 12, archive_)})});
    }

    void ServeArchive(Testing::PathScript script = {})
    {
        script.Body = archive_.Bytes;
        road_.server.Serve("/zip/res12/up.zip", script);
    }

    void TearDown() override { CloseLog(); }

    // The marks written so far; the log is closed first.
    std::vector<Mark> Marks()
    {
        CloseLog();
        return MarksIn(logs_.Path());
    }

    static constexpr const char* Url = "zip/res12/up.zip?v=";
    ArchiveRoad road_;
    const std::string path_ = ArchiveFiles::Directory() + "/up.zip";
    const Testing::TempFolder logs_;
    const Engine::ConsoleCapture console_;  // the file log echoes its lines there
    std::shared_ptr<FileLog> fileLog_ = std::make_shared<FileLog>();
    const Testing::BuiltArchive archive_ = BuildArchive({{"BasePackage/new.txt", "version 12"}});

private:
    void CloseLog()
    {
        if (fileLog_)
        {
            road_.frame.logger.SetILog(nullptr);
            fileLog_->Destroy();
            fileLog_.reset();
        }
    }
};

TEST_F(ArchiveRoadThreadTest, AnUpdateArchiveIsDownloadedCheckedAndUnpackedLeavingItsStartMarks)
{
    ServeArchive();
    ASSERT_TRUE(road_.updateRes.IsNeedUpdate());
    const auto updated = road_.Begin(road_.updateRes.Start([](std::int64_t, std::int64_t) {}));
    ASSERT_TRUE(road_.Finish(updated));
    ASSERT_FALSE(updated->Fault) << updated->FaultMessage();
    ASSERT_TRUE(updated->Value->IsSuccese);
    ASSERT_EQ(updated->Value->ZipFileInfo->Name, "up.zip");

    const auto unpacked = road_.Begin(road_.unpack.Start(updated->Value->ZipFileInfo, {}, {}));
    ASSERT_TRUE(road_.Finish(unpacked));
    ASSERT_FALSE(unpacked->Fault) << unpacked->FaultMessage();
    EXPECT_EQ(unpacked->Value, UnPackResult::Unpacked);
    EXPECT_EQ(ReadTextFile(ResourceRoots::BuildinRoot() + "/BasePackage/new.txt"), "version 12");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 12);
    EXPECT_FALSE(road_.updateRes.IsNeedUpdate());
    EXPECT_FALSE(fs::exists(path_));

    const std::vector<Mark> marks = Marks();
    ASSERT_EQ(marks.size(), 5U);
    EXPECT_EQ(std::get<0>(marks[0]), 62);
    EXPECT_EQ(std::get<1>(marks[0]), 2);
    EXPECT_TRUE(std::get<2>(marks[0]).starts_with("游戏资源开始下载更新包 url=" + std::string(Url)))
        << std::get<2>(marks[0]);
    EXPECT_EQ(std::get<1>(marks[1]), 6);
    EXPECT_TRUE(std::get<2>(marks[1]).starts_with("游戏资源下载更新包完成 url=" + std::string(Url)))
        << std::get<2>(marks[1]);
    EXPECT_EQ(marks[2], (Mark{60, 22, "游戏资源 更新包解压开始 zipfilePath=" + path_}));
    EXPECT_EQ(marks[3], (Mark{60, 24, "游戏资源 更新包解压完成 zipfilePath=" + path_}));
    EXPECT_EQ(marks[4], (Mark{60, 26, "游戏资源 更新包解压成功 zipfilePath=" + path_}));
}

TEST_F(ArchiveRoadThreadTest, AFailedDownloadLeavesItsStartMarkWithTheError)
{
    ServeArchive({.FailuresBeforeSuccess = 1, .FailureStatus = 503});
    const auto updated = road_.Begin(road_.updateRes.Start([](std::int64_t, std::int64_t) {}));
    EXPECT_TRUE(road_.AnswerBox().Content.starts_with("更新失败:up.zip error:donload error ex:"));
    ASSERT_TRUE(road_.Finish(updated));
    ASSERT_FALSE(updated->Fault) << updated->FaultMessage();
    EXPECT_TRUE(updated->Value->IsSuccese) << "the next pass downloads it";

    const std::vector<Mark> marks = Marks();
    ASSERT_EQ(marks.size(), 4U);
    EXPECT_EQ(std::get<0>(marks[1]), 62);
    EXPECT_EQ(std::get<1>(marks[1]), 4);
    const std::string& failed = std::get<2>(marks[1]);
    EXPECT_TRUE(failed.starts_with("游戏资源 下载更新包 出错 url=" + std::string(Url))) << failed;
    const std::string url = std::get<2>(marks[0]).substr(std::string("游戏资源开始下载更新包 url=").size());
    EXPECT_TRUE(failed.starts_with("游戏资源 下载更新包 出错 url=" + url + "，error=donload error ex:"))
        << "the address of the same attempt, a full-width comma, the download's error: " << failed;
    EXPECT_EQ((std::pair{std::get<1>(marks[2]), std::get<1>(marks[3])}), (std::pair{2, 6}));
}

}  // namespace
}  // namespace Vyr::Client
