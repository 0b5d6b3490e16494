#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "tasks/ExceptionHandler.h"
#include "tasks/FrameAllocator.h"
#include "tasks/ResumptionLoop.h"
#include "tasks/TaskContinuation.h"

namespace Vyr::Detail
{

/// The part of the task method builders that does not depend on the result type. The method's
/// task is taken from the pool when the call starts; the body runs at once, inside the call.
///
/// The promise owns its task until the coroutine's final suspend point: `co_return` and an
/// escaping exception only store the outcome in it, so that a failure to store a value still
/// reaches the awaiter. At the final suspend point the task is completed and the frame freed
/// (the task, not the frame, carries the result); only then does the awaiter run, handed over to
/// the `ResumptionLoop` when the loop resumed this coroutine, so that a deep chain of awaits does
/// not nest. A promise destroyed while it still holds its task belongs to a frame that was
/// abandoned while suspended: it abandons its task in turn, which destroys whoever awaits it.
template <typename Task>
class TaskPromise : public FrameAllocated
{
public:
    TaskPromise() : task_(Task::Create(true)) {}
    TaskPromise(const TaskPromise&) = delete;
    TaskPromise& operator=(const TaskPromise&) = delete;
    TaskPromise(TaskPromise&&) = delete;
    TaskPromise& operator=(TaskPromise&&) = delete;
    ~TaskPromise() { task_.Abandon(); }

    [[nodiscard]] Task get_return_object() const noexcept { return task_; }
    [[nodiscard]] std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter
    {
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) const noexcept
        {
            Finish(std::exchange(frame.promise().task_, Task{}), frame);
        }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] FinalAwaiter final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept { task_.Get().StoreException(std::current_exception()); }

protected:
    [[nodiscard]] auto& Core() const { return task_.Get(); }

private:
    static void Finish(const Task task, std::coroutine_handle<> frame) noexcept
    {
        TaskContinuation continuation;
        try
        {
            continuation = task.Get().Finish();
        }
        catch (...)
        {
            // Completed by somebody else before the method ended.
            ReportUnobserved(std::current_exception());
        }
        const bool handOver = continuation.IsCoroutine() && ResumptionLoop::IsResuming(frame);
        frame.destroy();
        if (handOver)
        {
            ResumptionLoop::HandOver(continuation.Coroutine());
            return;
        }
        if (continuation)
        {
            try
            {
                continuation.Run();
            }
            catch (...)
            {
                // Nobody awaits this method any more: its frame is gone.
                ReportUnobserved(std::current_exception());
            }
        }
    }

    Task task_;
};

}  // namespace Vyr::Detail
