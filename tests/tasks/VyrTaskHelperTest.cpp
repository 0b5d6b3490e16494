/*
 * Checks the combinators that wait for a whole collection of tasks or for the first of them, and
 * the counting blocker. Tests hand over pending tasks, attach a counting coroutine to the combined
 * wait, then complete the tasks by hand in a chosen order. Since completing a task runs its
 * continuation before returning, the counter can be checked after each step. Faults of sub-tasks
 * are looked for at the exception hook, not at the awaiter.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "tasks/VyrTaskHelper.h"
#include "tests/tasks/ExceptionCapture.h"
#include "tests/tasks/Recycling.h"

namespace Vyr
{
namespace
{

using Testing::ExceptionCapture;

// Makes pooled tasks, so that a test can tell from the recycling that a combinator has read a
// task. The count must not be negative: the cast would turn -1 into a huge size and reserve()
// would throw.
std::vector<VyrTask> Pending(int count)
{
    std::vector<VyrTask> tasks;
    tasks.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        tasks.push_back(VyrTask::Create(true));
    }
    return tasks;
}

// Awaits a combinator and counts how often it was resumed.
VyrVoid Resumed(VyrTask wait, int* resumed)
{
    co_await wait;
    ++*resumed;
}

TEST(VyrTaskHelperTest, EmptyCollectionsCompleteAtOnce)
{
    const std::vector<VyrTask> none;
    const std::array<VyrTask, 0> noArray{};
    const std::vector<VyrTaskT<int>> noValues;
    // The braced list needs a single element type, so this loop also compiles only while WaitAll
    // over tasks with results returns a plain VyrTask.
    for (const VyrTask& wait :
         {VyrTaskHelper::WaitAll(none), VyrTaskHelper::WaitAny(none), VyrTaskHelper::WaitAll(noArray),
          VyrTaskHelper::WaitAny(noArray), VyrTaskHelper::WaitAll(noValues)})
    {
        EXPECT_EQ(wait.Status(), AwaiterStatus::Succeeded);
        wait.GetResult();
    }
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer does not follow the reference count

TEST(VyrTaskHelperTest, WaitAllOfCompletedTasksCompletesWithoutSuspending)
{
    std::vector<VyrTask> tasks = Pending(3);
    for (const VyrTask& task : tasks)
    {
        task.SetResult();
    }
    const VyrTask all = VyrTaskHelper::WaitAll(tasks);
    EXPECT_EQ(all.Status(), AwaiterStatus::Succeeded);
    all.GetResult();
    for (const VyrTask& task : tasks)
    {
        Testing::ExpectRecycled(task);  // consumed: read and back in the pool
    }
}

TEST(VyrTaskHelperTest, WaitAllResumesOnceTheLastTaskCompletes)
{
    const std::vector<VyrTask> tasks = Pending(3);
    int resumed = 0;
    Resumed(VyrTaskHelper::WaitAll(tasks), &resumed).Coroutine();
    // Completed in the order 2, 0, 1: the wait has to count completions, as one that watched only
    // the last element would resume here.
    tasks[2].SetResult();
    tasks[0].SetResult();
    EXPECT_EQ(resumed, 0);
    tasks[1].SetResult();
    EXPECT_EQ(resumed, 1);
}

TEST(VyrTaskHelperTest, WaitAllOverTasksWithResultsDiscardsThem)
{
    const std::array<VyrTaskT<std::string>, 2> tasks{VyrTaskT<std::string>::Create(true),
                                                     VyrTaskT<std::string>::Create(true)};
    int resumed = 0;
    Resumed(VyrTaskHelper::WaitAll<std::string>(tasks), &resumed).Coroutine();
    tasks[0].SetResult("a");
    EXPECT_EQ(resumed, 0);
    tasks[1].SetResult("b");
    EXPECT_EQ(resumed, 1);
}

TEST(VyrTaskHelperTest, WaitAnyResumesAtTheFirstAndNeverAgain)
{
    const std::vector<VyrTask> tasks = Pending(2);
    int resumed = 0;
    Resumed(VyrTaskHelper::WaitAny(tasks), &resumed).Coroutine();
    EXPECT_EQ(resumed, 0);
    tasks[1].SetResult();
    EXPECT_EQ(resumed, 1);
    // The awaiting coroutine has already run to its end, so a second resume would act on a
    // finished frame. The late completion may only be read and discarded.
    tasks[0].SetResult();
    EXPECT_EQ(resumed, 1);
    Testing::ExpectRecycled(tasks[0]);  // the late task was still read
}

TEST(VyrTaskHelperTest, WaitAnyOfAnAlreadyCompletedTaskCompletesAtOnce)
{
    const std::vector<VyrTask> tasks = Pending(2);
    tasks[1].SetResult();
    const VyrTask any = VyrTaskHelper::WaitAny(tasks);
    EXPECT_EQ(any.Status(), AwaiterStatus::Succeeded);
    any.GetResult();
    // Completes the leftover task too, so that whatever still waits on it can finish.
    tasks[0].SetResult();
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer does not follow the reference count

TEST(VyrTaskHelperTest, FaultedSubTaskReachesTheHookNotTheAwaiter)
{
    ExceptionCapture hook;
    const std::vector<VyrTask> tasks = Pending(2);
    int resumed = 0;
    const VyrTask all = VyrTaskHelper::WaitAll(tasks);
    // Takes what it needs as parameters, because a coroutine copies those into its frame, while
    // captures would stay in the lambda object.
    const auto watch = [](VyrTask wait, int* resumed, const ExceptionCapture* hook) -> VyrTask
    {
        co_await wait;
        // Resumed before the fault is reported.
        EXPECT_TRUE(hook->caught.empty());
        ++*resumed;
    };
    const VyrTask watcher = watch(all, &resumed, &hook);
    tasks[0].SetResult();
    // A fault counts as a completion: with one success and one fault the wait for two is over.
    // Within this call the watcher is resumed first, and then the exception goes to the hook.
    tasks[1].SetException(std::make_exception_ptr(std::runtime_error("sub-task failed")));
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(watcher.Status(), AwaiterStatus::Succeeded) << "the combinator never faults";
    watcher.GetResult();
    EXPECT_EQ(hook.Messages(), std::vector<std::string>{"sub-task failed"});
}

TEST(VyrTaskHelperTest, BlockerCountsDownBelowZeroAndWaitsOnlyWhilePositive)
{
    // The count is deliberately one lower than the number of sub-tasks: it goes from 1 to 0 with
    // the first, which releases the waiter, and to -1 with the second.
    const CoroutineBlocker::Handle blocker = CoroutineBlocker::Create(1);
    const std::vector<VyrTask> tasks = Pending(2);
    blocker->RunSubCoroutineAsync(tasks[0]).Coroutine();
    blocker->RunSubCoroutineAsync(tasks[1]).Coroutine();
    const VyrTask wait = blocker->WaitAsync();
    EXPECT_FALSE(wait.IsCompleted());
    tasks[0].SetResult();
    EXPECT_TRUE(wait.IsCompleted());
    wait.GetResult();
    tasks[1].SetResult();
    EXPECT_EQ(blocker->Count(), -1);

    // At -1 the count can no longer fall to zero, so a wait that suspended for any nonzero count
    // would hang here.
    const VyrTask again = blocker->WaitAsync();
    EXPECT_EQ(again.Status(), AwaiterStatus::Succeeded);
    again.GetResult();
}

}  // namespace
}  // namespace Vyr
