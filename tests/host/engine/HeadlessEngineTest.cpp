/*
 * Steps a headless engine frame by frame and checks the order of callbacks, frame time,
 * destruction, quitting, errors and the engine's lifetime. Recorder components and frame pumps
 * write to a journal, which is compared with the exact expected sequence. A frame runs pumps,
 * starts, updates and late updates, then destroys what was marked, and a requested quit is carried
 * out at its end. Most tests move a manual clock by hand, while the last ones use the driver that
 * runs on real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/Console.h"
#include "host/engine/HeadlessEngine.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/RealClockDriver.h"
#include "runtime/time/Clock.h"

namespace Vyr::Engine
{
namespace
{

using namespace std::chrono_literals;

using Journal = std::vector<std::string>;

// Writes every callback it gets into a journal shared by the test.
class Recorder : public ScriptComponent
{
public:
    // Keeps a reference to the journal, which must therefore outlive the component, including its
    // OnDestroy.
    Recorder(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}

    std::function<void()> OnUpdate;

protected:
    void Start() override { Note("Start"); }
    void Update() override
    {
        // Noted before the hook runs, so the entry is there even when the hook throws.
        Note("Update");
        // Calling an empty std::function throws, so a recorder without a hook must skip the call.
        if (OnUpdate)
        {
            OnUpdate();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDestroy() override { Note("Destroy"); }

private:
    void Note(const char* callback) { journal.push_back(name + "." + callback); }

    Journal& journal;
    std::string name;
};

class HeadlessEngineTest : public ::testing::Test
{
protected:
    // Each call creates a separate object, so deactivating or destroying one recorder's owner
    // leaves the other recorders alone.
    Recorder& AddRecorder(const std::string& name)
    {
        return engine.CreateGameObject(name).AddComponent<Recorder>(journal, name);
    }

    // Before the driver: components still write to it while the engine is torn down.
    Journal journal;
    ManualClockDriver driver;
    // Must stay below the driver: members are initialised in the order they are declared, and this
    // one is taken from the driver.
    HeadlessEngine& engine = driver.Engine();
};

TEST_F(HeadlessEngineTest, AFrameRunsPumpsStartsUpdatesThenLateUpdates)
{
    engine.AddFramePump([this] { journal.emplace_back("pump"); });
    AddRecorder("a");
    AddRecorder("b");

    ASSERT_TRUE(driver.StepFrame());
    // Each phase runs through both components before the next phase begins; the engine does not
    // finish one object and then go on to the other.
    EXPECT_EQ(journal, (Journal{"pump", "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                "b.LateUpdate"}));
    journal.clear();
    ASSERT_TRUE(driver.StepFrame());
    // Start is missing here, as it runs once per component.
    EXPECT_EQ(journal, (Journal{"pump", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    EXPECT_EQ(engine.FrameCount(), 2);
}

TEST_F(HeadlessEngineTest, AComponentAddedDuringAFrameStartsInTheNext)
{
    Recorder& a = AddRecorder("a");
    a.OnUpdate = [this, &a]
    {
        AddRecorder("late");
        // Must be the last statement: it destroys the running lambda together with its captures.
        // Without it, each further frame would add another recorder.
        a.OnUpdate = nullptr;
    };
    driver.StepFrame();
    // The new component gets no callback in the frame that adds it, not even LateUpdate.
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(HeadlessEngineTest, AnInactiveObjectsComponentsWaitAndGetNoCallbacks)
{
    Recorder& a = AddRecorder("a");
    AddRecorder("b");
    // Deactivated before its first frame, so its Start is still due when it becomes active again.
    a.Owner().SetActive(false);
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"b.Start", "b.Update", "b.LateUpdate"}));
    journal.clear();
    AddRecorder("c");
    a.Owner().SetActive(true);
    driver.StepFrame();
    // Updates follow the order in which components started, not that in which they were created: b
    // started in the first frame, so it now runs ahead of a, although a was created first.
    EXPECT_EQ(journal, (Journal{"a.Start", "c.Start", "b.Update", "a.Update", "c.Update", "b.LateUpdate",
                                "a.LateUpdate", "c.LateUpdate"}))
        << "the waiting one starts first, in the order they were added";
    journal.clear();
    a.Owner().SetActive(false);
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}));
    journal.clear();
    // The object is inactive at this point, yet it still gets OnDestroy, after the late updates of
    // the others.
    engine.Destroy(a.Owner());
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate", "a.Destroy"}));
}

TEST_F(HeadlessEngineTest, RealTimeMovesWithinAFrameFrameTimeDoesNot)
{
    Recorder& a = AddRecorder("a");
    std::vector<TimeSpan> seen;
    a.OnUpdate = [&]
    {
        seen.push_back(engine.RealtimeSinceStartup());
        driver.Advance(5ms);
        seen.push_back(engine.RealtimeSinceStartup());
        seen.push_back(engine.TimeSinceStart());
    };
    driver.Advance(16ms);
    driver.StepFrame();
    // The clock stands at 16 ms when the frame begins and moves to 21 ms inside Update.
    // RealtimeSinceStartup follows it, while TimeSinceStart keeps the 16 ms taken for the frame.
    EXPECT_EQ(seen, (std::vector<TimeSpan>{16ms, 21ms, 16ms}));
}

TEST_F(HeadlessEngineTest, FrameTimeStandsStillWithinAFrame)
{
    Recorder& a = AddRecorder("a");
    DateTime seenInUpdate{};
    a.OnUpdate = [&]
    {
        seenInUpdate = engine.FrameTime();
        driver.Advance(5ms);  // time passes while the frame runs
    };
    driver.Advance(16ms);
    driver.StepFrame();
    EXPECT_EQ(seenInUpdate, ManualClock::DefaultStart + 16ms);
    EXPECT_EQ(engine.FrameTime(), seenInUpdate);
    EXPECT_EQ(engine.DeltaTime(), TimeSpan{});  // the first frame has no previous one

    driver.StepFrames(1, 10ms);
    // The 5 ms that passed inside the first frame count towards the second: 5 + 10 = 15. The total
    // is 16 + 5 + 10 = 31, and the 5 ms added during the second frame's own update is not in it
    // yet.
    EXPECT_EQ(engine.DeltaTime(), 15ms);
    EXPECT_EQ(engine.TimeSinceStart(), 31ms);
}

TEST_F(HeadlessEngineTest, TheEngineClockIsTheProcessClock)
{
    // Compares addresses, so it must be the very same clock object and not just one showing an
    // equal time.
    EXPECT_EQ(&Clock::Current(), &driver.Clock());
    driver.Advance(1h);
    EXPECT_EQ(Clock::Current().UtcNow(), ManualClock::DefaultStart + 1h);
}

TEST_F(HeadlessEngineTest, DestroyedObjectsGetOnDestroyAtTheEndOfTheFrameAndNothingAfter)
{
    Recorder& a = AddRecorder("a");
    AddRecorder("b");
    a.OnUpdate = [&] { engine.Destroy(a.Owner()); };
    driver.StepFrame();
    // The object destroys itself during its own Update. It loses its LateUpdate in that same
    // frame, but OnDestroy waits until b has had its late update.
    EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "b.LateUpdate", "a.Destroy"}));
    journal.clear();
    driver.StepFrame();
    EXPECT_EQ(journal, (Journal{"b.Update", "b.LateUpdate"}));
    ASSERT_EQ(engine.GameObjects().size(), 1U);
    EXPECT_EQ(engine.GameObjects().front()->Name(), "b");
}

TEST_F(HeadlessEngineTest, ASceneLoadKeepsOnlyTheObjectsMarkedToSurvive)
{
    Recorder& kept = AddRecorder("kept");
    AddRecorder("scene");
    engine.DontDestroyOnLoad(kept.Owner());
    driver.StepFrame();
    journal.clear();

    engine.UnloadScene();
    driver.StepFrame();
    // Unloading takes the scene's object out of the updates at once, while its OnDestroy comes at
    // the end of the next frame.
    EXPECT_EQ(journal, (Journal{"kept.Update", "kept.LateUpdate", "scene.Destroy"}));
    ASSERT_EQ(engine.GameObjects().size(), 1U);
    EXPECT_TRUE(engine.GameObjects().front()->SurvivesSceneLoads());
}

TEST_F(HeadlessEngineTest, QuitEndsTheFrameThenRunsQuitCallbacksTheEventAndDestruction)
{
    Recorder& a = AddRecorder("a");
    AddRecorder("b");
    std::vector<int> quitCodes;
    engine.Quitting().Add(
        [&](int code)
        {
            quitCodes.push_back(code);
            journal.emplace_back("event");
        });
    // Quit only makes a request, so the frame goes on after it: b still updates and both get their
    // late updates.
    a.OnUpdate = [&]
    {
        engine.Quit(3);
        engine.Quit(9);  // the first exit code stands
    };

    // False means that the engine has quit, not that the frame was skipped.
    EXPECT_FALSE(driver.StepFrame());
    // Both components get the quit callback before the event is raised, and objects are destroyed
    // after that, so a listener of the event still finds them there.
    EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                "a.Quit", "b.Quit", "event", "a.Destroy", "b.Destroy"}));
    EXPECT_EQ(quitCodes, std::vector<int>{3});
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(engine.ExitCode(), 3);

    journal.clear();
    // Stepping after the quit does nothing: no callbacks run, no frames are counted and the event
    // is not raised again.
    EXPECT_FALSE(driver.StepFrame());
    EXPECT_EQ(driver.StepFrames(5, 1s), 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(quitCodes.size(), 1U);
}

TEST_F(HeadlessEngineTest, AThrowingCallbackGoesToTheConsoleAndTheOthersStillRun)
{
    const ConsoleCapture console;
    Recorder& a = AddRecorder("a");
    AddRecorder("b");
    a.OnUpdate = [] { throw InvalidOperationException("update failed"); };
    engine.AddFramePump([] { throw std::runtime_error("pump failed"); });

    driver.StepFrame();
    // The failing hook does not cost the component its place in the frame: a still gets its
    // LateUpdate, and the throwing pump does not stop the starts.
    EXPECT_EQ(journal,
              (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    const auto entries = console.Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].Kind, ConsoleEntryKind::Exception);
    // The pump's failure comes first because pumps run before updates.
    EXPECT_NE(entries[0].Text.find("pump failed"), std::string::npos);
    EXPECT_NE(entries[1].Text.find("update failed"), std::string::npos);
}

TEST_F(HeadlessEngineTest, PumpsRunInOrderAndCanBeRemoved)
{
    const auto first = engine.AddFramePump([this] { journal.emplace_back("first"); });
    engine.AddFramePump([this] { journal.emplace_back("second"); });
    driver.StepFrame();
    engine.RemoveFramePump(first);
    driver.StepFrame();
    // The first frame gives "first" and "second", and the frame after the removal only "second".
    EXPECT_EQ(journal, (Journal{"first", "second", "second"}));
}

TEST_F(HeadlessEngineTest, OneEngineAtATime)
{
    EXPECT_EQ(HeadlessEngine::Current(), &engine);
    ManualClock other;
    // The refused construction must leave the running engine installed, which the next check
    // confirms.
    EXPECT_THROW(HeadlessEngine{other}, InvalidOperationException);
    EXPECT_EQ(HeadlessEngine::Current(), &engine);
}

TEST(HeadlessEngineLifetimeTest, DestroyingTheEngineDestroysItsObjectsAndUninstallsIt)
{
    Journal journal;
    // Taken before the driver exists, to show later that the earlier clock is put back.
    const IClock* before = &Clock::Current();
    {
        ManualClockDriver driver;
        driver.Engine().CreateGameObject("a").AddComponent<Recorder>(journal, "a");
        driver.StepFrame();
    }
    // This entry is written while the driver is being destroyed at the end of the block, so the
    // journal has to live outside it.
    EXPECT_EQ(journal.back(), "a.Destroy");
    EXPECT_EQ(HeadlessEngine::Current(), nullptr);
    EXPECT_EQ(&Clock::Current(), before);
}

// Counts frames and quits after a few.
class QuitAfter : public ScriptComponent
{
public:
    QuitAfter(int frames, int& updates) : frames(frames), updates(updates) {}

protected:
    void Update() override
    {
        // Counts first and then compares for equality: with frames at 3, the third update asks to
        // quit. A value below 1 would not be matched, as the count starts at 0.
        if (++updates == frames)
        {
            Owner().Host().Quit(7);
        }
    }

private:
    int frames;
    int& updates;
};

TEST(RealClockDriverTest, RunsFramesOnTheSystemClockUntilQuit)
{
    RealClockDriver driver(1000);
    // Destroyed before the driver, which is fine because QuitAfter touches the counter in Update
    // and not during teardown.
    int updates = 0;
    driver.Engine().CreateGameObject("counter").AddComponent<QuitAfter>(3, updates);
    // Run blocks until the component quits and returns the exit code given there.
    EXPECT_EQ(driver.Run(), 7);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(driver.Engine().FrameCount(), 3);
    // Real time is not repeatable, so the check asks just for some progress.
    EXPECT_GT(driver.Engine().TimeSinceStart(), TimeSpan{});
}

TEST(RealClockDriverTest, RefusesANonPositiveFrameRate)
{
    EXPECT_THROW(RealClockDriver{0}, ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Vyr::Engine
