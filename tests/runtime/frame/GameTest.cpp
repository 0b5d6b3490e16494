/*
 * Runs the singleton registry of Game through its life: registration with awake, the update and
 * late update passes, end-of-frame waits, and closing. Numbered service types write each step into
 * one journal, and the tests compare that journal with the expected order. Further singleton types
 * fail in their awake or dispose step to show what a failure leaves behind. A frame is played by
 * calling Update, LateUpdate and FrameFinishUpdate by hand, in that order where a test needs more
 * than one of them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Options.h"
#include "core/errors/Exception.h"
#include "runtime/frame/Game.h"
#include "tasks/VyrVoid.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr
{
namespace
{

using Journal = std::vector<std::string>;

// One journal for the whole process, created on first use. The services reach it without being
// given a reference, and the fixture empties it because it outlives each test.
Journal& Calls()
{
    static Journal journal;
    return journal;
}

// A singleton with every step, writing each call into the journal under its name.
template <int N>
class Service final : public Singleton<Service<N>>,
                      public ISingletonAwake,
                      public ISingletonUpdate,
                      public ISingletonLateUpdate
{
public:
    // Runs after the entry for the update is written, so whatever it causes, such as "s2.Awake" or
    // an exception, comes after "s1.Update" in the journal.
    std::function<void()> OnUpdate;
    int disposals = 0;

    void Awake() override { Note("Awake"); }
    void Update() override
    {
        Note("Update");
        if (OnUpdate)
        {
            OnUpdate();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void Dispose() override
    {
        ++disposals;
        Note("Dispose");
    }

private:
    // Each N makes a separate type and thus a separate singleton, and it also gives the prefix:
    // the awake step of number 2 writes "s2.Awake".
    static void Note(const char* step) { Calls().push_back("s" + std::to_string(N) + "." + step); }
};

class GameTest : public ::testing::Test
{
protected:
    GameTest() { Calls().clear(); }

    [[nodiscard]] std::vector<std::string> Errors() const { return log.Lines("Error"); }

    Testing::GameReset reset;
    Testing::LogCapture log;
};

TEST_F(GameTest, SingletonsAwakeAtRegistrationAndUpdateInRegistrationOrder)
{
    Game::AddSingleton<Service<1>>();
    Game::AddSingleton<Service<2>>();
    EXPECT_EQ(Calls(), (Journal{"s1.Awake", "s2.Awake"}));
    Calls().clear();

    Game::Update();
    Game::LateUpdate();
    Game::Update();
    EXPECT_EQ(Calls(), (Journal{"s1.Update", "s2.Update", "s1.LateUpdate", "s2.LateUpdate", "s1.Update",
                                "s2.Update"}));
}

TEST_F(GameTest, ASecondSingletonOfATypeIsRefusedAndTheFirstStays)
{
    auto& first = Game::AddSingleton<Options>();
    try
    {
        Game::AddSingleton<Options>();
        FAIL() << "a second Options was accepted";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "already exist singleton: Options");
    }
    EXPECT_EQ(Options::Instance(), &first);
}

// The new service wakes within the pass, right where it is added, but the pass does not go on to
// update it. Its first update comes in the following frame, behind the first service.
TEST_F(GameTest, ASingletonRegisteredDuringAPassIsFirstUpdatedInTheNextFrame)
{
    auto& first = Game::AddSingleton<Service<1>>();
    first.OnUpdate = [&first]
    {
        Game::AddSingleton<Service<2>>();
        first.OnUpdate = nullptr;
    };
    Calls().clear();
    Game::Update();
    EXPECT_EQ(Calls(), (Journal{"s1.Update", "s2.Awake"}));
    Calls().clear();
    Game::Update();
    EXPECT_EQ(Calls(), (Journal{"s1.Update", "s2.Update"}));
}

TEST_F(GameTest, ADisposedSingletonLeavesTheQueuesAndCloseDisposesItOnlyOnce)
{
    auto& first = Game::AddSingleton<Service<1>>();
    Game::AddSingleton<Service<2>>();
    // Its own "s1.Dispose" is written here and cleared with the journal below. A second one would
    // show up when Close runs.
    first.Destroy();
    Calls().clear();
    Game::Update();
    Game::LateUpdate();
    EXPECT_EQ(Calls(), (Journal{"s2.Update", "s2.LateUpdate"}));

    Calls().clear();
    Game::Close();
    EXPECT_EQ(Calls(), (Journal{"s2.Dispose"}));
}

TEST_F(GameTest, AnUpdateThatThrowsIsLoggedEveryFrameAndKeepsItsPlace)
{
    auto& failing = Game::AddSingleton<Service<1>>();
    Game::AddSingleton<Service<2>>();
    // The hook throws after the entry is written, so the failing service still appears in each
    // frame. Three frames give three error lines, and the second service is updated every time.
    failing.OnUpdate = [] { throw InvalidOperationException("update failed"); };
    Calls().clear();
    for (int frame = 0; frame < 3; ++frame)
    {
        Game::Update();
    }
    EXPECT_EQ(Calls(),
              (Journal{"s1.Update", "s2.Update", "s1.Update", "s2.Update", "s1.Update", "s2.Update"}));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 3U);
    EXPECT_NE(errors[0].find("update failed"), std::string::npos);
}

// A singleton whose Destroy step fails.
class BrokenOnClose final : public Singleton<BrokenOnClose>
{
public:
    // Registered between two services, so closing has to get past this failure to reach the
    // service that was registered first.
    void Dispose() override { throw InvalidOperationException("dispose failed"); }
};

TEST_F(GameTest, CloseDestroysInReverseOrderPastAFailureAndEmptiesTheRegistry)
{
    Game::AddSingleton<Service<1>>();
    Game::AddSingleton<BrokenOnClose>();
    Game::AddSingleton<Service<2>>();
    Calls().clear();

    Game::Close();
    // Registration was 1, broken, 2, so closing goes 2, broken, 1. The broken one writes no entry;
    // its cleared instance and the error line are the evidence that it was reached.
    EXPECT_EQ(Calls(), (Journal{"s2.Dispose", "s1.Dispose"}));
    EXPECT_EQ(Service<1>::Instance(), nullptr);
    EXPECT_EQ(BrokenOnClose::Instance(), nullptr);
    // The logger was closed too; its sink kept the failure logged before it went.
    ASSERT_EQ(Errors().size(), 1U);
    EXPECT_NE(Errors()[0].find("dispose failed"), std::string::npos);

    Calls().clear();
    Game::Update();
    Game::LateUpdate();
    EXPECT_TRUE(Calls().empty());
    EXPECT_NO_THROW(Game::AddSingleton<Options>());
    Game::Close();
    Game::Close();  // on an empty registry
    EXPECT_NO_THROW(Game::AddSingleton<Options>());
}

// The instance slot belongs to Singleton<Storage>, which the class derived from Storage inherits,
// so the two cannot be registered at the same time.
class Storage : public Singleton<Storage>
{
};

// A type of its own for the registry, but it registers in the instance slot of Storage.
class CloudStorage final : public Storage
{
};

// A singleton whose awake step fails after it has taken something.
class FailsToAwake final : public Singleton<FailsToAwake>, public ISingletonAwake, public ISingletonUpdate
{
public:
    // Static, because the object is gone by the time the test looks. The value outlives a test
    // too, which is why the test sets it to zero before counting.
    static inline int disposals = 0;
    void Awake() override { throw InvalidOperationException("awake failed"); }
    void Update() override { ADD_FAILURE() << "a singleton that failed to awake was updated"; }
    void Dispose() override { ++disposals; }
};

TEST_F(GameTest, AFailedRegistrationOrAwakeLeavesNoTrace)
{
    auto& holder = Game::AddSingleton<Storage>();
    try
    {
        Game::AddSingleton<CloudStorage>();
        FAIL() << "a second registration of one instance slot was accepted";
    }
    catch (const Exception& e)
    {
        // The message names Storage, the owner of the slot, although the refused type is
        // CloudStorage.
        EXPECT_EQ(e.Message(), "singleton register twice! Storage");
    }
    EXPECT_EQ(Storage::Instance(), &holder);

    FailsToAwake::disposals = 0;
    EXPECT_THROW(Game::AddSingleton<FailsToAwake>(), InvalidOperationException);
    EXPECT_EQ(FailsToAwake::Instance(), nullptr);
    EXPECT_EQ(FailsToAwake::disposals, 1);
    // Gives a leftover place in the update queue the chance to show itself: the update step of
    // FailsToAwake reports a test failure if it is ever called.
    Game::Update();
    // Neither is in the type table: both can be tried again.
    EXPECT_THROW(Game::AddSingleton<FailsToAwake>(), InvalidOperationException);
    // Frees the slot that caused the refusal above, after which the derived type can be
    // registered.
    holder.Destroy();
    EXPECT_NO_THROW(Game::AddSingleton<CloudStorage>());
}

// Registers a helper singleton in its awake step, then fails.
class FailsAfterAddingAHelper final : public Singleton<FailsAfterAddingAHelper>, public ISingletonAwake
{
public:
    void Awake() override
    {
        // This registration is complete before the exception is thrown, so undoing the outer one
        // must not take the helper with it.
        Game::AddSingleton<Service<3>>();
        throw InvalidOperationException("awake failed");
    }
};

TEST_F(GameTest, AFailedAwakeLeavesTheSingletonsItRegisteredInPlace)
{
    EXPECT_THROW(Game::AddSingleton<FailsAfterAddingAHelper>(), InvalidOperationException);
    EXPECT_EQ(FailsAfterAddingAHelper::Instance(), nullptr);
    ASSERT_NE(Service<3>::Instance(), nullptr) << "the helper registered itself successfully";
    Calls().clear();
    Game::Update();
    EXPECT_EQ(Calls(), (Journal{"s3.Update"}));
}

// Closing happens inside the first service's update. The second is therefore disposed without
// having been updated, and the first is disposed while its own update is still running.
TEST_F(GameTest, CloseDuringAPassStopsThePass)
{
    auto& first = Game::AddSingleton<Service<1>>();
    Game::AddSingleton<Service<2>>();
    first.OnUpdate = [] { Game::Close(); };
    Calls().clear();
    Game::Update();
    EXPECT_EQ(Calls(), (Journal{"s1.Update", "s2.Dispose", "s1.Dispose"}));
}

TEST_F(GameTest, AddingNothingIsRefused)
{
    EXPECT_THROW(Game::AddSingleton(nullptr), ArgumentNullException);
}

// Sets a flag when the coroutine frame that holds it is destroyed.
class FrameGone
{
public:
    explicit FrameGone(bool* gone) : gone(gone) {}
    // Copying and moving are ruled out so that exactly one destructor writes the flag; the end of
    // a temporary copy would set it too early.
    FrameGone(const FrameGone&) = delete;
    FrameGone& operator=(const FrameGone&) = delete;
    FrameGone(FrameGone&&) = delete;
    FrameGone& operator=(FrameGone&&) = delete;
    ~FrameGone() { *gone = true; }

private:
    bool* gone;
};

// The pointers are kept in the coroutine frame across the waits, so the journal and the flag must
// outlive the coroutine.
VyrVoid WaitForTheEndOfFrames(int frames, Journal* journal, bool* gone)
{
    // A local of the coroutine, so it is destroyed both when the loop ends and when the frame is
    // destroyed during a wait.
    const FrameGone guard{gone};
    for (int frame = 1; frame <= frames; ++frame)
    {
        co_await Game::WaitFrameFinish();
        // The number counts the waits of this one coroutine, so two coroutines started together
        // both write "resumed 1".
        journal->push_back("resumed " + std::to_string(frame));
    }
}

TEST_F(GameTest, AnEndOfFrameWaitResumesAfterTheLateUpdates)
{
    Game::AddSingleton<Service<1>>();
    Calls().clear();
    bool gone = false;
    // Started before the passes, so that a resume during Update or LateUpdate would be seen in the
    // journal between their entries.
    WaitForTheEndOfFrames(1, &Calls(), &gone).Coroutine();
    Game::Update();
    Game::LateUpdate();
    EXPECT_EQ(Calls(), (Journal{"s1.Update", "s1.LateUpdate"}));
    Game::FrameFinishUpdate();
    EXPECT_EQ(Calls(), (Journal{"s1.Update", "s1.LateUpdate", "resumed 1"}));
    EXPECT_TRUE(gone);
}

// The first frame end resumes both coroutines, and the longer one then queues its second wait.
// Serving that wait in the same call would add "resumed 2" to the first comparison. The two later
// calls serve one wait each.
TEST_F(GameTest, AWaitQueuedWhileTheFrameEndsIsServedAtTheNextFrameEnd)
{
    Journal journal;
    bool firstGone = false;
    bool secondGone = false;
    WaitForTheEndOfFrames(3, &journal, &firstGone).Coroutine();
    WaitForTheEndOfFrames(1, &journal, &secondGone).Coroutine();
    Game::FrameFinishUpdate();
    EXPECT_EQ(journal, (Journal{"resumed 1", "resumed 1"}));
    Game::FrameFinishUpdate();
    Game::FrameFinishUpdate();
    EXPECT_EQ(journal, (Journal{"resumed 1", "resumed 1", "resumed 2", "resumed 3"}));
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
}

TEST_F(GameTest, CloseAbandonsTheEndOfFrameWaits)
{
    Journal journal;
    bool gone = false;
    WaitForTheEndOfFrames(1, &journal, &gone).Coroutine();
    Game::Close();
    // The flag is set while the journal stays empty: the frame was destroyed at its wait without
    // running the code behind it.
    EXPECT_TRUE(gone);  // the waiting coroutine is destroyed, not leaked
    Game::FrameFinishUpdate();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace Vyr
