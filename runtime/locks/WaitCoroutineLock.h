#pragma once

#include <cstdint>
#include <exception>
#include <memory>

#include "runtime/locks/CoroutineLock.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// One request waiting for a coroutine lock. It is answered once, with the lock or with an
/// exception (its time-out); from then on it counts as disposed, and the queue it stands in
/// skips it. The queue and the request's time-out timer share it.
class WaitCoroutineLock
{
public:
    /// A new request with a pooled task to await.
    [[nodiscard]] static std::shared_ptr<WaitCoroutineLock> Create();

    /// Answered (or abandoned) requests are disposed.
    [[nodiscard]] bool IsDisposed() const noexcept { return !tcs; }

    /// The task the waiter awaits (a handle of its own, which answering does not empty); an empty
    /// handle once the request is disposed.
    [[nodiscard]] VyrTaskT<CoroutineLock> Task() const noexcept { return tcs; }

    /// Hands the lock to the waiter, whose coroutine resumes inside this call. Throws
    /// NullReferenceException "SetResult tcs is null" when the request was answered already.
    void SetResult(CoroutineLock coroutineLock);
    /// Fails the wait with `e`; "SetException tcs is null" when the request was answered already.
    void SetException(std::exception_ptr e);
    /// For a lock component that is closing: the waiting coroutine is destroyed, not resumed.
    void Abandon() noexcept;

    /// The time-out timer of this request, or 0 when it waits without limit.
    std::int64_t TimerId = 0;

private:
    VyrTaskT<CoroutineLock> tcs;
};

}  // namespace Vyr
