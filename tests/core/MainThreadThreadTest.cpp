/*
 * Checks that the object pool, the event system and entities refuse calls from a thread other than
 * the main one, and how the main-thread role moves between threads. The calls go through
 * OnAnotherThread, which runs them on a worker and turns the result into a string the tests
 * compare. The fixture keeps a RuntimeWorld alive for the length of a test and skips the body
 * where ChecksMainThread is false.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/MainThread.h"
#include "core/ObjectPool.h"
#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "tests/runtime/RuntimeWorld.h"

namespace Vyr::MainThreadTest
{

class Plain : public Entity
{
};

}  // namespace Vyr::MainThreadTest

VYR_DEFINE_ASSEMBLY("Vyr.MainThreadTest")

VYR_REGISTER_TYPE(Vyr::MainThreadTest::Plain, "Vyr.MainThreadTest.Plain") {}

namespace Vyr
{
namespace
{

using MainThreadTest::Plain;

/// Runs `use` on a thread of its own: the message of the InvalidOperationException it throws,
/// "no exception" or "other exception".
std::string OnAnotherThread(const std::function<void()>& use)
{
    std::string outcome = "no exception";
    std::thread worker(
        [&]
        {
            // An exception that left the thread's function would end the process through
            // std::terminate, so all of them are caught here.
            try
            {
                use();
            }
            catch (const InvalidOperationException& e)
            {
                outcome = e.Message();
            }
            catch (...)
            {
                outcome = "other exception";
            }
        });
    // The join must come before the return: the worker writes outcome by reference, and joining
    // makes that write visible here.
    worker.join();
    return outcome;
}

class MainThreadThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if constexpr (!ChecksMainThread)
        {
            GTEST_SKIP() << "release builds do not check the thread";
        }
    }

    static Scene& Top() { return Testing::RuntimeWorld::TopScene(); }

    Testing::RuntimeWorld world;
};

TEST_F(MainThreadThreadTest, ThePoolTheEventSystemAndEntitiesRefuseAnotherThread)
{
    auto* plain = Top().AddChild<Plain>();
    auto* child = plain->AddChild<Plain>();
    struct Case
    {
        // Labels the case in a failure message, while user is the name the refusal must start
        // with.
        const char* what;
        std::function<void()> use;
        const char* user;
    };
    const auto cases = std::to_array<Case>({
        {"fetch", [] { static_cast<void>(ObjectPool::Instance()->Fetch<Plain>()); }, "ObjectPool"},
        {"fetch by type", [] { static_cast<void>(ObjectPool::Instance()->Fetch(typeid(Plain))); },
         "ObjectPool"},
        {"recycle", [] { ObjectPool::Instance()->Recycle(std::make_unique<Plain>()); }, "ObjectPool"},
        {"update", [] { EventSystem::Instance()->Update(); }, "EventSystem"},
        {"late update", [] { EventSystem::Instance()->LateUpdate(); }, "EventSystem"},
        {"awake", [plain] { EventSystem::Instance()->Awake(plain); }, "EventSystem"},
        {"create", [plain] { static_cast<void>(plain->AddChild<Plain>()); }, "Entity"},
        {"create by type", [plain] { static_cast<void>(plain->AddComponent(typeid(Plain))); }, "Entity"},
        {"move", [child] { static_cast<void>(Top().AddChild(child)); }, "Entity"},
        {"remove", [plain, child] { plain->RemoveChild(child->Id()); }, "Entity"},
        {"dispose", [plain] { plain->Dispose(); }, "Entity"},
    });
    for (const Case& c : cases)
    {
        // For the user "Entity" the message must start with "Entity is used off the main thread
        // ("; what follows the parenthesis is left open. A call that is let through yields "no
        // exception" and fails here.
        EXPECT_TRUE(
            OnAnotherThread(c.use).starts_with(std::string(c.user) + " is used off the main thread ("))
            << c.what;
    }
    // Nothing was touched.
    EXPECT_FALSE(plain->IsDisposed());
    // Had the move gone through, the parent would now be the top scene; had the remove gone
    // through, the lookup by id below would not find the child.
    EXPECT_EQ(child->Parent(), plain);
    EXPECT_EQ(plain->GetChild<Plain>(child->Id()), child);
    EXPECT_NO_THROW(EventSystem::Instance()->Update());
}

TEST_F(MainThreadThreadTest, TheMainThreadIsTheContextsUntilTheFrameLoopCloses)
{
    Game::Close();
    // The main-thread context binds the thread it is made on.
    std::thread([] { const MainThreadSynchronizationContext context; }).join();
    // The joined thread has ended, yet it still holds the role, so the test's own thread is not
    // the main one.
    EXPECT_FALSE(MainThread::IsCurrent());
    // The frame loop's close frees the role; then another thread may run a whole game.
    Game::Close();
    EXPECT_EQ(OnAnotherThread(
                  []
                  {
                      const Testing::RuntimeWorld game;
                      Top().AddChild<Plain>()->Dispose();
                      Testing::RuntimeWorld::Frame();
                  }),
              "no exception");
    // Its close freed the role again: the first thread to use the services takes it.
    EXPECT_TRUE(MainThread::IsCurrent());
    // The IsCurrent call above took the role for this thread, so a check from another one is
    // refused again.
    EXPECT_TRUE(OnAnotherThread([] { MainThread::Check("Caller"); })
                    .starts_with("Caller is used off the main thread ("));
}

}  // namespace
}  // namespace Vyr
