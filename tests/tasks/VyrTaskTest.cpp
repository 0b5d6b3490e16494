/*
 * Pins down the life of a task: pending, completed once, read, and for pooled tasks handed back to
 * be reused under a new operation. Completing runs the stored continuation in the same call, and
 * reading the result, directly or through co_await, is what recycles a pooled task. Unpooled tasks
 * keep their outcome for repeated reads. Pools are shared by the tests of one result type, so
 * tests that count idle tasks first drain the plain pool or use a Distinct type. Misuse, such as
 * early reads, second completions and stale or empty handles, has to raise without changing the
 * task.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"
#include "tasks/VyrVoid.h"
#include "tests/tasks/ExceptionCapture.h"
#include "tests/tasks/Recycling.h"

namespace Vyr
{
namespace
{

using Testing::CatchFrom;
using Testing::ExceptionCapture;

// Each test that counts idle tasks uses a result type of its own, so pools start empty.
template <int Tag>
struct Distinct
{
    int value = 0;
};

// Empties the pool of plain tasks; the idle tasks taken out are freed.
void DrainVoidPool()
{
    // The analyzer does not follow the reference count.
    while (VyrTask::PoolCount() != 0)  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
    {
        // Takes one idle task out and drops the only handle to it. A task goes back only through a
        // read, so it is freed and the count falls by one per pass.
        static_cast<void>(VyrTask::Create(true));
    }
}

// Starts running at the call. With a completed task it does not suspend and *resumed is already
// raised on return; with a pending one that happens inside the task's SetResult().
VyrTask AwaitOnce(VyrTask task, int* resumed)
{
    co_await task;
    ++*resumed;
}

TEST(VyrTaskTest, PooledTaskReturnsToPoolWhenItsResultIsRead)
{
    // Other tests leave idle plain tasks behind, and without the drain both the count and the
    // identity check below would depend on the order of the tests.
    DrainVoidPool();
    const VyrTask first = VyrTask::Create(true);
    first.SetResult();
    EXPECT_EQ(first.Status(), AwaiterStatus::Succeeded);
    first.GetResult();
    EXPECT_EQ(VyrTask::PoolCount(), 1U);

    const VyrTask again = VyrTask::Create(true);
    // Equality asks whether both handles refer to the same task object. It still holds for a
    // handle whose task has since been recycled.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again.Status(), AwaiterStatus::Pending);
    EXPECT_EQ(VyrTask::PoolCount(), 0U);

    // No continuation survived the recycling: completing it runs nothing.
    again.SetResult();
    again.GetResult();
}

TEST(VyrTaskTest, UnpooledTaskIsNeverPooledAndNotTakenFromThePool)
{
    DrainVoidPool();
    const VyrTask pooled = VyrTask::Create(true);
    pooled.SetResult();
    pooled.GetResult();
    ASSERT_EQ(VyrTask::PoolCount(), 1U);

    const VyrTask unpooled = VyrTask::Create(false);
    // The idle task stays where it is, which shows that Create(false) does not look in the pool.
    EXPECT_NE(unpooled, pooled);
    EXPECT_EQ(VyrTask::PoolCount(), 1U);
    unpooled.SetResult();
    unpooled.GetResult();
    EXPECT_EQ(VyrTask::PoolCount(), 1U);
}

TEST(VyrTaskTest, PoolHoldsAtMostOneThousandAndOneIdleTasks)
{
    using Task = VyrTaskT<Distinct<1>>;
    std::vector<Task> tasks;
    // All tasks are created before the first one is read. Otherwise Create would take the idle one
    // out again and the pool would never fill.
    for (int i = 0; i < 1002; ++i)
    {
        tasks.push_back(Task::Create(true));
        tasks.back().SetResult({i});
    }
    for (int i = 0; i < 1000; ++i)
    {
        static_cast<void>(tasks[i].GetResult());
    }
    ASSERT_EQ(Task::PoolCount(), 1000U);
    // A task is still accepted when 1000 are idle, which makes 1001. The next read finds 1001 and
    // its task is not kept, so the count stands still.
    static_cast<void>(tasks[1000].GetResult());
    EXPECT_EQ(Task::PoolCount(), 1001U);
    static_cast<void>(tasks[1001].GetResult());
    EXPECT_EQ(Task::PoolCount(), 1001U);
}

TEST(VyrTaskTest, PoolHandsOutTheOldestIdleTaskFirst)
{
    using Task = VyrTaskT<Distinct<2>>;
    const Task first = Task::Create(true);
    const Task second = Task::Create(true);
    first.SetResult({});
    second.SetResult({});
    static_cast<void>(first.GetResult());
    static_cast<void>(second.GetResult());
    // The pool is first in, first out: first was read before second, so it is handed out before
    // it.
    EXPECT_EQ(Task::Create(true), first);
    EXPECT_EQ(Task::Create(true), second);
}

TEST(VyrTaskTest, AwaitOfACompletedTaskDoesNotSuspendAndRecyclesIt)
{
    DrainVoidPool();
    const VyrTask task = VyrTask::Create(true);
    task.SetResult();
    int resumed = 0;
    const VyrTask waiter = AwaitOnce(task, &resumed);
    EXPECT_EQ(resumed, 1);
    // The co_await read the result, so the task is already back in the pool although the test
    // never called GetResult() on it.
    Testing::ExpectRecycledAndHandedOutAgain(task);
    EXPECT_TRUE(waiter.IsCompleted());
    waiter.GetResult();
}

TEST(VyrTaskTest, SetResultRunsTheContinuationBeforeItReturns)
{
    const VyrTask task = VyrTask::Create(true);
    int resumed = 0;
    const VyrTask waiter = AwaitOnce(task, &resumed);
    EXPECT_EQ(resumed, 0);
    EXPECT_FALSE(waiter.IsCompleted());
    task.SetResult();
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(waiter.IsCompleted());
    waiter.GetResult();
}

TEST(VyrTaskTest, SecondCompletionIsRefusedAndTheFirstStands)
{
    // Tries both ways of completing a task that is already complete, and expects the same error
    // from each. It returns nothing because the ASSERT macros only work in functions returning
    // void.
    const auto refuse = [](const VyrTask& task)
    {
        for (const std::exception_ptr& error :
             {CatchFrom([&] { task.SetResult(); }),
              CatchFrom([&] { task.SetException(std::make_exception_ptr(std::runtime_error("late"))); })})
        {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(ExceptionMessage(error), "TaskT_TransitionToFinal_AlreadyCompleted");
            EXPECT_THROW(std::rethrow_exception(error), InvalidOperationException);
        }
    };
    const VyrTask unpooled = VyrTask::Create(false);
    unpooled.SetResult();
    refuse(unpooled);
    unpooled.GetResult();
    EXPECT_EQ(unpooled.Status(), AwaiterStatus::Succeeded);
    // Reading does not reset an unpooled task, so it refuses just as before. The pooled task below
    // is tried only before its read, since after that the handle is stale.
    refuse(unpooled);

    DrainVoidPool();
    const VyrTask pooled = VyrTask::Create(true);
    pooled.SetResult();
    refuse(pooled);
    pooled.GetResult();
    Testing::ExpectRecycled(pooled);
    const VyrTask again = VyrTask::Create(true);
    // The refused attempts left nothing behind in the task: it comes out of the pool and completes
    // normally.
    ASSERT_EQ(again, pooled);
    again.SetResult();
    again.GetResult();
}

TEST(VyrTaskTest, SecondContinuationReplacesTheFirst)
{
    const VyrTask task = VyrTask::Create(true);
    int first = 0;
    int second = 0;
    task.UnsafeOnCompleted([&first] { ++first; });
    // A task has room for one continuation, and a later one overwrites it whichever of the two
    // methods set it. Two coroutines awaiting the same pending task would therefore lose the
    // first.
    task.OnCompleted([&second] { ++second; });
    task.SetResult();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    task.GetResult();
}

TEST(VyrTaskTest, ContinuationOnACompletedTaskRunsAtOnce)
{
    const VyrTask task = VyrTask::Create(true);
    task.SetResult();
    int runs = 0;
    task.UnsafeOnCompleted([&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    // An empty continuation on a completed task has to be ignored; running it like the one above
    // would mean calling nothing.
    task.UnsafeOnCompleted(TaskContinuation{});
    EXPECT_EQ(task.Status(), AwaiterStatus::Succeeded);
    task.GetResult();
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer does not follow the reference count

TEST(VyrTaskTest, UnpooledTaskKeepsItsResultForEveryReader)
{
    const VyrTaskT<std::string> task = VyrTaskT<std::string>::Create(false);
    task.SetResult("kept");
    EXPECT_EQ(task.GetResult(), "kept");
    // The second read shows that an unpooled task hands out its value without moving it away,
    // which could have left an empty string here.
    EXPECT_EQ(task.GetResult(), "kept");
    EXPECT_TRUE(task.await_ready()) << "awaiting it again completes at once";
}

TEST(VyrTaskTest, UnpooledFaultedTaskReRaisesToEveryReader)
{
    const VyrTask task = VyrTask::Create(false);
    const std::exception_ptr fault = std::make_exception_ptr(InvalidOperationException("broken"));
    task.SetException(fault);
    for (int reader = 0; reader < 3; ++reader)
    {
        const std::exception_ptr seen = CatchFrom([&] { task.GetResult(); });
        // Comparing exception_ptr values compares the exception objects they refer to, not their
        // types or messages.
        EXPECT_EQ(seen, fault) << "reader " << reader << " sees the same exception object";
    }
    EXPECT_EQ(task.Status(), AwaiterStatus::Faulted);
}

TEST(VyrTaskTest, PooledFaultedTaskReRaisesOnceAndGoesBackToItsPool)
{
    using Task = VyrTaskT<Distinct<3>>;
    const Task task = Task::Create(true);
    const std::exception_ptr fault = std::make_exception_ptr(std::runtime_error("broken"));
    task.SetException(fault);
    // Reading a fault counts as the read that recycles the task, even though GetResult() leaves by
    // throwing.
    EXPECT_EQ(CatchFrom([&] { static_cast<void>(task.GetResult()); }), fault);
    EXPECT_EQ(Task::PoolCount(), 1U);
    Testing::ExpectRecycledAndHandedOutAgain(task);
}

// Release builds pay nothing for the generation stamp.
static_assert(ChecksMainThread || sizeof(VyrTask) == sizeof(void*));

TEST(VyrTaskTest, HandleKeptPastTheReadOfItsPooledTaskFailsClearly)
{
    if (!ChecksMainThread)
    {
        GTEST_SKIP() << "release builds do not check";
    }
    DrainVoidPool();
    const VyrTask task = VyrTask::Create(true);
    // A copy made before the read carries the same generation stamp as the original, so it goes
    // stale together with it.
    const VyrTask kept = task;
    task.SetResult();
    task.GetResult();
    const VyrTask next = VyrTask::Create(true);
    ASSERT_EQ(next, kept) << "the same task now serves another operation";
    // Every call goes through the stale handle. If one got past the check it would complete, read
    // or detach the operation that next now stands for.
    for (const std::exception_ptr& error :
         {CatchFrom([&] { kept.SetResult(); }), CatchFrom([&] { kept.GetResult(); }),
          CatchFrom([&] { static_cast<void>(kept.Status()); }), CatchFrom([&] { kept.Coroutine(); })})
    {
        ASSERT_NE(error, nullptr);
        EXPECT_THROW(std::rethrow_exception(error), InvalidOperationException);
        EXPECT_EQ(ExceptionMessage(error),
                  "VyrTask used after its result was read: the pooled task went back to the pool and may "
                  "already serve another operation");
    }
    EXPECT_EQ(next.Status(), AwaiterStatus::Pending) << "the refused calls left it alone";
    next.SetResult();
    next.GetResult();
}

TEST(VyrTaskTest, GetResultOfAPendingTaskNamesTheAwaitRule)
{
    const VyrTask plain = VyrTask::Create(true);
    const std::exception_ptr plainError = CatchFrom([&] { plain.GetResult(); });
    EXPECT_EQ(ExceptionMessage(plainError),
              "VyrTask does not allow call GetResult directly when task not completed. Please use 'await'.");
    EXPECT_THROW(std::rethrow_exception(plainError), NotSupportedException);

    const VyrTaskT<int> valued = VyrTaskT<int>::Create(true);
    const std::exception_ptr valuedError = CatchFrom([&] { static_cast<void>(valued.GetResult()); });
    EXPECT_EQ(ExceptionMessage(valuedError),
              "Vyrask does not allow call GetResult directly when task not completed. Please use 'await'.");
    EXPECT_THROW(std::rethrow_exception(valuedError), NotSupportedException);

    // A refused read does not consume the task: both are still pending and not recycled, so they
    // can be completed later.
    EXPECT_EQ(plain.Status(), AwaiterStatus::Pending);
    EXPECT_EQ(valued.Status(), AwaiterStatus::Pending);
}

TEST(VyrTaskTest, NullExceptionIsRefused)
{
    const VyrTask task = VyrTask::Create(true);
    // The argument is rejected before the state changes, so the task does not end up faulted
    // without an exception to raise.
    EXPECT_THROW(task.SetException(nullptr), ArgumentNullException);
    EXPECT_EQ(task.Status(), AwaiterStatus::Pending);
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer does not follow the reference count

TEST(VyrTaskTest, EmptyHandleRaisesNullReference)
{
    const VyrTask empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(static_cast<void>(empty.IsCompleted()), NullReferenceException);
    EXPECT_THROW(empty.SetResult(), NullReferenceException);
    // Unlike the calls above, abandoning an empty handle raises nothing.
    empty.Abandon();
}

TEST(VyrTaskTest, ValueIsReleasedWhenThePooledTaskIsRecycled)
{
    const auto value = std::make_shared<int>(7);
    const VyrTaskT<std::shared_ptr<int>> task = VyrTaskT<std::shared_ptr<int>>::Create(true);
    task.SetResult(value);
    // One reference is held here and one by the task.
    EXPECT_EQ(value.use_count(), 2);
    const std::shared_ptr<int> read = task.GetResult();
    EXPECT_EQ(read, value);
    // Now the two are value and read. If the recycled task still held the result the count would
    // be 3, and the object would live on for as long as the task stayed idle.
    EXPECT_EQ(value.use_count(), 2) << "the pool keeps no reference to the result";
}

TEST(VyrTaskTest, ExceptionOfACallableContinuationReachesTheCompleter)
{
    const VyrTask task = VyrTask::Create(true);
    task.UnsafeOnCompleted([] { throw std::runtime_error("continuation failed"); });
    // The continuation runs inside SetResult(), so its exception comes out there. The task was
    // marked complete beforehand, so the throw does not undo the success and the result can still
    // be read.
    EXPECT_THROW(task.SetResult(), std::runtime_error);
    EXPECT_EQ(task.Status(), AwaiterStatus::Succeeded);
    task.GetResult();
}

TEST(VyrTaskTest, FireAndForgetReportsFaultsAndRecycles)
{
    using Task = VyrTaskT<Distinct<4>>;
    ExceptionCapture hook;

    const Task alreadyFaulted = Task::Create(true);
    alreadyFaulted.SetException(std::make_exception_ptr(std::runtime_error("early")));
    // On a task that is already complete, Coroutine() reads the result at once, which both reports
    // the fault and recycles the task.
    alreadyFaulted.Coroutine();
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{"early"}) << "reported before Coroutine() returns";
    EXPECT_EQ(Task::PoolCount(), 1U);

    const Task later = Task::Create(true);
    later.Coroutine();
    // Still only the early fault: a pending task has nothing to report until it completes.
    EXPECT_EQ(hook.caught.size(), 1U);
    later.SetException(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_EQ(hook.Messages(), (std::vector<std::string>{"early", "late"}));

    const Task succeeds = Task::Create(true);
    succeeds.Coroutine();
    succeeds.SetResult({5});
    EXPECT_EQ(hook.caught.size(), 2U);
    // Create takes the idle task out and the read puts it back, so the count goes 1, 0, 1 for both
    // later tasks. A missed read would leave it at 0.
    EXPECT_EQ(Task::PoolCount(), 1U) << "every read sent its task back";
}

TEST(VyrTaskTest, FireAndForgetTaskWhoseHandlesAllGoAwayIsFreed)
{
    // Nobody can complete it any more; the continuation is dropped with it (LeakSanitizer
    // watches that nothing stays behind).
    VyrTask::Create(false).Coroutine();
    // A pooled task behaves the same way here: it was never read, so it is freed and not put in
    // the pool.
    VyrTaskT<std::string>::Create(true).Coroutine();
}

TEST(VyrTaskTest, CompletedTaskNeverSuspendsAndDropsContinuations)
{
    const VyrTaskCompleted completed = VyrTask::CompletedTask();
    EXPECT_TRUE(completed.IsCompleted());
    EXPECT_TRUE(completed.await_ready());
    int runs = 0;
    // A completed VyrTask would run this at once, but here it is dropped. Awaiting loses nothing
    // by that, because await_ready() is true and co_await never hands over a continuation.
    completed.OnCompleted([&runs] { ++runs; });
    completed.UnsafeOnCompleted([&runs] { ++runs; });
    completed.GetResult();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace Vyr
