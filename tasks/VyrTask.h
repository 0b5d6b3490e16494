#pragma once

#include <exception>

#include "tasks/VyrTaskCompleted.h"
#include "tasks/VyrVoid.h"
#include "tasks/detail/TaskHandle.h"

namespace Vyr
{

class ExceptionHandler;
class VyrAsyncTaskMethodBuilder;

/// The awaitable result of an asynchronous operation without a value.
///
/// A `VyrTask` is a handle to a task object that is completed once, with success or with an
/// exception; completing it runs the one registered continuation synchronously, inside the
/// completing call. A coroutine returning `VyrTask` runs its body at once, inside the call, up to
/// its first await of something not yet complete. Tasks are taken from a pool and go back to it
/// as soon as their result has been read, so a task is awaited once: a handle kept after its
/// await may already name another operation's task. Debug builds refuse such a handle with
/// `InvalidOperationException`, and any use of a task off the main thread.
///
/// An owner that closes without completing the tasks it holds (timers, coroutine locks, the
/// frame loop) calls `Abandon()` on them: the coroutines waiting on them are destroyed, and
/// through their own tasks whoever waits on those, so no frame that can never resume is left.
/// When the last handle to a pending task goes away, its waiter is destroyed the same way.
///
/// Main thread only: nothing is locked.
class [[nodiscard]] VyrTask : public Detail::TaskHandle<void>
{
public:
    using promise_type = VyrAsyncTaskMethodBuilder;

    static constexpr std::string_view PendingResultMessage =
        "VyrTask does not allow call GetResult directly when task not completed. Please use 'await'.";

    /// Receives every exception that no awaiter can: faults of fire-and-forget tasks and of
    /// `VyrVoid` / `VyrTaskCompleted` methods, and exceptions of cancellation callbacks. The
    /// entry component adds the logger's error entry to it at start-up. Code that adds or removes
    /// handlers includes tasks/ExceptionHandler.h.
    static Vyr::ExceptionHandler ExceptionHandler;

    VyrTask() noexcept = default;
    VyrTask(const VyrTask&) noexcept = default;
    [[gnu::always_inline]] VyrTask(VyrTask&&) noexcept = default;
    VyrTask& operator=(const VyrTask&) noexcept = default;
    VyrTask& operator=(VyrTask&&) noexcept = default;
    // Inlined wherever a task goes away, as the handle's own destructor is.
    [[gnu::always_inline]] ~VyrTask() = default;

    /// A pending task without continuation. With `fromPool`, the pool's front task when one is
    /// idle, else a new pooled task; without, a new task that is never pooled and keeps its
    /// final state after its result has been read.
    [[nodiscard]] static VyrTask Create(bool fromPool) { return VyrTask(Core::Create(fromPool)); }

    /// An already-completed awaitable, for methods that need no task.
    [[nodiscard]] static constexpr VyrTaskCompleted CompletedTask() noexcept { return {}; }

    /// Idle tasks in the pool (at most 1001).
    [[nodiscard]] static std::size_t PoolCount() noexcept
    {
        return Detail::TaskPool<Core>::Instance().Count();
    }

    /// Completes the task with success and runs its continuation inside this call. Throws
    /// "TaskT_TransitionToFinal_AlreadyCompleted" on a completed task.
    void SetResult() const { Get().SetResult(); }

    /// Ends an await: returns a pooled task to its pool and re-raises a fault (the same
    /// exception object). On a pending task throws `NotSupportedException`.
    void GetResult() const { Get().GetResult(PendingResultMessage); }

    /// Runs the task fire-and-forget; see `TaskHandle::StartDetached`. Nobody else may await it.
    void Coroutine() const { StartDetached(); }

    /// This task is its own awaiter.
    [[nodiscard]] const VyrTask& GetAwaiter() const noexcept { return *this; }

    void await_resume() const { GetResult(); }

private:
    explicit VyrTask(Core* adopted) noexcept : TaskHandle(adopted) {}
};

}  // namespace Vyr

#include "tasks/detail/VyrAsyncTaskMethodBuilder.h"
