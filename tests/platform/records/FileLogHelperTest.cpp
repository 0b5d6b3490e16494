#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/serialization/JsonHelper.h"
#include "platform/records/FileLogHelper.h"
#include "platform/records/LogDesInfo.h"
#include "tests/platform/logs/FileLogWorld.h"
#include "tests/support/RecordingLog.h"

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

}  // namespace
}  // namespace Vyr
