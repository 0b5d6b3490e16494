#pragma once

#include <span>
#include <vector>

#include "tasks/CoroutineBlocker.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// The token test and the combinators over tasks.
///
/// The combinators never fault: a sub-task that faults counts as finished, and its exception
/// goes to `VyrTask::ExceptionHandler` (after the waiter has been resumed), never to the
/// combinator's awaiter. They consume their sub-tasks: each one's result is read, so the caller
/// must not await or read them afterwards. None takes a cancellation token.
class VyrTaskHelper
{
public:
    using CoroutineBlocker = Vyr::CoroutineBlocker;

    VyrTaskHelper() = delete;

    /// False for an absent token, else whether it has been cancelled.
    [[nodiscard]] static bool IsCancel(const VyrCancellationToken* self) noexcept
    {
        return self != nullptr && self->IsDispose();
    }

    /// Completes when the first of the tasks has completed (at once when one already has, or when
    /// there is none); the others keep running.
    static VyrTask WaitAny(std::span<const VyrTask> tasks) { return Wait(tasks, 1); }
    static VyrTask WaitAny(const std::vector<VyrTask>& tasks)
    {
        return WaitAny(std::span<const VyrTask>(tasks));
    }

    /// Completes when every task has completed.
    static VyrTask WaitAll(std::span<const VyrTask> tasks) { return Wait(tasks, tasks.size()); }
    static VyrTask WaitAll(const std::vector<VyrTask>& tasks)
    {
        return WaitAll(std::span<const VyrTask>(tasks));
    }

    /// The same for tasks with results, which are discarded. For an array, name T:
    /// `WaitAll<int>(tasks)`.
    template <typename T>
    static VyrTask WaitAll(std::span<const VyrTaskT<T>> tasks)
    {
        return Wait(tasks, tasks.size());
    }
    template <typename T>
    static VyrTask WaitAll(const std::vector<VyrTaskT<T>>& tasks)
    {
        return WaitAll(std::span<const VyrTaskT<T>>(tasks));
    }

private:
    // Every sub-task is started fire-and-forget in order; those already complete count down at
    // once, inside this loop. Nothing else can run before the wait is made, so the wait sees
    // every sub-coroutine that will ever count down.
    template <typename Task>
    static VyrTask Wait(std::span<const Task> tasks, std::size_t count)
    {
        if (tasks.empty())
        {
            const VyrTask done = VyrTask::Create(true);
            done.SetResult();
            return done;
        }
        const CoroutineBlocker::Handle blocker = CoroutineBlocker::Create(static_cast<int>(count));
        for (const Task& task : tasks)
        {
            blocker->RunSubCoroutineAsync(task).Coroutine();
        }
        return blocker->WaitAsync();
    }
};

}  // namespace Vyr
