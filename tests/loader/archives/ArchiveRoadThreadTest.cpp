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

// The road the start window's archive operations drive: the update downloads and checks the
// archive, the unpack step installs what the update handed over.
TEST(ArchiveRoadThreadTest, AnUpdateArchiveIsDownloadedCheckedAndUnpackedLeavingItsStartMarks)
{
    ArchiveRoad road;
    const Testing::TempFolder logs;
    const Engine::ConsoleCapture console;  // the file log echoes its lines there
    auto fileLog = std::make_shared<FileLog>();
    fileLog->Init(logs.Path().string());
    road.frame.logger.SetILog(fileLog);

    auto remote = std::make_shared<RemoteVersionInfo>();
    remote->ZipResUrl = "zip/res";
    remote->ZipResMinVer = 12;
    remote->ZipResMaxVer = 12;
    road.remote.Info = remote;
    PackageVerHelper::SetLocalResVer(10);
    const auto archive = BuildArchive({{"BasePackage/new.txt", "version 12"}});
    road.server.Serve(
        "/zip/res12/zipinfolist.txt",
        {.Body = ListJson({ListedAs("old.zip", 0, 10, archive), ListedAs("up.zip", 10, 12, archive)})});
    road.server.Serve("/zip/res12/up.zip", {.Body = archive.Bytes});

    ASSERT_TRUE(road.updateRes.IsNeedUpdate());
    const auto updated = road.Begin(road.updateRes.Start([](std::int64_t, std::int64_t) {}));
    ASSERT_TRUE(road.Finish(updated));
    ASSERT_FALSE(updated->Fault) << updated->FaultMessage();
    ASSERT_TRUE(updated->Value->IsSuccese);
    ASSERT_EQ(updated->Value->ZipFileInfo->Name, "up.zip");

    const auto unpacked = road.Begin(road.unpack.Start(updated->Value->ZipFileInfo, {}, {}));
    ASSERT_TRUE(road.Finish(unpacked));
    ASSERT_FALSE(unpacked->Fault) << unpacked->FaultMessage();
    EXPECT_EQ(unpacked->Value, UnPackResult::Unpacked);
    EXPECT_EQ(ReadTextFile(ResourceRoots::BuildinRoot() + "/BasePackage/new.txt"), "version 12");
    EXPECT_EQ(PackageVerHelper::GetLocalResVer(), 12);
    EXPECT_FALSE(road.updateRes.IsNeedUpdate());
    EXPECT_FALSE(fs::exists(ArchiveFiles::Directory() + "/up.zip"));

    road.frame.logger.SetILog(nullptr);
    fileLog->Destroy();
    const std::vector<Mark> marks = MarksIn(logs.Path());
    ASSERT_EQ(marks.size(), 5U);
    const std::string url = "zip/res12/up.zip?v=";
    EXPECT_EQ(std::get<0>(marks[0]), 62);
    EXPECT_EQ(std::get<1>(marks[0]), 2);
    EXPECT_TRUE(std::get<2>(marks[0]).starts_with("游戏资源开始下载更新包 url=" + url))
        << std::get<2>(marks[0]);
    EXPECT_EQ(std::get<1>(marks[1]), 6);
    EXPECT_TRUE(std::get<2>(marks[1]).starts_with("游戏资源下载更新包完成 url=" + url))
        << std::get<2>(marks[1]);
    const std::string path = ArchiveFiles::Directory() + "/up.zip";
    EXPECT_EQ(marks[2], (Mark{60, 22, "游戏资源 更新包解压开始 zipfilePath=" + path}));
    EXPECT_EQ(marks[3], (Mark{60, 24, "游戏资源 更新包解压完成 zipfilePath=" + path}));
    EXPECT_EQ(marks[4], (Mark{60, 26, "游戏资源 更新包解压成功 zipfilePath=" + path}));
}

}  // namespace
}  // namespace Vyr::Client
