#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "tasks/AwaiterStatus.h"
#include "tasks/detail/FrameAllocator.h"
#include "tasks/detail/ReportUnobserved.h"
#include "tasks/detail/ResumptionLoop.h"
#include "tasks/detail/TaskContinuation.h"

namespace Vyr::Detail
{

/// The part of the task method builders that does not depend on the result type (`Promise` is
/// the builder itself). The method's task is taken from the pool when the call starts; the body
/// runs at once, inside the call; the frame is freed as soon as the body ends (the task, not the
/// frame, carries the result).
///
/// The promise owns its task until the outcome is stored in it: `co_return value` stores the
/// value first and completes the task after, so that a value whose move throws faults the task
/// instead of leaving it pending. Completing gives the task up, because the awaiter may read it
/// and so send it back to the pool for another operation.
///
/// When the `ResumptionLoop` is resuming this coroutine, its awaiting coroutine is handed over to
/// the loop, which resumes it as soon as this frame has ended, so that a deep chain of awaits
/// does not nest. Otherwise (the method completes in its first call, or its awaiter is not a
/// coroutine) the awaiter runs inside the completion, as it would inside `SetResult`.
///
/// A promise destroyed while it still holds its task belongs to a frame that was abandoned while
/// suspended: it abandons its task in turn, which destroys whoever awaits it.
template <typename Task, typename Promise>
class TaskPromise : public FrameAllocated
{
public:
    TaskPromise() : task_(Task::Create(true)) {}
    TaskPromise(const TaskPromise&) = delete;
    TaskPromise& operator=(const TaskPromise&) = delete;
    TaskPromise(TaskPromise&&) = delete;
    TaskPromise& operator=(TaskPromise&&) = delete;
    [[gnu::always_inline]] ~TaskPromise() { task_.Abandon(); }

    [[nodiscard]] Task get_return_object() const noexcept { return task_; }
    [[nodiscard]] std::suspend_never initial_suspend() const noexcept { return {}; }
    [[nodiscard]] std::suspend_never final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept
    {
        std::exception_ptr exception = std::current_exception();
        if (!task_)
        {
            // Thrown by the continuation that completing the task ran, or by a destructor after
            // the task was completed: nobody awaits this any more.
            ReportUnobserved(exception);
            return;
        }
        Core().StoreException(std::move(exception));
        try
        {
            Complete(AwaiterStatus::Faulted);
        }
        catch (...)
        {
            ReportUnobserved(std::current_exception());
        }
    }

protected:
    /// The task's state, for storing the outcome; only while the promise owns the task.
    [[nodiscard]] auto& Core() const noexcept
    {
        return *task_.core_;  // NOLINT(clang-analyzer-core.uninitialized.UndefReturn): set by the constructor
    }

    /// Completes the task with the stored outcome and gives it up, then hands the awaiter over
    /// or runs it. Throws "TaskT_TransitionToFinal_AlreadyCompleted" when somebody else completed
    /// the task first, and what the awaiter throws when it runs here.
    // Always inlined, like the handles: this is every task method's last step.
    [[gnu::always_inline]] void Complete(AwaiterStatus state)
    {
        const Task task = std::exchange(task_, Task{});
        auto& core = *task.core_;
        core.CompleteStored(state);
        if (core.HasContinuation())
        {
            // The local handle keeps the task alive while its awaiter runs.
            ResumeAwaiter(core);
        }
    }

private:
    // Out of line: a method that completes in its first call, the common case, has no awaiter.
    // The continuation is taken out here, so the frame function keeps no copy of it.
    template <typename TaskState>
    [[gnu::noinline]] void ResumeAwaiter(TaskState& core)
    {
        const TaskContinuation continuation = core.TakeContinuation();
        if (continuation.IsCoroutine() &&
            ResumptionLoop::IsResuming(
                std::coroutine_handle<Promise>::from_promise(static_cast<Promise&>(*this))))
        {
            ResumptionLoop::HandOver(continuation.Coroutine());
            return;
        }
        continuation.Run();
    }

    Task task_;
};

}  // namespace Vyr::Detail
