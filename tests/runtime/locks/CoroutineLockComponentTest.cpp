/*
 * Drives the lock component frame by frame to check who receives a keyed lock, when, and at which
 * level. A wait on a free key completes inside the call; later waits queue, and a release passes
 * the key on during an update rather than in the releasing call. Coroutines started through
 * Acquire report into a Holder, and the test steers the queue by keeping or dropping the lock
 * stored there. Time moves by hand through ManualFrame, so hand-offs and time-outs fall in a known
 * Step. The closing cases cover teardown, where suspended coroutines are destroyed and leftover
 * locks must do nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "runtime/locks/CoroutineLockType.h"
#include "tasks/VyrVoid.h"
#include "tests/runtime/ManualFrame.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;
using Testing::FrameWitness;

constexpr std::int64_t Key = 42;

/// What one waiting coroutine saw: the lock it holds (until the test releases it), its level,
/// or the failure it received.
struct Holder
{
    std::optional<CoroutineLock> Lock;
    std::int32_t Level = 0;
    std::string Failure;
    // When set, Acquire leaves the lock in its local variable, so it is released as the coroutine
    // leaves the try block and Lock stays empty.
    bool ReleaseAtOnce = false;

    // A lock that was disposed in place still occupies the optional, so both conditions are
    // needed.
    [[nodiscard]] bool Holds() const { return Lock.has_value() && !Lock->IsDisposed(); }
    void Release() { Lock.reset(); }
};

// Waits for the lock and records the outcome in the holder. The holder is reached through a raw
// pointer after the suspension, so it must stay alive for as long as the coroutine can still be
// resumed.
VyrVoid Acquire(CoroutineLockComponent* locks, std::int32_t type, std::int64_t key, std::int32_t time,
                Holder* holder)
{
    try
    {
        CoroutineLock lock = co_await locks->Wait(type, key, time);
        // Read before the move below, after which the local lock no longer holds anything.
        holder->Level = lock.Level();
        if (!holder->ReleaseAtOnce)
        {
            holder->Lock.emplace(std::move(lock));
        }
    }
    catch (const Exception& e)
    {
        holder->Failure = e.Message();
    }
}

class CoroutineLockComponentTest : public testing::Test
{
protected:
    void Acquire(Holder& holder, std::int32_t time = CoroutineLockComponent::DefaultTimeout,
                 std::int64_t key = Key)
    {
        // The namespace has to be spelled out: inside the class, the member of the same name hides
        // the coroutine function.
        Vyr::Acquire(&locks, CoroutineLockType::UIWin, key, time, &holder).Coroutine();
    }

    // Declared before the reference that binds to its member. As part of the fixture it also
    // outlives the Holders local to a test body, so a lock still held at the end of a test is
    // released into a living component.
    Testing::ManualFrame frame;
    CoroutineLockComponent& locks = frame.locks;
};

TEST_F(CoroutineLockComponentTest, FirstWaitOnAFreeKeyCompletesInsideTheCallAtLevelOne)
{
    // The task is never awaited. Completion inside the call is what allows GetResult to be read
    // straight away.
    const VyrTaskT<CoroutineLock> wait = locks.Wait(CoroutineLockType::Resources, Key);
    ASSERT_TRUE(wait.IsCompleted());
    const CoroutineLock lock = wait.GetResult();
    EXPECT_EQ(lock.Type(), CoroutineLockType::Resources);
    EXPECT_EQ(lock.Key(), Key);
    EXPECT_EQ(lock.Level(), 1);
    EXPECT_EQ(frame.timers.Count(), 0U) << "no time-out for a lock taken at once";
}

TEST_F(CoroutineLockComponentTest, WaitersAreServedInArrivalOrderOnePerReleaseAtTheNextUpdate)
{
    Holder first;
    Holder second;
    Holder third;
    Acquire(first);
    Acquire(second);
    Acquire(third);
    ASSERT_TRUE(first.Holds());
    EXPECT_FALSE(second.Holds());

    // An update alone must not move the queue while the first lock is held.
    frame.Step(16ms);
    EXPECT_FALSE(second.Holds()) << "nobody released";

    first.Release();
    EXPECT_FALSE(second.Holds()) << "hand-offs wait for the update";
    frame.Step(16ms);
    EXPECT_TRUE(second.Holds());
    EXPECT_FALSE(third.Holds());
    EXPECT_EQ(second.Level, 2);

    second.Release();
    frame.Step(16ms);
    EXPECT_TRUE(third.Holds());
    EXPECT_EQ(third.Level, 3);
    EXPECT_EQ(frame.timers.Count(), 0U) << "the time-out of each served waiter is gone";
}

TEST_F(CoroutineLockComponentTest, ReleaseInsideTheUpdateHandsOnWithinThatUpdate)
{
    Holder first;
    Holder second;
    // The second coroutine gives its lock back while the update is still resuming it, so the third
    // hand-off becomes due in the middle of that update.
    second.ReleaseAtOnce = true;
    Holder third;
    Acquire(first);
    Acquire(second);
    Acquire(third);
    first.Release();
    // No time passes, yet an update runs; both hand-offs have to happen in this one step.
    frame.Step(0ms);
    EXPECT_EQ(second.Level, 2);
    EXPECT_TRUE(third.Holds()) << "second released while resumed in the update";
    EXPECT_EQ(third.Level, 3);
}

TEST_F(CoroutineLockComponentTest, TimedOutWaiterFailsAndIsSkippedByTheNextHandOff)
{
    Holder first;
    Holder timedOut;
    Holder patient;
    Acquire(first);
    Acquire(timedOut, 100);
    // A time of 0 sets no time-out, so this waiter outlasts the 200 ms that pass below.
    Acquire(patient, 0);
    frame.Step(100ms);
    EXPECT_EQ(timedOut.Failure, "coroutine is timeout!");
    EXPECT_TRUE(first.Holds()) << "the lock is unaffected";

    frame.Step(100ms);
    first.Release();
    frame.Step(16ms);
    EXPECT_TRUE(patient.Holds());
    // The level counts locks handed out, not places in the queue: the waiter that timed out used
    // none up, so this one gets 2 rather than 3.
    EXPECT_EQ(patient.Level, 2);
    EXPECT_FALSE(timedOut.Holds());
}

TEST_F(CoroutineLockComponentTest, LockHandedToTheLastWaiterKeepsTheKeyLocked)
{
    Holder first;
    Holder second;
    Holder third;
    Acquire(first);
    Acquire(second);
    first.Release();
    frame.Step(16ms);
    ASSERT_TRUE(second.Holds());

    // The queue is empty at this point but the key is held by the second coroutine. If an empty
    // queue were taken for a free key, two coroutines would hold the lock at once.
    Acquire(third);
    EXPECT_FALSE(third.Holds());
    second.Release();
    frame.Step(16ms);
    EXPECT_TRUE(third.Holds());
    EXPECT_EQ(third.Level, 3);
}

TEST_F(CoroutineLockComponentTest, KeyReleasedWithNobodyWaitingIsFreeAfterTheNextUpdate)
{
    Holder first;
    Holder early;
    Holder late;
    Acquire(first);
    first.Release();
    // The release has not been processed by an update yet, so the key still counts as taken and
    // the chain goes on at level 2 instead of starting again at 1.
    Acquire(early);
    EXPECT_FALSE(early.Holds()) << "before the hand-off it queues behind the released holder";
    frame.Step(16ms);
    EXPECT_EQ(early.Level, 2);

    early.Release();
    // This update finds nobody waiting and frees the key, which is why the next wait completes at
    // once and its level restarts at 1.
    frame.Step(16ms);
    Acquire(late);
    EXPECT_TRUE(late.Holds()) << "taken at once";
    EXPECT_EQ(late.Level, 1);
}

TEST_F(CoroutineLockComponentTest, KeysAndTypesAreIndependent)
{
    Holder first;
    Holder otherKey;
    Holder otherType;
    Acquire(first);
    Acquire(otherKey, CoroutineLockComponent::DefaultTimeout, Key + 1);
    // Same key under another lock type, started through the free function because the fixture's
    // helper always uses UIWin.
    Vyr::Acquire(&locks, CoroutineLockType::DB, Key, 0, &otherType).Coroutine();
    EXPECT_TRUE(otherKey.Holds());
    EXPECT_TRUE(otherType.Holds());
}

TEST_F(CoroutineLockComponentTest, DisposingALockTwiceReleasesItOnce)
{
    Holder first;
    Holder second;
    Holder third;
    Acquire(first);
    Acquire(second);
    Acquire(third);
    first.Lock->Dispose();
    // If this call counted as another release, the update would resume the second waiter and then
    // the third while the second still holds the key.
    first.Lock->Dispose();
    frame.Step(16ms);
    EXPECT_TRUE(second.Holds());
    EXPECT_FALSE(third.Holds()) << "a second release must not hand a held key on";
    // The key is still in use, so its queue must not have gone back to the pool.
    EXPECT_EQ(frame.pool.Count(typeid(CoroutineLockQueue)), 0U);
}

TEST_F(CoroutineLockComponentTest, MovedLockIsReleasedByItsNewOwnerOnly)
{
    Holder second;
    CoroutineLock lock = locks.Wait(CoroutineLockType::UIWin, Key).GetResult();
    // Queued behind the lock above, this waiter shows which of the two lock objects really
    // releases the key.
    Acquire(second);
    CoroutineLock moved = std::move(lock);
    lock.Dispose();  // NOLINT(bugprone-use-after-move): a moved-from lock holds nothing
    frame.Step(16ms);
    EXPECT_FALSE(second.Holds());
    moved.Dispose();
    frame.Step(16ms);
    EXPECT_TRUE(second.Holds());
}

TEST_F(CoroutineLockComponentTest, NinetyNinthReleaseOfAChainWarnsOnce)
{
    // Enough holders to go two past the release that warns, so a repeated warning would show up in
    // the final comparison.
    constexpr int Holders = 101;
    std::vector<Holder> holders(Holders);
    for (Holder& holder : holders)
    {
        // No time-outs, so the long chain leaves no timers behind it.
        Acquire(holder, 0);
    }
    for (int i = 0; i < Holders; ++i)
    {
        ASSERT_TRUE(holders[i].Holds()) << i;
        EXPECT_EQ(holders[i].Level, i + 1);
        // Checked before this holder releases. At index 99 the holder has level 100 and 99
        // releases have been processed, so the warning must be there; at index 98 it must not.
        const bool warned = !frame.Logged("Warning").empty();
        EXPECT_EQ(warned, i >= 99) << "after the release of holder " << i;
        holders[i].Release();
        frame.Step(1ms);
    }
    EXPECT_EQ(frame.Logged("Warning"),
              (std::vector<std::string>{"too much coroutine level: 8 " + std::to_string(Key)}));
}

TEST_F(CoroutineLockComponentTest, LockTypeOutsideTheTableFailsThroughTheTask)
{
    // The nearest values on either side of the valid range; Max itself is already outside.
    for (const std::int32_t type : {-1, CoroutineLockType::Max})
    {
        // Wait does not throw here. The failure is stored in the completed task and surfaces in
        // GetResult, whereas RunNextCoroutine below throws directly.
        const VyrTaskT<CoroutineLock> wait = locks.Wait(type, Key);
        ASSERT_TRUE(wait.IsCompleted());
        EXPECT_THROW(static_cast<void>(wait.GetResult()), ArgumentOutOfRangeException);
    }
    EXPECT_THROW(locks.RunNextCoroutine(CoroutineLockType::Max, Key, 2), ArgumentOutOfRangeException);
}

TEST_F(CoroutineLockComponentTest, RequestIsAnsweredOnce)
{
    const std::shared_ptr<WaitCoroutineLock> answered = WaitCoroutineLock::Create();
    // Taken before the answer, since answering disposes the request; the task remains usable
    // afterwards.
    const VyrTaskT<CoroutineLock> task = answered->Task();
    answered->SetResult(CoroutineLock());
    EXPECT_TRUE(answered->IsDisposed());
    EXPECT_TRUE(task.IsCompleted());
    try
    {
        answered->SetResult(CoroutineLock());
        // Reached only if the second answer was accepted.
        ADD_FAILURE();
    }
    catch (const NullReferenceException& e)
    {
        EXPECT_EQ(e.Message(), "SetResult tcs is null");
    }
    try
    {
        answered->SetException(std::make_exception_ptr(Exception("late")));
        ADD_FAILURE();
    }
    catch (const NullReferenceException& e)
    {
        EXPECT_EQ(e.Message(), "SetException tcs is null");
    }
    // Must not throw: the refused exception did not replace the result given first.
    static_cast<void>(task.GetResult());
}

// Stays suspended in the wait while the key is held. The witness lives in the coroutine frame, so
// the count falls only when that frame ends or is destroyed.
VyrVoid AcquireWitnessed(CoroutineLockComponent* locks, std::int32_t time, int* alive)
{
    const FrameWitness witness(alive);
    const CoroutineLock lock = co_await locks->Wait(CoroutineLockType::UIWin, Key, time);
}

TEST_F(CoroutineLockComponentTest, ClosingDestroysTheWaitingCoroutinesAndTheirTimeOuts)
{
    Holder first;
    int alive = 0;
    Acquire(first);
    AcquireWitnessed(&locks, 1000, &alive).Coroutine();
    AcquireWitnessed(&locks, 0, &alive).Coroutine();
    ASSERT_EQ(alive, 2);
    // Two coroutines wait but there is one timer, because the wait with time 0 sets none.
    ASSERT_EQ(frame.timers.Count(), 1U);

    locks.Destroy();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(frame.timers.Count(), 0U);
    first.Release();  // into nothing
    frame.Step(16ms);
}

TEST_F(CoroutineLockComponentTest, ClosingTheTimersDestroysTheWaitersHoldingAnotherKey)
{
    // A holder of one key that waits on a timer: destroying its frame releases its lock.
    int alive = 0;
    Holder second;
    // Captures nothing: its pointers are parameters, which are kept in the coroutine frame across
    // both suspensions.
    const auto holdThenWait = [](CoroutineLockComponent* locks, TimerComponent* timers, int* alive) -> VyrVoid
    {
        const FrameWitness witness(alive);
        const CoroutineLock lock = co_await locks->Wait(CoroutineLockType::UIWin, Key);
        co_await timers->WaitAsync(10000);
    };
    holdThenWait(&locks, &frame.timers, &alive).Coroutine();
    Acquire(second);
    // Destroys the frame suspended in WaitAsync. Its local lock goes with it and releases the key,
    // and the step below then hands that key to the second waiter.
    frame.timers.Destroy();
    EXPECT_EQ(alive, 0);
    frame.Step(16ms);
    EXPECT_TRUE(second.Holds()) << "the destroyed frame released its lock";
}

TEST(CoroutineLockComponentLifetimeTest, LockKeptPastItsComponentIsNotReleasedIntoItsSuccessor)
{
    // The successor is built where the closed component stood, as an allocator may well do: a
    // lock of the old one must still be recognised as stale.
    std::optional<CoroutineLockComponent> component;
    component.emplace().Register();
    std::optional<CoroutineLock> stale = component->Wait(CoroutineLockType::UIWin, Key).GetResult();
    component->Destroy();
    component.reset();

    component.emplace().Register();
    const CoroutineLock held = component->Wait(CoroutineLockType::UIWin, Key).GetResult();
    Holder waiter;
    Acquire(&*component, CoroutineLockType::UIWin, Key, 0, &waiter);
    // Had this release reached the successor, the update below would hand the key to the waiter
    // while the other lock still holds it.
    stale.reset();
    component->Update();
    EXPECT_FALSE(waiter.Holds()) << "the key is still held by the successor's lock";
    component->Destroy();
}

}  // namespace
}  // namespace Vyr
