/*
 * Exercises the work queue that other threads post to and one thread drains. Post stores a
 * callback, Update runs what is stored on the calling thread, and Close makes the queue drop both
 * stored and later work. The first tests drive a bare context on one thread, the next ones go
 * through Game to check which context is current and where the drain falls in a frame, and the
 * last ones post from real threads. Callbacks capture locals by reference, so those locals must
 * outlive the Update that runs them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/errors/Exception.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/threading/ThreadSynchronizationContext.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeInfo.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;

// The members are built in declaration order and destroyed in reverse, so log goes away before
// reset does.
class SyncContextTest : public ::testing::Test
{
protected:
    [[nodiscard]] std::vector<std::string> Errors() const { return log.Lines("Error"); }

    Testing::GameReset reset;
    Testing::LogCapture log;
};

TEST_F(SyncContextTest, ADrainRunsInOrderAndLogsWhatThrows)
{
    ThreadSynchronizationContext context;
    std::vector<int> ran;
    context.Post([&ran] { ran.push_back(1); });
    context.Post([] { throw InvalidOperationException("second failed"); });
    // Post accepts an empty action; it fails only when the drain reaches it, which is why its
    // NullReferenceException is logged second, after the failure of the action queued before it.
    context.Post(ThreadSynchronizationContext::Action{});
    context.Post([&ran] { ran.push_back(3); });
    context.Update();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_NE(errors[0].find("second failed"), std::string::npos);
    EXPECT_NE(errors[1].find("NullReferenceException"), std::string::npos);
}

TEST_F(SyncContextTest, WorkPostedDuringADrainRunsInThatDrain)
{
    ThreadSynchronizationContext context;
    std::vector<std::string> ran;
    context.Post(
        [&]
        {
            ran.emplace_back("outer");
            // Runs while the outer Update is still draining, so Post must be callable from inside
            // a callback.
            context.Post([&ran] { ran.emplace_back("inner"); });
        });
    context.Update();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
    // Finds nothing left: the size stays at 2, so neither callback was kept for a second run.
    context.Update();
    EXPECT_EQ(ran.size(), 2U);
}

TEST_F(SyncContextTest, TheCallbackAndStateFormCallsTheCallbackWithItsState)
{
    ThreadSynchronizationContext context;
    int state = 41;
    // The context gets only an untyped pointer, so the callback casts it back, and state has to
    // stay alive until Update.
    context.Post([](void* value) { ++*static_cast<int*>(value); }, &state);
    context.Update();
    EXPECT_EQ(state, 42);
}

TEST_F(SyncContextTest, WorkPostedAfterCloseIsDroppedUnrun)
{
    ThreadSynchronizationContext context;
    auto witness = std::make_shared<int>(0);
    // Queued before Close and still never run: closing discards pending work as well as refusing
    // new work.
    context.Post([witness] { ++*witness; });
    context.Close();
    context.Post([witness] { ++*witness; });
    context.Update();
    EXPECT_EQ(*witness, 0);
    // Each closure holds its own copy of the pointer. Were both still stored the count would be 3,
    // so 1 leaves the local as the sole owner.
    EXPECT_EQ(witness.use_count(), 1);  // the dropped callbacks are gone, not parked
}

TEST_F(SyncContextTest, TheMainThreadContextIsTheCurrentContextWhileRegistered)
{
    EXPECT_EQ(SynchronizationContext::Current(), nullptr);
    // Adding the singleton installs its context as the current one, and Game::Close takes it back
    // out.
    auto& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    EXPECT_EQ(SynchronizationContext::Current(), main.Context().get());
    Game::Close();
    EXPECT_EQ(SynchronizationContext::Current(), nullptr);
}

// Notes the frame time it sees in each update.
class FrameTimeWatcher final : public Singleton<FrameTimeWatcher>, public ISingletonUpdate
{
public:
    std::vector<std::string>* journal = nullptr;
    void Update() override
    {
        // Needs journal to be set and TimeInfo to be registered before the first Game::Update,
        // since both pointers are used unchecked.
        journal->push_back("watcher@" + std::to_string(TimeInfo::Instance()->FrameTime));
    }
};

TEST_F(SyncContextTest, PostedWorkRunsFirstInTheFrameAndSeesThePreviousFrameTime)
{
    // The clock has to be in place before TimeInfo is added, because TimeInfo takes its first
    // frame time, here 1000, when it is constructed.
    ManualClock clock(DateTime{std::chrono::milliseconds{1000}});
    const ClockScope useClock(clock);
    auto& main = Game::AddSingleton<MainThreadSynchronizationContext>();
    Game::AddSingleton<TimeInfo>();
    std::vector<std::string> journal;
    Game::AddSingleton<FrameTimeWatcher>().journal = &journal;

    clock.Advance(16ms);
    // The clock already stands at 1016, but the drain comes before TimeInfo updates, so the
    // callback still reads 1000 while the watcher reads 1016.
    main.Post([&journal] { journal.push_back("posted@" + std::to_string(TimeInfo::Instance()->FrameTime)); });
    Game::Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"posted@1000", "watcher@1016"}));
}

TEST(SyncContextThreadTest, PostsFromManyThreadsAllRunOnTheDrainingThreadInPerThreadOrder)
{
    constexpr int Threads = 4;
    constexpr int PostsPerThread = 2000;
    ThreadSynchronizationContext context;
    const std::thread::id drainer = std::this_thread::get_id();
    // Needs no lock as long as callbacks run only on the draining thread; offThread counts
    // breaches of that rule.
    std::vector<std::vector<int>> seen(Threads);
    std::atomic<int> offThread = 0;
    std::atomic<int> done = 0;
    {
        // Leaving this block joins the posters, so every Post has returned before the final
        // Update.
        std::vector<std::jthread> posters;
        posters.reserve(Threads);
        for (int t = 0; t < Threads; ++t)
        {
            posters.emplace_back(
                [&, t]
                {
                    for (int i = 0; i < PostsPerThread; ++i)
                    {
                        context.Post(
                            [&, t, i]
                            {
                                if (std::this_thread::get_id() != drainer)
                                {
                                    ++offThread;
                                }
                                seen[t].push_back(i);
                            });
                    }
                    // Counted after the thread's last post. The loop below may therefore end with
                    // work still queued, which the Update after the block picks up.
                    ++done;
                });
        }
        // Drain while they post: the drain and the posts overlap.
        while (done.load() < Threads)
        {
            context.Update();
        }
    }
    context.Update();
    EXPECT_EQ(offThread.load(), 0);
    for (const auto& perThread : seen)
    {
        // A fatal check, because the loop below indexes up to PostsPerThread.
        ASSERT_EQ(perThread.size(), static_cast<std::size_t>(PostsPerThread));
        for (int i = 0; i < PostsPerThread; ++i)
        {
            ASSERT_EQ(perThread[i], i);
        }
    }
}

TEST(SyncContextThreadTest, AWorkerPostingAfterTheFrameLoopClosedIsDropped)
{
    const Testing::GameReset reset;
    // The shared pointer keeps the context alive after Game::Close has dropped the singleton, as a
    // worker holding it would.
    std::shared_ptr<ThreadSynchronizationContext> context =
        Game::AddSingleton<MainThreadSynchronizationContext>().Context();
    Game::Close();
    auto witness = std::make_shared<std::atomic<int>>(0);
    // Joined at once, so the post has surely happened before Update, and a count of 0 cannot be a
    // matter of timing.
    std::jthread([context, witness] { context->Post([witness] { ++*witness; }); }).join();
    context->Update();
    EXPECT_EQ(witness->load(), 0);
}

}  // namespace
}  // namespace Vyr
