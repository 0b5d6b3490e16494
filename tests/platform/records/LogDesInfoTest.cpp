#include <gtest/gtest.h>

#include <string>

#include "core/serialization/JsonHelper.h"
#include "loader/config/Package.h"
#include "platform/records/FileLogHelper.h"
#include "platform/records/LogDesInfo.h"
#include "tests/platform/logs/FileLogWorld.h"

namespace Vyr
{
namespace
{

using Testing::FileLogWorld;

// The base fields of a record built at the manual clock's start on the test device, without a
// package: its facts stay null and 0.
constexpr std::string_view TimeFields = R"("Time" : 1767225600000, "StrTime" : "2026.01.01.08:00:00", )";
constexpr std::string_view DeviceFields =
    R"("DeviceModel" : "Pixel 8", "DeviceName" : "test-phone", "OperatingSystem" : "Android OS 14 / API-34", )"
    R"("ProcessorType" : "ARM64 FP ASIMD AES", "Is64BitProcess" : true)";

std::string Golden(std::string_view kind, std::string_view hotCodeVer, std::string_view data,
                   std::string_view fileName, std::string_view own = {})
{
    std::string json = R"({ "_t" : ")" + std::string(kind) + R"(", )" + std::string(TimeFields);
    json +=
        R"("Device" : null, "CodeVer" : 0, "AppVer" : 0, "HotCodeVer" : )" + std::string(hotCodeVer) + ", ";
    json += R"("data" : ")" + std::string(data) +
            R"(", "GamePid" : null, "Plat" : null, "channe_group_id" : null, )";
    json += R"("file_name" : ")" + std::string(fileName) + R"(", )" + std::string(DeviceFields);
    json += std::string(own) + " }";
    return json;
}

TEST(LogDesInfoTest, AnErrorRecordOfTheFileLog)
{
    FileLogWorld world;
    world.log->HotCodeVer(3);
    EXPECT_EQ(world.log->GetMsgObj("boom", "ErrorCode"), Golden("NetErrorLog", "3", "boom", "ErrorCode"));
}

TEST(LogDesInfoTest, AStartMarkRecordEndsWithItsSteps)
{
    FileLogWorld world;
    FileLogHelper::WritePlayerEnterGameMark(52, 1, "游戏开始", "ignored in the file");
    const auto lines = world.WrittenLines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], Golden("EnterGameLog", "0", "游戏开始", "PlayerEnterGameMark",
                               R"(, "Step" : 52, "Step2" : 1)"));
}

TEST(LogDesInfoTest, AStartCounterAndTheUnusedKind)
{
    FileLogWorld world;
    AppStartLog counter;
    counter.AppStartCount = 4;
    EXPECT_EQ(FileLogHelper::GetMsgObj(counter, "app启动次数", "AppStartCount"),
              Golden("AppStartLog", "0", "app启动次数", "AppStartCount", R"(, "AppStartCount" : 4)"));
    FileLogFormat unused;
    EXPECT_EQ(FileLogHelper::GetMsgObj(unused, "x", "y"), Golden("FileLogFormat", "0", "x", "y"));
}

TEST(LogDesInfoTest, AStepReportWithoutAPackage)
{
    FileLogWorld world;
    FileLogHelper::FirstTime = 1'767'000'000'000;
    EXPECT_EQ(FileLogHelper::GetGMMsgObj(58, "minCode=1", "游戏版本检查", 1500),
              R"({ "_t" : "GMLogDesInfo", "channeGroupId" : null, "tenantId" : null, "identifier" : null, )"
              R"("stepId" : 58, "stepParams" : "minCode=1", "stepDescription" : "游戏版本检查", )"
              R"("stepDuration" : 1500, "operTime" : 1767225600000, "serverId" : null, "playerId" : null, )"
              R"("firstReportTime" : 1767000000000, "oaid" : null })");
    FileLogHelper::FirstTime = 0;
}

TEST(LogDesInfoTest, AStepReportThatCannotBeBuiltIsEmptyAndAWarning)
{
    FileLogWorld world;
    world.time.Destroy();
    EXPECT_EQ(FileLogHelper::GetGMMsgObj(58, "", "x", 0), "");
    const auto entries = world.console.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Kind, Engine::ConsoleEntryKind::Warning);
}

// A registered package that holds its configuration.
Client::Package& AddPackage()
{
    auto& package = Game::AddSingleton<Client::Package>();
    package.Device = "dev-1";
    package.Oaid = "oaid-1";
    package.Info = std::make_shared<Client::PackageInfo>();
    package.Info->AppVer = 7;
    package.Info->GamePid = "pid-9";
    package.Info->ChanelGroupId = 12;
    package.Info->TenantId = "tenant-3";
    return package;
}

TEST(LogDesInfoTest, RecordsCarryThePackagesFacts)
{
    FileLogWorld world;
    auto& package = AddPackage();
    const std::string withInfo =
        R"({ "_t" : "NetErrorLog", )" + std::string(TimeFields) +
        R"("Device" : "dev-1", "CodeVer" : 245, "AppVer" : 7, "HotCodeVer" : 0, "data" : "boom", )"
        R"("GamePid" : "pid-9", "Plat" : "Android", "channe_group_id" : "velmor", "file_name" : "ErrorCode", )" +
        std::string(DeviceFields) + " }";
    EXPECT_EQ(world.log->GetMsgObj("boom", "ErrorCode"), withInfo);

    // Before the start-up hands the configuration over, only the package's own facts.
    package.Info = nullptr;
    const std::string withoutInfo =
        R"({ "_t" : "NetErrorLog", )" + std::string(TimeFields) +
        R"("Device" : "dev-1", "CodeVer" : 245, "AppVer" : 0, "HotCodeVer" : 0, "data" : "boom", )"
        R"("GamePid" : null, "Plat" : "Android", "channe_group_id" : null, "file_name" : "ErrorCode", )" +
        std::string(DeviceFields) + " }";
    EXPECT_EQ(world.log->GetMsgObj("boom", "ErrorCode"), withoutInfo);
}

TEST(LogDesInfoTest, AStepReportCarriesThePackagesFacts)
{
    FileLogWorld world;
    AddPackage();
    EXPECT_EQ(
        FileLogHelper::GetGMMsgObj(52, "", "游戏开始", 0),
        R"({ "_t" : "GMLogDesInfo", "channeGroupId" : "12", "tenantId" : "tenant-3", "identifier" : "dev-1", )"
        R"("stepId" : 52, "stepParams" : "", "stepDescription" : "游戏开始", )"
        R"("stepDuration" : 0, "operTime" : 1767225600000, "serverId" : null, "playerId" : null, )"
        R"("firstReportTime" : 0, "oaid" : "oaid-1" })");
}

TEST(LogDesInfoTest, RecordsReadBackWithTheirKind)
{
    FileLogWorld world;
    EnterGameLog mark;
    mark.Step = 70;
    mark.Step2 = 3;
    const auto back = JsonHelper::FromJson(TypeOf<LogDesInfo>(), FileLogHelper::GetMsgObj(mark, "t", "k"));
    const auto* read = dynamic_cast<const EnterGameLog*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Step, 70);
    EXPECT_EQ(read->Step2, 3);
    EXPECT_EQ(read->data, "t");
}

}  // namespace
}  // namespace Vyr
