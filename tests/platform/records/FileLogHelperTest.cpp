#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/serialization/JsonHelper.h"
#include "host/engine/PlayerPrefs.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "platform/records/FileLogHelper.h"
#include "platform/records/LogDesInfo.h"
#include "tests/platform/logs/FileLogWorld.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TestApplication.h"

namespace Vyr
{
namespace
{

using Engine::ConsoleEntry;
using Engine::ConsoleEntryKind;
using Testing::FileLogWorld;

TEST(FileLogHelperTest, StartMarksGoIntoTheCurrentLogFile)
{
    FileLogWorld world;
    FileLogHelper::WritePlayerEnterGameMark(50, 0, "启动");
    world.log->Error("between");
    FileLogHelper::WritePlayerEnterGameMark(62, 2, "游戏资源开始下载更新包 url=http://x/y", "p");
    const auto lines = world.WrittenLines();
    ASSERT_EQ(lines.size(), 3U);
    const auto first = JsonHelper::FromJson<EnterGameLog>(lines[0]);
    EXPECT_EQ(first.Step, 50);
    EXPECT_EQ(first.data, "启动");
    EXPECT_EQ(first.file_name, "PlayerEnterGameMark");
    const auto last = JsonHelper::FromJson<EnterGameLog>(lines[2]);
    EXPECT_EQ(last.Step2, 2);
    EXPECT_EQ(last.data, "游戏资源开始下载更新包 url=http://x/y");
}

TEST(FileLogHelperTest, StartMarkTextsAreKeptWhole)
{
    FileLogWorld world;
    FileLogHelper::WritePlayerEnterGameMark(1, 0, std::string(1500, 'm'));
    EXPECT_EQ(JsonHelper::FromJson<EnterGameLog>(world.WrittenLines().at(0)).data, std::string(1500, 'm'));
}

TEST(FileLogHelperTest, AnEmptyLineIsRefusedOnTheConsole)
{
    FileLogWorld world;
    FileLogHelper::Write("");
    EXPECT_EQ(world.console.Entries(),
              (std::vector<ConsoleEntry>{{ConsoleEntryKind::Error, "write msg can not null"}}));
    EXPECT_TRUE(world.WrittenLines().empty());
}

TEST(FileLogHelperTest, WithoutAFileLogStartMarksGoNowhere)
{
    FileLogWorld world;
    world.logger.SetILog(std::make_shared<Testing::RecordingLog>());
    FileLogHelper::WritePlayerEnterGameMark(50, 0, "启动");
    FileLogHelper::Write("a line");
    EXPECT_TRUE(world.WrittenLines().empty());
    EXPECT_TRUE(world.console.Entries().empty());
}

TEST(FileLogHelperTest, AStartMarkThatCannotBeBuiltEndsOnTheConsole)
{
    FileLogWorld world;
    world.time.Destroy();  // no frame time to build the record with
    FileLogHelper::WritePlayerEnterGameMark(50, 0, "启动");
    const auto entries = world.console.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_TRUE(entries[0].Text.starts_with("start-mark failed: ")) << entries[0].Text;
}

// A device's starts: the application over one folder, its preferences initialised as the
// start-up does, and a file log.
class FirstStartTest : public ::testing::Test
{
protected:
    FirstStartTest() { Start(); }

    void Start()
    {
        // Process-wide state, as a fresh process has it.
        PlayerPrefsHelper::playerPrefsKeys.reset();
        PlayerPrefsHelper::PlayerPrefsKeysStr.clear();
        FileLogHelper::FirstTime = 0;
        FileLogHelper::PrevTime = 0;
        PlayerPrefsHelper::Init(1);
    }

    // Ends this start (its preferences saved, as at quit) and begins the next one a day later.
    void Restart()
    {
        PlayerPrefsHelper::Save();
        application.Restart();
        world.clock.Advance(std::chrono::hours(24));
        world.Step(std::chrono::milliseconds(0));
        Start();
    }

    [[nodiscard]] std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const auto& line : world.WrittenLines())
        {
            kinds.push_back(JsonHelper::FromJson<NetErrorLog>(line).file_name.value_or(""));
        }
        return kinds;
    }

    Testing::TestApplication application;
    FileLogWorld world;
};

TEST_F(FirstStartTest, TheFirstStartOnADeviceIsCountedAndMarked)
{
    FileLogHelper::WriteFirstStart();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AppStartCount"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("FirstStartTime"), std::to_string(Testing::StartMs));
    EXPECT_EQ(FileLogHelper::FirstTime, Testing::StartMs);
    const auto lines = world.WrittenLines();
    ASSERT_EQ(lines.size(), 2U);
    const auto counter = JsonHelper::FromJson<AppStartLog>(lines[0]);
    EXPECT_EQ(counter.AppStartCount, 1);
    EXPECT_EQ(counter.data, "app启动次数");
    EXPECT_EQ(counter.file_name, "AppStartCount");
    const auto mark = JsonHelper::FromJson<EnterGameLog>(lines[1]);
    EXPECT_EQ(mark.Step, 1);
    EXPECT_EQ(mark.Step2, 0);
    EXPECT_EQ(mark.data, "新设备");
}

TEST_F(FirstStartTest, TheSecondStartReadsTheFirstStartBack)
{
    FileLogHelper::WriteFirstStart();
    Restart();
    FileLogHelper::WriteFirstStart();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AppStartCount"), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("FirstStartTime"), std::to_string(Testing::StartMs));
    EXPECT_EQ(FileLogHelper::FirstTime, Testing::StartMs);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"AppStartCount", "PlayerEnterGameMark", "AppStartCount"}))
        << "no second new-device mark";
    EXPECT_EQ(JsonHelper::FromJson<AppStartLog>(world.WrittenLines().back()).AppStartCount, 2);
}

TEST_F(FirstStartTest, AFirstStartTimeThatIsNoNumberIsLeftAlone)
{
    PlayerPrefsHelper::SetInt("AppStartCount", 6);
    PlayerPrefsHelper::SetString("FirstStartTime", "soon");
    FileLogHelper::WriteFirstStart();
    EXPECT_EQ(FileLogHelper::FirstTime, 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("FirstStartTime"), "soon");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("AppStartCount"), 7);
    EXPECT_EQ(Kinds(), std::vector<std::string>{"AppStartCount"});
}

TEST_F(FirstStartTest, WithoutPreferencesNothingIsRaised)
{
    PlayerPrefsHelper::playerPrefsKeys.reset();  // as before Init: typed writes fail
    FileLogHelper::WriteFirstStart();
    const auto entries = world.console.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_TRUE(entries[0].Text.starts_with("start count failed: ")) << entries[0].Text;
}

}  // namespace
}  // namespace Vyr
