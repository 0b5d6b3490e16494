#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/HeadlessEngine.h"
#include "platform/records/LogDesInfo.h"
#include "tests/platform/logs/FileLogWorld.h"

namespace Vyr
{
namespace
{

using Engine::ConsoleEntry;
using Engine::ConsoleEntryKind;
using Testing::FileLogWorld;
using Testing::StartMs;

NetErrorLog Record(const std::string& line)
{
    return JsonHelper::FromJson<NetErrorLog>(line);
}

std::vector<std::string> DataOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> data;
    data.reserve(lines.size());
    for (const auto& line : lines)
    {
        data.push_back(Record(line).data.value_or("<null>"));
    }
    return data;
}

TEST(FileLogTest, TraceErrorAndFatalAreRecordedEveryEntryReachesTheConsole)
{
    FileLogWorld world;
    FileLog& log = *world.log;
    const int one = 1;
    const std::array<FormatArg, 1> args{FormatArg(one)};
    const InvalidOperationException broken("broken");
    log.Trace("t");
    log.Debug("d");
    log.Info("i");
    log.Warning("w");
    log.Error("e");
    log.Fatal("f");
    log.Trace("t {0}", args);
    log.Debug("d {0}", args);
    log.Info("i {0}", args);
    log.Warning("w {0}", args);
    log.Error("e {0}", args);
    log.Error(broken);
    EXPECT_EQ(world.console.Entries(),
              (std::vector<ConsoleEntry>{{ConsoleEntryKind::Log, "t"},
                                         {ConsoleEntryKind::Log, "d"},
                                         {ConsoleEntryKind::Log, "i"},
                                         {ConsoleEntryKind::Warning, "w"},
                                         {ConsoleEntryKind::Error, "e"},
                                         {ConsoleEntryKind::Error, "f"},
                                         {ConsoleEntryKind::Error, "t 1"},
                                         {ConsoleEntryKind::Log, "d 1"},
                                         {ConsoleEntryKind::Log, "i 1"},
                                         {ConsoleEntryKind::Warning, "w 1"},
                                         {ConsoleEntryKind::Error, "e 1"},
                                         {ConsoleEntryKind::Error, broken.ToString()}}));
    auto data = DataOf(world.WrittenLines());
    ASSERT_EQ(data.size(), 6U);
    // The exception's text carries its stack, which may be longer than a record keeps.
    const std::string text = broken.ToString();
    EXPECT_EQ(data.back(), text.size() > 1000 ? text.substr(0, 998) : text);
    data.pop_back();
    EXPECT_EQ(data, (std::vector<std::string>{"t", "e", "f", "t 1", "e 1"}));
    EXPECT_EQ(Record(world.WrittenLines()[0]).file_name, "ErrorCode");
}

TEST(FileLogTest, EntriesThroughTheLoggerCarryTheirStackIntoTheRecord)
{
    FileLogWorld world;
    Log::Error("failed here");
    Log::Info("not recorded");
    const auto lines = world.WrittenLines();
    ASSERT_EQ(lines.size(), 1U);
    const std::string data = Record(lines[0]).data.value_or("");
    EXPECT_TRUE(data.starts_with("failed here\n")) << data;
    EXPECT_GT(data.size(), std::string("failed here\n").size());
}

TEST(FileLogTest, RecordsOfOneFrameShareAFileNamedAfterTheFrameTime)
{
    FileLogWorld world;
    world.log->Error("first");
    world.log->Error("second");
    EXPECT_EQ(world.log->CurWriteLogFileName(), std::to_string(StartMs) + ".txt");
    EXPECT_EQ(FileLogWorld::FileNames(world.WriteDir()),
              std::vector<std::string>{std::to_string(StartMs) + ".txt"});
    EXPECT_EQ(DataOf(world.WrittenLines()), (std::vector<std::string>{"first", "second"}));
}

TEST(FileLogTest, LongTextsAreCutAt998CharactersNeverInsideOne)
{
    FileLogWorld world;
    const std::string grin = "\xF0\x9F\x98\x80";  // two UTF-16 units
    const std::string han = "\xE4\xB8\xAD";       // one unit, three bytes
    std::string han1001;
    std::string han998;
    for (int i = 0; i < 1001; ++i)
    {
        han1001 += han;
        if (i < 998)
        {
            han998 += han;
        }
    }
    struct Case
    {
        std::string Text;
        std::string Kept;
    };
    const std::vector<Case> cases = {
        {std::string(1000, 'a'), std::string(1000, 'a')},
        {std::string(1001, 'a'), std::string(998, 'a')},
        {han1001, han998},
        // The pair would end past unit 998, so it goes whole.
        {std::string(997, 'a') + grin + std::string(10, 'b'), std::string(997, 'a')},
        {std::string(996, 'a') + grin + std::string(10, 'b'), std::string(996, 'a') + grin},
        // No UTF-8: a replacement character, which the record can carry.
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Record(world.log->GetMsgObj(c.Text, "ErrorCode")).data, c.Kept) << c.Text.size();
    }
}

TEST(FileLogTest, TheLogsOwnRecordsCarryItsHotCodeVersion)
{
    FileLogWorld world;
    world.log->HotCodeVer(17);
    world.log->Error("x");
    EXPECT_EQ(Record(world.WrittenLines().at(0)).HotCodeVer, 17);
}

TEST(FileLogTest, AFileThatCannotBeOpenedLosesTheRecordAndTheNextOneTriesAgain)
{
    FileLogWorld world;
    Testing::WriteTextFile(world.WriteDir(), "a file where the folder should be");
    world.log->WriteStr("lost");
    const auto entries = world.console.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Error);
    EXPECT_TRUE(entries[0].Text.starts_with("log file write failed: ")) << entries[0].Text;
    EXPECT_EQ(world.log->CurWriteLogFileName(), "");

    std::filesystem::remove(world.WriteDir());
    world.log->WriteStr("kept");
    EXPECT_EQ(world.WrittenLines(), std::vector<std::string>{"kept"});
}

TEST(FileLogTest, AfterDestroyRecordsAreDroppedAndNoFileIsOpened)
{
    FileLogWorld world;
    world.log->Error("before");
    world.log->Destroy();
    EXPECT_EQ(world.log->CurWriteLogFileName(), "");
    world.log->Error("after");
    world.log->WriteStr("after too");
    EXPECT_EQ(DataOf(world.WrittenLines()), std::vector<std::string>{"before"});
    EXPECT_EQ(world.console.Entries().back(), (ConsoleEntry{ConsoleEntryKind::Error, "after"}));
}

TEST(FileLogTest, ClosingTheFrameLoopAtQuitClosesTheLog)
{
    FileLogWorld world;
    const std::weak_ptr<FileLog> watched = world.log;
    world.log->Error("x");
    world.log.reset();
    ASSERT_FALSE(watched.expired());  // the logger keeps it
    Game::Close();
    EXPECT_TRUE(watched.expired());
}

TEST(FileLogTest, QuittingTheApplicationClosesTheLogWhoeverHoldsIt)
{
    FileLogWorld world;
    Engine::HeadlessEngine engine(world.clock);
    const auto log = std::make_shared<FileLog>();
    log->Init(world.folder.Path().string());
    log->Error("before");
    // A log that goes before the quit leaves nothing for it to do.
    std::make_shared<FileLog>().reset();
    engine.Quit();
    engine.RunFrame();
    EXPECT_EQ(log->CurWriteLogFileName(), "");
    log->Error("after");
    EXPECT_EQ(DataOf(world.WrittenLines()), std::vector<std::string>{"before"});
}

TEST(FileLogTest, ToStringZoneReadsTheTimeInTheConfiguredZoneShiftedByTheGivenHours)
{
    FileLogWorld world;
    EXPECT_EQ(FileLog::ToStringZone(StartMs, 8, "yyyy.MM.dd.HH:mm:ss"), "2026.01.01.08:00:00");
    EXPECT_EQ(FileLog::ToStringZone(StartMs + 1500, 0, "yyyy-MM-dd HH:mm:ss.fff"), "2026-01-01 00:00:01.500");
    EXPECT_EQ(FileLog::ToStringZone(StartMs, -1, "yyyy-MM-dd HH:mm"), "2025-12-31 23:00");
    world.time.TimeZone(2);
    EXPECT_EQ(FileLog::ToStringZone(StartMs, 8, "HH:mm"), "10:00");
}

TEST(FileLogTest, ARotationMovesFinishedFilesCompressedAndTheNextRecordOpensANewlyNamedFile)
{
    FileLogWorld world("http://127.0.0.1:9/upload");
    const std::string first = std::to_string(StartMs) + ".txt";
    const std::string second = std::to_string(StartMs) + "_1.txt";
    world.log->Error("a");
    world.log->TryMoveCurLog();
    EXPECT_EQ(world.log->CurWriteLogFileName(), "");
    EXPECT_TRUE(FileLogWorld::FileNames(world.WriteDir()).empty());
    ASSERT_EQ(FileLogWorld::FileNames(world.UploadDir()), std::vector<std::string>{first});
    EXPECT_EQ(DataOf(FileLogWorld::LinesOf(FileLogWorld::Inflated(world.UploadDir() / first))),
              std::vector<std::string>{"a"});

    // Same frame: the new file must not take the name of the one on its way out.
    world.log->Error("b");
    EXPECT_EQ(world.log->CurWriteLogFileName(), second);
    world.log->TryMoveCurLog();
    EXPECT_EQ(FileLogWorld::FileNames(world.UploadDir()), (std::vector<std::string>{first, second}));

    world.Step(std::chrono::milliseconds(5));
    world.log->Error("c");
    EXPECT_EQ(world.log->CurWriteLogFileName(), std::to_string(StartMs + 5) + ".txt");
}

TEST(FileLogTest, AFileWhoseCopyWaitsForUploadStaysUntilTheCopyIsGone)
{
    FileLogWorld world("http://127.0.0.1:9/upload");
    const std::string name = std::to_string(StartMs) + ".txt";
    Testing::WriteTextFile(world.WriteDir() / "999.txt", "left from an earlier run\n");
    world.log->WriteStr("new");
    ASSERT_EQ(world.log->CurWriteLogFileName(), name);
    Testing::WriteTextFile(world.UploadDir() / name, "older copy");
    world.log->TryMoveCurLog();
    EXPECT_EQ(FileLogWorld::FileNames(world.WriteDir()), std::vector<std::string>{name});
    EXPECT_EQ(FileLogWorld::FileNames(world.UploadDir()), (std::vector<std::string>{name, "999.txt"}));
    EXPECT_EQ(Testing::ReadTextFile(world.UploadDir() / name), "older copy");

    std::filesystem::remove(world.UploadDir() / name);
    world.log->TryMoveCurLog();
    EXPECT_TRUE(FileLogWorld::FileNames(world.WriteDir()).empty());
    EXPECT_EQ(FileLogWorld::Inflated(world.UploadDir() / name), "new\n");
}

TEST(FileLogTest, ANewFileTakesNoNameThatWaitsForUpload)
{
    FileLogWorld world("http://127.0.0.1:9/upload");
    Testing::WriteTextFile(world.UploadDir() / (std::to_string(StartMs) + ".txt"), "from an earlier run");
    world.log->WriteStr("new");
    EXPECT_EQ(world.log->CurWriteLogFileName(), std::to_string(StartMs) + "_1.txt");
}

TEST(FileLogTest, WithoutAnAddressNothingIsRotated)
{
    FileLogWorld world;
    world.log->Error("a");
    world.log->TryMoveCurLog();
    EXPECT_EQ(world.log->CurWriteLogFileName(), std::to_string(StartMs) + ".txt");
    world.log->Error("b");
    EXPECT_EQ(DataOf(world.WrittenLines()), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(std::filesystem::exists(world.UploadDir()));
}

TEST(FileLogTest, AFailedRotationIsLoggedAndLosesNothing)
{
    FileLogWorld world("http://127.0.0.1:9/upload");
    Testing::WriteTextFile(world.UploadDir(), "a file where the folder should be");
    world.log->Error("kept");
    world.console.Clear();
    world.log->TryMoveCurLog();
    const auto entries = world.console.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Error);
    EXPECT_NE(entries[0].Text.find("FileLogUpLoadDir"), std::string::npos) << entries[0].Text;
    EXPECT_EQ(DataOf(world.WrittenLines()).front(), "kept");
}

TEST(FileLogTest, TheUploadPeriodMustBePositive)
{
    FileLog log;
    EXPECT_EQ(log.Interval(), 1000);
    log.SetInterval(250);
    EXPECT_EQ(log.Interval(), 250);
    EXPECT_THROW(log.SetInterval(0), ArgumentOutOfRangeException);
    EXPECT_EQ(log.Interval(), 250);
}

}  // namespace
}  // namespace Vyr
