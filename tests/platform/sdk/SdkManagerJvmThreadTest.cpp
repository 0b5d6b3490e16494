/*
 * Checks which thread things happen on when the SDK manager talks to the real JVM. Answers from
 * Java's thread and error reports from a worker are held back until Game::Update runs on the main
 * thread. Each test therefore waits for the other thread first, checks where it matters that
 * nothing has happened yet, and then runs the pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/engine/Console.h"
#include "loader/config/Package.h"
#include "loader/config/PackageInfo.h"
#include "platform/console/ConsoleLogger.h"
#include "platform/sdk/ResponceMessage.h"
#include "platform/sdk/SdkManager.h"
#include "tests/platform/sdk/SdkJvmWorld.h"

namespace Vyr::Client
{
namespace
{

class SdkManagerJvmThreadTest : public testing::Test
{
protected:
    Testing::SdkJvmWorld world;
};

TEST_F(SdkManagerJvmThreadTest, AnAsynchronousAnswerArrivesOnTheMainThread)
{
    world.Set("channelCode", "7");
    // The channel code from the answer is written into this singleton, so it is added before any
    // pass can deliver.
    auto& package = Game::AddSingleton<Package>();
    SdkManager& sdk = SdkManager::Instance();
    std::vector<std::string> answers;
    std::vector<std::thread::id> threads;
    // The lambda holds references to the two local vectors; it runs inside the Game::Update below,
    // while both still exist.
    sdk.OnGetSDKResponce.Add(
        [&](const ResponceMessage& message)
        {
            answers.push_back(message.requestId + " " + message.msg);
            threads.push_back(std::this_thread::get_id());
        });
    sdk.GetPlatChannelCode();
    sdk.Login();
    world.AwaitAnswers();
    // Java's thread has already handed both answers over at this point, so a listener called
    // directly from it would have left entries here.
    EXPECT_TRUE(answers.empty()) << "an answer ran on Java's thread";
    Game::Update();
    EXPECT_EQ(answers, (std::vector<std::string>{R"(SetPlatChannelCode {"PlatChannelCode":7})",
                                                 R"(Login {"code":0})"}));
    // Two entries, both with this thread's id: one for each answer.
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    EXPECT_EQ(package.PlatChannelCode, 7);
}

TEST_F(SdkManagerJvmThreadTest, APackageAnswerFromJavasThreadReachesThePackage)
{
    world.Set("gamePid2", "pid-sdk-😀");
    (void)SdkManager::Instance();
    auto& package = Game::AddSingleton<Package>();
    package.Info = std::make_shared<PackageInfo>();
    // The class is looked up so that its own packageInfo text can be sent back as the answer, in
    // the form the manager expects from Java.
    const Java::JavaRef platManager = world.java.FindClass(SdkManager::PlatManager);
    world.java.CallStatic(
        world.standIn, "answer",
        {"ReceivePackageInfo", world.java.CallStatic<std::string>(platManager, "packageInfo")});
    world.DeliverAnswers();
    EXPECT_EQ(package.Info->GamePid, "pid-sdk-😀");
    EXPECT_TRUE(world.log.Lines("Warning").empty());
}

TEST_F(SdkManagerJvmThreadTest, ErrorsOfTheConsoleSinkAreReportedFromTheMainThread)
{
    (void)SdkManager::Instance();
    const Engine::ConsoleCapture console;
    ConsoleLogger sink;
    std::thread worker([&sink] { sink.Error("failed on a worker"); });
    worker.join();
    // The worker has finished, yet Java has seen nothing: the report is only queued until the pass
    // below.
    EXPECT_TRUE(world.JavaSaw().empty());
    Game::Update();
    EXPECT_EQ(world.JavaSaw(), std::vector<std::string>{"LogPostCatch(failed on a worker)"});
}

}  // namespace
}  // namespace Vyr::Client
