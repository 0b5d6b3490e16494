/*
 * Runs the game's frame loop on a headless engine with a manual clock. A component forwards the
 * engine's callbacks to Game, which in turn updates the singletons registered with it. Engine
 * components, singletons, a posted callback and a coroutine write into one journal, so a single
 * comparison checks their order relative to each other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "host/engine/ManualClockDriver.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/time/TimeInfo.h"
#include "tasks/VyrVoid.h"
#include "tests/support/GameReset.h"

namespace Vyr::Engine
{
namespace
{

using namespace std::chrono_literals;

// A function-local static, so components and singletons reach it without being handed a reference.
// It lasts for the whole process, hence the clear before use.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// Forwards the engine's callbacks to the frame loop, as the entry component does.
class FrameLoopForwarder : public ScriptComponent
{
protected:
    void Update() override { Game::Update(); }
    void LateUpdate() override
    {
        // The order counts: the frame-finish step comes after the late updates, which is why
        // "frame finished" follows "late@5019" in the journal.
        Game::LateUpdate();
        Game::FrameFinishUpdate();
    }
    // Closing the game disposes its singletons: the journal ends with "watcher disposed", and
    // TimeInfo has no instance afterwards.
    void OnApplicationQuit() override { Game::Close(); }
};

// Another engine component, updated after the forwarder.
class Bystander : public ScriptComponent
{
protected:
    void Update() override { Journal().emplace_back("bystander update"); }
};

class FrameWatcher final : public Singleton<FrameWatcher>,
                           public ISingletonUpdate,
                           public ISingletonLateUpdate
{
public:
    void Update() override
    {
        // Instance() is used without a null check, so TimeInfo must be registered whenever a frame
        // runs.
        Journal().push_back("update@" + std::to_string(TimeInfo::Instance()->FrameTime));
    }
    void LateUpdate() override
    {
        Journal().push_back("late@" + std::to_string(TimeInfo::Instance()->FrameTime));
    }
    void Dispose() override { Journal().emplace_back("watcher disposed"); }
};

// Suspends at the await and writes its entry when the frame-finish step resumes it.
VyrVoid NoteTheEndOfTheFrame()
{
    co_await Game::WaitFrameFinish();
    Journal().emplace_back("frame finished");
}

TEST(FrameLoopOnEngineTest, TheEngineDrivesTheFrameLoopOnItsClock)
{
    // Declared first, so it is destroyed last, after the driver and its engine.
    const Testing::GameReset reset;
    Journal().clear();
    ManualClockDriver driver(DateTime{std::chrono::milliseconds{5000}});
    HeadlessEngine& engine = driver.Engine();
    GameObject& entry = engine.CreateGameObject("Init");
    entry.AddComponent<FrameLoopForwarder>();
    entry.AddComponent<Bystander>();
    engine.DontDestroyOnLoad(entry);

    auto& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<FrameWatcher>();

    main.Post([] { Journal().emplace_back("posted"); });
    NoteTheEndOfTheFrame().Coroutine();
    engine.AddFramePump([&driver] { driver.Advance(3ms); });  // time passes inside the frame
    // The clock starts at 5000 ms, the step adds 16 and the pump 3, so the frame time is 5019:
    // TimeInfo is refreshed after the pumps have run.
    driver.StepFrames(1, 16ms);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"posted", "update@5019", "bystander update", "late@5019",
                                                   "frame finished"}));

    Journal().clear();
    engine.Quit();
    // The quitting frame runs in full, at 5019 + 16 + 3 = 5038, and yet is not counted in the
    // result.
    EXPECT_FALSE(driver.StepFrames(1, 16ms));
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"update@5038", "bystander update", "late@5038", "watcher disposed"}));
    EXPECT_EQ(TimeInfo::Instance(), nullptr);
}

}  // namespace
}  // namespace Vyr::Engine
