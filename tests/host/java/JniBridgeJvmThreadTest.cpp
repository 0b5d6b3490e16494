#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/engine/ManualClockDriver.h"
#include "host/java/JavaMessages.h"
#include "host/java/JniBridge.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "tests/support/GameReset.h"
#include "tests/support/JvmTestSupport.h"

namespace Vyr::Java
{
namespace
{

class JniBridgeThreadTest : public testing::Test
{
protected:
    std::shared_ptr<JniBridge> bridge = Testing::Jvm();
    IJavaBridge& java = *bridge;
    JavaRef platManager = java.FindClass("com.velmor.game.PlatManager");
};

TEST_F(JniBridgeThreadTest, AnyThreadMayCallAndIsDetachedWhenItEnds)
{
    std::string fromWorker;
    std::thread worker(
        [&] { fromWorker = java.CallStatic<std::string>(platManager, "CustomCallBack", {"worker"}); });
    worker.join();
    EXPECT_EQ(fromWorker, "worker");
    // A reference made on one thread is good on another and released on a third.
    JavaRef shared = java.New("java.lang.StringBuilder", {"a"});
    std::thread second([&] { (void)java.CallObject(shared, "append", "java.lang.StringBuilder", {"b"}); });
    second.join();
    std::thread third([&] { shared.Reset(); });
    third.join();
    EXPECT_TRUE(shared.IsNull());
}

// Takes the method "OnOperationResponce" of the object "SdkManager" and notes the thread.
class Receiver final : public Engine::ScriptComponent, public IJavaMessageReceiver
{
public:
    bool ReceiveJavaMessage(std::string_view methodName, const std::string& message) override
    {
        Received.push_back(std::string(methodName) + " " + message);
        Threads.push_back(std::this_thread::get_id());
        return true;
    }

    std::vector<std::string> Received;
    std::vector<std::thread::id> Threads;
};

TEST_F(JniBridgeThreadTest, JavasMessagesFromItsOwnThreadAreDeliveredOnTheMainThread)
{
    const Testing::GameReset reset;
    const MainThreadSynchronizationContext& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    JavaMessages::SetMainThread(main.Context());
    Engine::ManualClockDriver driver;
    auto& receiver = driver.Engine().CreateGameObject("SdkManager").AddComponent<Receiver>();
    const JavaRef standIn = java.FindClass("com.velmor.standin.StandIn");
    java.CallStatic(standIn, "answer", {"Hello", "{\"text\":\"😀\"}"});
    ASSERT_TRUE(java.CallStatic<bool>(standIn, "awaitAnswers", {5000}));
    EXPECT_TRUE(receiver.Received.empty());
    Game::Update();
    EXPECT_EQ(
        receiver.Received,
        std::vector<std::string>{R"(OnOperationResponce {"requestId":"Hello","msg":"{\"text\":\"😀\"}"})"});
    EXPECT_EQ(receiver.Threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    JavaMessages::SetMainThread(nullptr);
}

}  // namespace
}  // namespace Vyr::Java
