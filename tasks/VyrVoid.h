#pragma once

namespace Vyr
{

class AsyncVyrVoidMethodBuilder;

/// The return type of fire-and-forget coroutines. Such a call runs at once up to its first
/// suspension and goes on by itself; its failure goes to `VyrTask::ExceptionHandler`. By
/// convention the call ends with `.Coroutine()`, which does nothing and marks it as
/// fire-and-forget. It cannot be awaited: there is nothing to wait for.
struct VyrVoid
{
    using promise_type = AsyncVyrVoidMethodBuilder;

    [[nodiscard]] static constexpr bool IsCompleted() noexcept { return true; }
    void Coroutine() const noexcept {}
    template <typename Continuation>
    void OnCompleted(const Continuation& /*continuation*/) const noexcept
    {
    }
    template <typename Continuation>
    void UnsafeOnCompleted(const Continuation& /*continuation*/) const noexcept
    {
    }

    void operator co_await() const = delete;
};

}  // namespace Vyr

#include "tasks/detail/AsyncVyrVoidMethodBuilder.h"
