#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/logs/FileLog.h"
#include "runtime/frame/Game.h"
#include "tests/platform/logs/FileLogWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;
using Engine::ConsoleEntryKind;
using Testing::AwaitWeb;
using Testing::ContentServer;
using Testing::FileLogWorld;
using Testing::RecordedRequest;

// The server answers each file by its name: "ok*" with code 200, "no*" with code 500, "junk*"
// with text that is no result record.
std::string AnswerByName(const RecordedRequest& request)
{
    if (request.Body.find("filename=\"ok") != std::string::npos)
    {
        return R"({"code":200,"message":"ok"})";
    }
    if (request.Body.find("filename=\"no") != std::string::npos)
    {
        return R"({"code":500,"message":"later"})";
    }
    return "<html>not a result</html>";
}

std::vector<std::string> ErrorsOn(const Engine::ConsoleCapture& console)
{
    std::vector<std::string> errors;
    for (const auto& entry : console.Entries())
    {
        if (entry.Kind == ConsoleEntryKind::Error)
        {
            errors.push_back(entry.Text.substr(0, entry.Text.find('\n')));
        }
    }
    return errors;
}

VyrVoid CountEnd(VyrTask pass, int* ended)
{
    co_await pass;
    ++*ended;
}

class FileLogUploadThreadTest : public ::testing::Test
{
protected:
    FileLogUploadThreadTest() { server.Serve("/upload", {.Respond = &AnswerByName}); }

    void Put(const std::string& name, const std::string& content) const
    {
        Testing::WriteTextFile(world.UploadDir() / name, content);
    }
    [[nodiscard]] bool Has(const std::string& name) const
    {
        return std::filesystem::exists(world.UploadDir() / name);
    }

    ContentServer server;
    FileLogWorld world{server.Url("upload")};
};

TEST_F(FileLogUploadThreadTest, AcceptedFilesGoRejectedAndUnreadableAnswersKeepTheirFile)
{
    Put("ok1.txt", "first");
    Put("no1.txt", "second");
    Put("junk1.txt", "third");
    Put("ok2.txt", "fourth");
    const auto outcome = AwaitWeb(world.log->UpLoad());
    EXPECT_FALSE(outcome.Fault) << outcome.FaultMessage();
    EXPECT_FALSE(Has("ok1.txt"));
    EXPECT_FALSE(Has("ok2.txt"));
    EXPECT_TRUE(Has("no1.txt"));
    EXPECT_TRUE(Has("junk1.txt"));
    EXPECT_EQ(server.RequestsFor("/upload").size(), 4U) << "an unreadable answer stops nothing";
    const auto errors = ErrorsOn(world.console);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("<html>not a result</html>"), std::string::npos) << errors[0];

    // The kept files are posted again by the next pass.
    server.ClearRequests();
    EXPECT_FALSE(AwaitWeb(world.log->UpLoad()).Fault);
    EXPECT_EQ(server.RequestsFor("/upload").size(), 2U);
}

TEST_F(FileLogUploadThreadTest, EachFileIsPostedAsItStandsUnderItsName)
{
    const std::string content = std::string("\x78\x9c") + '\0' + "binary";
    Put("ok1.txt", content);
    EXPECT_FALSE(AwaitWeb(world.log->UpLoad()).Fault);
    const auto sent = server.RequestsFor("/upload");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].Method, "POST");
    EXPECT_NE(sent[0].Body.find("Content-Disposition: form-data; name=\"file\"; filename=\"ok1.txt\""),
              std::string::npos);
    EXPECT_NE(sent[0].Body.find(content), std::string::npos);
}

TEST_F(FileLogUploadThreadTest, AFailedRequestEndsThePassOnTheConsole)
{
    server.Serve("/upload", {.Body = "down", .Status = 503});
    Put("ok1.txt", "a");
    Put("ok2.txt", "b");
    const auto outcome = AwaitWeb(world.log->UpLoad());
    EXPECT_FALSE(outcome.Fault);
    EXPECT_EQ(server.RequestsFor("/upload").size(), 1U);
    EXPECT_TRUE(Has("ok1.txt"));
    EXPECT_TRUE(Has("ok2.txt"));
    EXPECT_EQ(ErrorsOn(world.console), std::vector<std::string>{"HTTP/1.1 503 Service Unavailable"});
}

TEST_F(FileLogUploadThreadTest, PassesThatOverlapPostEachFileOnce)
{
    Put("ok1.txt", "a");
    Put("ok2.txt", "b");
    int ended = 0;
    CountEnd(world.log->UpLoad(), &ended);
    CountEnd(world.log->UpLoad(), &ended);
    ASSERT_TRUE(Testing::PumpWebRequestsUntil([&] { return ended == 2; }));
    EXPECT_EQ(server.RequestsFor("/upload").size(), 2U);
    EXPECT_FALSE(Has("ok1.txt"));
    EXPECT_FALSE(Has("ok2.txt"));
}

TEST_F(FileLogUploadThreadTest, FilesStillBeingWrittenAreLeftAlone)
{
    Put("ok1.txt.tmp-0badf00d", "half");
    EXPECT_FALSE(AwaitWeb(world.log->UpLoad()).Fault);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Has("ok1.txt.tmp-0badf00d"));
}

TEST_F(FileLogUploadThreadTest, NothingIsPostedWithoutAnAddressOrFiles)
{
    EXPECT_TRUE(AwaitWeb(world.log->UpLoad()).Done);  // no folder yet
    std::filesystem::create_directories(world.UploadDir());
    EXPECT_TRUE(AwaitWeb(world.log->UpLoad()).Done);  // an empty one
    FileLog noAddress;
    noAddress.Init(world.folder.Path().string());
    Put("ok1.txt", "a");
    EXPECT_TRUE(AwaitWeb(noAddress.UpLoad()).Done);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FileLogUploadThreadTest, TheLoopPostsEveryIntervalOfFrameTimeUntilStopped)
{
    Put("ok1.txt", "a");
    world.log->StartUpLoad();
    EXPECT_EQ(world.timers.Count(), 1U);
    world.Step(999ms);
    EXPECT_EQ(world.timers.Count(), 1U) << "not due yet: still waiting";

    world.Step(1ms);
    EXPECT_EQ(world.timers.Count(), 0U) << "a pass is under way";
    ASSERT_TRUE(Testing::PumpWebRequestsUntil([&] { return !Has("ok1.txt"); }));
    EXPECT_EQ(world.timers.Count(), 1U) << "waiting for the next pass";

    // An unreadable answer does not end the loop.
    Put("junk1.txt", "b");
    world.Step(1000ms);
    ASSERT_TRUE(Testing::PumpWebRequestsUntil([&] { return !ErrorsOn(world.console).empty(); }));
    EXPECT_EQ(world.timers.Count(), 1U);

    world.log->StopUpLoad();
    EXPECT_EQ(world.timers.Count(), 0U) << "the waiting loop ended at once";
}

TEST_F(FileLogUploadThreadTest, StartingAgainLeavesOneLoop)
{
    world.log->StartUpLoad();
    world.log->StartUpLoad();
    EXPECT_EQ(world.timers.Count(), 1U);
    world.log->SetInterval(300);
    Put("ok1.txt", "a");
    world.Step(1000ms);  // the wait under way keeps its period
    ASSERT_TRUE(Testing::PumpWebRequestsUntil([&] { return !Has("ok1.txt"); }));
    Put("ok2.txt", "b");
    world.Step(300ms);
    ASSERT_TRUE(Testing::PumpWebRequestsUntil([&] { return !Has("ok2.txt"); }));
    EXPECT_EQ(server.RequestsFor("/upload").size(), 2U);
    world.log->Destroy();
    EXPECT_EQ(world.timers.Count(), 0U);
}

TEST_F(FileLogUploadThreadTest, StoppingDuringAPassEndsTheLoopAfterIt)
{
    Put("ok1.txt", "a");
    world.log->StartUpLoad();
    world.Step(1000ms);
    ASSERT_EQ(world.timers.Count(), 0U) << "the post is under way";
    world.log->StopUpLoad();
    ASSERT_TRUE(Testing::PumpWebRequestsUntil([&] { return !Has("ok1.txt"); }));
    EXPECT_EQ(world.timers.Count(), 0U);
    Put("ok2.txt", "b");
    world.Step(5000ms);
    EXPECT_EQ(world.timers.Count(), 0U);
    EXPECT_TRUE(Has("ok2.txt"));
}

TEST_F(FileLogUploadThreadTest, ClosingTheFrameLoopWhileTheUploadRunsEndsBothLoops)
{
    Put("ok1.txt", "a");
    world.log->StartUpLoad();
    const std::weak_ptr<FileLog> watched = world.log;
    world.log.reset();  // the logger holds it
    // The timers go before the logger: the waiting loop is abandoned, then the log is destroyed.
    Game::Close();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(Has("ok1.txt"));
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace Vyr
