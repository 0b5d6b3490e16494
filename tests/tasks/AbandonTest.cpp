#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tasks/VyrTaskHelper.h"
#include "tests/tasks/ExceptionCapture.h"

// These cases lean on LeakSanitizer (the asan preset): a frame that can never resume and is not
// destroyed would be reported as a leak when the test program ends.

namespace Vyr
{
namespace
{

// Lives in a coroutine frame and counts how many such frames are alive.
class FrameWitness
{
public:
    explicit FrameWitness(int* alive) noexcept : alive_(alive) { ++*alive_; }
    FrameWitness(const FrameWitness&) = delete;
    FrameWitness& operator=(const FrameWitness&) = delete;
    FrameWitness(FrameWitness&&) = delete;
    FrameWitness& operator=(FrameWitness&&) = delete;
    ~FrameWitness() { --*alive_; }

private:
    int* alive_;
};

VyrTaskT<int> Innermost(VyrTask owned, int* alive)
{
    const FrameWitness witness(alive);
    co_await owned;
    co_return 1;
}

VyrTaskT<int> Middle(VyrTask owned, int* alive)
{
    const FrameWitness witness(alive);
    co_return 1 + co_await Innermost(std::move(owned), alive);
}

VyrTask Outermost(VyrTask owned, int* alive, bool* finished)
{
    const FrameWitness witness(alive);
    static_cast<void>(co_await Middle(std::move(owned), alive));
    *finished = true;
}

VyrVoid Detached(VyrTask wait, int* alive)
{
    const FrameWitness witness(alive);
    co_await wait;
}

TEST(AbandonTest, AbandoningDestroysTheWholeChainOfWaitingFrames)
{
    const VyrTask owned = VyrTask::Create(true);
    int alive = 0;
    bool finished = false;
    const VyrTask outer = Outermost(owned, &alive, &finished);
    Detached(outer, &alive).Coroutine();
    ASSERT_EQ(alive, 4);

    owned.Abandon();
    EXPECT_EQ(alive, 0) << "every frame of the chain was destroyed";
    EXPECT_FALSE(finished);
    EXPECT_EQ(owned.Status(), AwaiterStatus::Pending);
    EXPECT_EQ(outer.Status(), AwaiterStatus::Pending) << "abandoned, never completed";

    owned.Abandon();
    EXPECT_THROW(outer.GetResult(), NotSupportedException);
}

TEST(AbandonTest, TaskAbandonedBeforeItIsAwaitedDestroysItsLaterAwaiters)
{
    const VyrTask owned = VyrTask::Create(true);
    owned.Abandon();
    int alive = 0;
    bool finished = false;
    // The innermost frame is destroyed at its await; that abandons the task of each caller in
    // turn, so their awaits, made only afterwards, end the same way.
    const VyrTask outer = Outermost(owned, &alive, &finished);
    EXPECT_EQ(alive, 0);
    Detached(outer, &alive).Coroutine();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(outer.Status(), AwaiterStatus::Pending);
}

TEST(AbandonTest, AbandonLeavesACompletedTaskAlone)
{
    const VyrTask owned = VyrTask::Create(true);
    owned.SetResult();
    owned.Abandon();
    EXPECT_EQ(owned.Status(), AwaiterStatus::Succeeded);
    owned.GetResult();
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer does not follow the reference count

TEST(AbandonTest, AbandonDropsAFireAndForgetStart)
{
    Testing::ExceptionCapture hook;
    const VyrTaskT<std::string> owned = VyrTaskT<std::string>::Create(true);
    owned.Coroutine();
    owned.Abandon();
    // Completing it later finds nobody waiting.
    owned.SetResult("late");
    EXPECT_TRUE(hook.caught.empty());
    EXPECT_EQ(owned.GetResult(), "late");
}

TEST(AbandonTest, LastHandleGoingAwayAbandonsTheFrameWaitingOnIt)
{
    struct Owner
    {
        VyrTask pending = VyrTask::Create(true);
    };
    int alive = 0;
    auto owner = std::make_unique<Owner>();
    const auto waitOn = [](Owner* owner, int* alive) -> VyrTask
    {
        const FrameWitness witness(alive);
        co_await owner->pending;
    };
    const VyrTask waiting = waitOn(owner.get(), &alive);
    ASSERT_EQ(alive, 1);
    owner.reset();
    EXPECT_EQ(alive, 0) << "nobody could complete the task, so its waiter went with it";
    EXPECT_FALSE(waiting.IsCompleted());
}

TEST(AbandonTest, ReplacedAwaitingFrameIsDestroyed)
{
    const VyrTask shared = VyrTask::Create(true);
    int first = 0;
    int second = 0;
    Detached(shared, &first).Coroutine();
    Detached(shared, &second).Coroutine();
    EXPECT_EQ(first, 0) << "the second registration replaced the first, which can never run";
    EXPECT_EQ(second, 1);
    shared.SetResult();
    EXPECT_EQ(second, 0);
}

TEST(AbandonTest, FinishedMethodDoesNotAbandonItsRecycledTask)
{
    // The awaiter reads the finished method's task (sending it back to the pool) and takes it
    // again for a new wait, all inside the method's co_return. The method's frame ends
    // afterwards and must leave that new wait alone.
    const VyrTask gate = VyrTask::Create(true);
    const auto finishes = [](VyrTask gate) -> VyrTask { co_await gate; };
    int alive = 0;
    VyrTask reused;
    const auto awaiter = [](VyrTask inner, VyrTask* reused, int* alive) -> VyrVoid
    {
        const FrameWitness witness(alive);
        co_await inner;
        *reused = VyrTask::Create(true);
        co_await *reused;
    };
    awaiter(finishes(gate), &reused, &alive).Coroutine();
    gate.SetResult();
    ASSERT_EQ(alive, 1) << "still waiting on the reused task";
    reused.SetResult();
    EXPECT_EQ(alive, 0);
}

TEST(AbandonTest, WaitAllIsAbandonedWhenOneOfItsTasksIs)
{
    std::vector<VyrTask> tasks{VyrTask::Create(true), VyrTask::Create(true), VyrTask::Create(true)};
    int alive = 0;
    Detached(VyrTaskHelper::WaitAll(tasks), &alive).Coroutine();
    ASSERT_EQ(alive, 1);
    tasks[0].SetResult();
    tasks[1].Abandon();
    EXPECT_EQ(alive, 0) << "the wait can never complete";
    tasks[2].SetResult();
}

TEST(AbandonTest, WaitOverATaskAbandonedBeforeTheWaitIsAbandoned)
{
    // The sub-coroutine of the abandoned task is destroyed while the wait is still being built,
    // before there is a waiting task to abandon. Abandoning is not a failure: nothing reaches the
    // hook, and an awaiting caller is destroyed at its await instead of being thrown into.
    Testing::ExceptionCapture hook;
    std::vector<VyrTask> tasks{VyrTask::Create(true), VyrTask::Create(true)};
    tasks[0].Abandon();
    int alive = 0;
    Detached(VyrTaskHelper::WaitAll(tasks), &alive).Coroutine();
    EXPECT_EQ(alive, 0) << "the wait can never complete";
    tasks[1].SetResult();
    EXPECT_EQ(alive, 0);

    std::vector<VyrTask> one{VyrTask::Create(true)};
    one[0].Abandon();
    Detached(VyrTaskHelper::WaitAny(one), &alive).Coroutine();
    EXPECT_EQ(alive, 0);

    std::vector<VyrTask> awaited{VyrTask::Create(true), VyrTask::Create(true)};
    awaited[1].Abandon();
    bool resumed = false;
    const auto awaits = [](VyrTask wait, int* alive, bool* resumed) -> VyrTask
    {
        const FrameWitness witness(alive);
        co_await wait;
        *resumed = true;
    };
    const VyrTask caller = awaits(VyrTaskHelper::WaitAll(awaited), &alive, &resumed);
    EXPECT_EQ(alive, 0) << "the awaiting caller was destroyed";
    EXPECT_FALSE(resumed);
    EXPECT_EQ(caller.Status(), AwaiterStatus::Pending) << "abandoned, not faulted";
    awaited[0].SetResult();
    EXPECT_FALSE(resumed);

    EXPECT_TRUE(hook.caught.empty()) << (hook.caught.empty() ? "" : hook.Messages().front());
}

TEST(AbandonTest, WaitAnyLivesWhileOneOfItsTasksCanStillComplete)
{
    std::vector<VyrTask> tasks{VyrTask::Create(true), VyrTask::Create(true)};
    int alive = 0;
    Detached(VyrTaskHelper::WaitAny(tasks), &alive).Coroutine();
    tasks[0].Abandon();
    EXPECT_EQ(alive, 1);
    tasks[1].Abandon();
    EXPECT_EQ(alive, 0);

    std::vector<VyrTask> more{VyrTask::Create(true), VyrTask::Create(true)};
    Detached(VyrTaskHelper::WaitAny(more), &alive).Coroutine();
    more[0].Abandon();
    more[1].SetResult();
    EXPECT_EQ(alive, 0) << "resumed by the task that completed";
}

}  // namespace
}  // namespace Vyr
