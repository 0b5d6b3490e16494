#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/engine/Console.h"
#include "host/engine/ManualClockDriver.h"
#include "host/java/JavaMessages.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "tests/support/GameReset.h"

namespace Vyr::Java
{
namespace
{

using Engine::ConsoleEntryKind;

// Takes the method "OnMessage" and notes what it got and on which thread.
class Receiver final : public Engine::ScriptComponent, public IJavaMessageReceiver
{
public:
    bool ReceiveJavaMessage(std::string_view methodName, const std::string& message) override
    {
        if (methodName == "Fail")
        {
            throw std::runtime_error("receiver failed");
        }
        if (methodName != "OnMessage")
        {
            return false;
        }
        Received.push_back(message);
        Threads.push_back(std::this_thread::get_id());
        return true;
    }

    std::vector<std::string> Received;
    std::vector<std::thread::id> Threads;
};

class JavaMessagesTest : public testing::Test
{
protected:
    void SetUp() override { JavaMessages::SetMainThread(main.Context()); }
    void TearDown() override { JavaMessages::SetMainThread(nullptr); }

    Testing::GameReset reset;
    MainThreadSynchronizationContext& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    Engine::ManualClockDriver driver;
    Engine::ConsoleCapture console;
};

class JavaMessagesThreadTest : public JavaMessagesTest
{
};

TEST_F(JavaMessagesThreadTest, AMessageReachesTheFirstLiveObjectOfItsNameOnTheMainThread)
{
    auto& first = driver.Engine().CreateGameObject("SdkManager").AddComponent<Receiver>();
    auto& second = driver.Engine().CreateGameObject("SdkManager").AddComponent<Receiver>();
    auto& other = driver.Engine().CreateGameObject("Other").AddComponent<Receiver>();

    std::thread java([] { JavaMessages::Post("SdkManager", "OnMessage", R"({"requestId":"x"})"); });
    java.join();
    EXPECT_TRUE(first.Received.empty()) << "delivered before the main thread's drain";

    Game::Update();
    EXPECT_EQ(first.Received, std::vector<std::string>{R"({"requestId":"x"})"});
    EXPECT_EQ(first.Threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(second.Received.empty());
    EXPECT_TRUE(other.Received.empty());
    EXPECT_TRUE(console.Entries().empty());
}

TEST_F(JavaMessagesTest, AMessageNobodyTakesAndAFailingReceiverGoToTheConsole)
{
    auto& receiver = driver.Engine().CreateGameObject("SdkManager").AddComponent<Receiver>();
    JavaMessages::Deliver("Nobody", "OnMessage", "a");
    JavaMessages::Deliver("SdkManager", "NoSuchMethod", "b");
    JavaMessages::Deliver("SdkManager", "Fail", "c");
    JavaMessages::Deliver("SdkManager", "OnMessage", "d");

    EXPECT_EQ(receiver.Received, std::vector<std::string>{"d"});
    const auto entries = console.Entries();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Warning);
    EXPECT_NE(entries[0].Text.find("\"Nobody\""), std::string::npos);
    EXPECT_EQ(entries[1].Kind, ConsoleEntryKind::Warning);
    EXPECT_NE(entries[1].Text.find("NoSuchMethod"), std::string::npos);
    EXPECT_EQ(entries[2].Kind, ConsoleEntryKind::Exception);
    EXPECT_NE(entries[2].Text.find("receiver failed"), std::string::npos);
}

TEST_F(JavaMessagesTest, ADestroyedObjectNoLongerTakesMessages)
{
    auto& object = driver.Engine().CreateGameObject("SdkManager");
    auto& receiver = object.AddComponent<Receiver>();
    driver.Engine().Destroy(object);
    JavaMessages::Deliver("SdkManager", "OnMessage", "late");
    EXPECT_TRUE(receiver.Received.empty());
    EXPECT_EQ(console.Entries().size(), 1U);
}

TEST_F(JavaMessagesTest, WithoutAMainThreadAMessageIsDroppedWithAWarning)
{
    JavaMessages::SetMainThread(nullptr);
    auto& receiver = driver.Engine().CreateGameObject("SdkManager").AddComponent<Receiver>();
    JavaMessages::Post("SdkManager", "OnMessage", "lost");
    Game::Update();
    EXPECT_TRUE(receiver.Received.empty());
    ASSERT_EQ(console.Entries().size(), 1U);
    EXPECT_EQ(console.Entries()[0].Kind, ConsoleEntryKind::Warning);
}

}  // namespace
}  // namespace Vyr::Java
