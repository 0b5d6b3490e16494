/*
 * Checks the round trip of ThreadTask::RunAsync: a function runs on a pool thread and its awaiting
 * coroutine continues on the main thread when Game::Update drains the main context. RunOnAWorker
 * is the coroutine under test and notes in an Outcome where each half ran, what it caught and
 * whether its frame was destroyed. Tests call ThreadPool::WaitIdle before Game::Update, so the
 * completion is queued by the time the drain looks for it.
 */
#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/errors/Exception.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/threading/ThreadTask.h"
#include "tasks/VyrVoid.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr
{
namespace
{

// Written from two threads without a lock: workedOn by the pool thread, the other fields by the
// coroutine or its guard. The tests read workedOn only after WaitIdle and the drain.
struct Outcome
{
    std::thread::id workedOn;
    std::thread::id resumedOn;
    std::string fault;
    bool resumed = false;
    bool frameGone = false;
};

// Marks the outcome when the coroutine frame holding it is destroyed.
class FrameGone
{
public:
    explicit FrameGone(Outcome* outcome) : outcome(outcome) {}
    FrameGone(const FrameGone&) = delete;
    FrameGone& operator=(const FrameGone&) = delete;
    FrameGone(FrameGone&&) = delete;
    FrameGone& operator=(FrameGone&&) = delete;
    ~FrameGone() { outcome->frameGone = true; }

private:
    Outcome* outcome;
};

// The frame can outlive the call, so outcome and hold must stay valid until the work has ended. A
// null hold lets the worker run straight through.
VyrVoid RunOnAWorker(Outcome* outcome, bool fail, std::latch* hold)
{
    // Lives in the coroutine frame, so it fires both on normal completion and when a suspended
    // frame is destroyed; resumed tells the two apart.
    const FrameGone guard{outcome};
    try
    {
        co_await ThreadTask::RunAsync(
            [outcome, fail, hold]
            {
                if (hold != nullptr)
                {
                    // Blocks a pool thread, so the latch must be released before WaitIdle is
                    // called or that call would not return.
                    hold->wait();
                }
                outcome->workedOn = std::this_thread::get_id();
                if (fail)
                {
                    throw InvalidOperationException("worker failed");
                }
            });
    }
    catch (const Exception& e)
    {
        outcome->fault = e.Message();
    }
    outcome->resumedOn = std::this_thread::get_id();
    outcome->resumed = true;
}

class ThreadTaskThreadTest : public ::testing::Test
{
protected:
    // RunAsync throws without this context. The body runs after reset and log have been
    // constructed.
    ThreadTaskThreadTest() { Game::AddSingleton<MainThreadSynchronizationContext>(); }

    Testing::GameReset reset;
    Testing::LogCapture log;
};

TEST_F(ThreadTaskThreadTest, TheAwaiterResumesOnTheMainThreadInTheNextDrain)
{
    Outcome outcome;
    RunOnAWorker(&outcome, false, nullptr).Coroutine();
    // With the worker surely finished, the coroutine being unresumed is down to the missing drain
    // and not to a slow thread.
    ThreadPool::WaitIdle();
    EXPECT_FALSE(outcome.resumed);  // finished work waits for the frame loop

    Game::Update();
    ASSERT_TRUE(outcome.resumed);
    EXPECT_NE(outcome.workedOn, std::this_thread::get_id());
    EXPECT_EQ(outcome.resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(outcome.fault.empty());
    EXPECT_TRUE(outcome.frameGone);
}

TEST_F(ThreadTaskThreadTest, TheWorkersExceptionIsRaisedAtTheAwaiterOnTheMainThread)
{
    Outcome outcome;
    RunOnAWorker(&outcome, true, nullptr).Coroutine();
    ThreadPool::WaitIdle();
    Game::Update();
    ASSERT_TRUE(outcome.resumed);
    EXPECT_EQ(outcome.fault, "worker failed");
    EXPECT_EQ(outcome.resumedOn, std::this_thread::get_id());
}

TEST_F(ThreadTaskThreadTest, ClosingTheFrameLoopAbandonsTheWaitAndDropsTheLateCompletion)
{
    Outcome outcome;
    std::latch hold(1);
    RunOnAWorker(&outcome, false, &hold).Coroutine();
    // The worker is still held at the latch, so the coroutine is suspended when its frame is
    // destroyed.
    Game::Close();
    EXPECT_TRUE(outcome.frameGone);
    EXPECT_FALSE(outcome.resumed);

    hold.count_down();
    ThreadPool::WaitIdle();
    // A new context gives the late completion a drain it could wrongly turn up in.
    Game::AddSingleton<MainThreadSynchronizationContext>();
    Game::Update();
    EXPECT_FALSE(outcome.resumed);
}

TEST_F(ThreadTaskThreadTest, NeedsTheMainThreadContext)
{
    // Undoes the fixture's registration, so the first call fails for want of a context. It is
    // added again so that the second fails because of the null function.
    Game::Close();
    EXPECT_THROW((void)ThreadTask::RunAsync([] {}), InvalidOperationException);
    Game::AddSingleton<MainThreadSynchronizationContext>();
    EXPECT_THROW((void)ThreadTask::RunAsync(nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace Vyr
