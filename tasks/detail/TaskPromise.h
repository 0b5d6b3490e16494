#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "tasks/ExceptionHandler.h"
#include "tasks/detail/FrameAllocator.h"

namespace Vyr::Detail
{

/// The part of the task method builders that does not depend on the result type. The method's
/// task is taken from the pool when the call starts; the body runs at once, inside the call;
/// the frame is freed as soon as the body ends (the task, not the frame, carries the result).
///
/// The promise gives up its task the moment it completes it, because completing runs the
/// awaiter, which may read the task and so send it back to the pool for another operation.
/// A promise destroyed while it still holds its task belongs to a frame that was abandoned
/// while suspended: it abandons its task in turn, which destroys whoever awaits it.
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
    [[nodiscard]] std::suspend_never final_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept
    {
        std::exception_ptr exception = std::current_exception();
        if (!task_)
        {
            // Thrown by the continuation that completing the task ran, after the task was
            // completed: nobody awaits this any more.
            ReportUnobserved(exception);
            return;
        }
        const Task task = TakeTask();
        try
        {
            task.SetException(std::move(exception));
        }
        catch (...)
        {
            ReportUnobserved(std::current_exception());
        }
    }

protected:
    [[nodiscard]] Task TakeTask() noexcept { return std::exchange(task_, Task{}); }

private:
    Task task_;
};

}  // namespace Vyr::Detail
