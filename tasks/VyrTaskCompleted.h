#pragma once

#include <coroutine>

namespace Vyr
{

class AsyncVyrTaskCompletedMethodBuilder;

/// An awaitable that is always complete: the value of `VyrTask::CompletedTask()` and the return
/// type of coroutines that need no task. Awaiting it never suspends, even while the coroutine
/// that returned it is itself suspended; a continuation handed to it is dropped, never run.
/// Such a coroutine's failure goes to `VyrTask::ExceptionHandler`.
struct VyrTaskCompleted
{
    using promise_type = AsyncVyrTaskCompletedMethodBuilder;

    [[nodiscard]] const VyrTaskCompleted& GetAwaiter() const noexcept { return *this; }
    [[nodiscard]] static constexpr bool IsCompleted() noexcept { return true; }
    void GetResult() const noexcept {}
    template <typename Continuation>
    void OnCompleted(const Continuation& /*continuation*/) const noexcept
    {
    }
    template <typename Continuation>
    void UnsafeOnCompleted(const Continuation& /*continuation*/) const noexcept
    {
    }

    [[nodiscard]] constexpr bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<> /*awaiting*/) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace Vyr

#include "tasks/detail/AsyncVyrTaskCompletedMethodBuilder.h"
