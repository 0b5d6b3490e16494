#pragma once

#include <cstdint>
#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "tasks/AwaiterStatus.h"
#include "tasks/detail/ReportUnobserved.h"
#include "tasks/detail/TaskContinuation.h"
#include "tasks/detail/TaskPool.h"
#include "tasks/detail/TaskValue.h"

namespace Vyr::Detail
{

/// The shared state behind `VyrTask` (T = void) and `VyrTaskT<T>`: a state, the value, the
/// exception of a fault, and one continuation slot. Handles count references to it, so an
/// unpooled task, or a pooled one whose result nobody reads, is freed with its last handle;
/// a pooled task whose result has been read goes back to its pool instead.
///
/// Only the main thread touches tasks, so nothing here is locked or atomic.
template <typename T>
class TaskCore final
{
public:
    static constexpr std::string_view AlreadyCompletedMessage = "TaskT_TransitionToFinal_AlreadyCompleted";

    explicit TaskCore(bool fromPool) noexcept : fromPool_(fromPool) {}
    TaskCore(const TaskCore&) = delete;
    TaskCore& operator=(const TaskCore&) = delete;
    TaskCore(TaskCore&&) = delete;
    TaskCore& operator=(TaskCore&&) = delete;
    ~TaskCore() = default;

    /// A pending task with one reference owned by the caller: the pool's front task when
    /// `fromPool` and one is idle, else a new one.
    [[nodiscard]] static TaskCore* Create(bool fromPool)
    {
        MainThread::Check("VyrTask");
        if (fromPool)
        {
            if (TaskCore* idle = TaskPool<TaskCore>::Instance().Take())
            {
                return idle;
            }
        }
        return Make(fromPool);
    }

    [[gnu::always_inline]] void AddRef() noexcept { ++references_; }

    // A decrement and a jump wherever a handle goes away; freeing stays out of line.
    [[gnu::always_inline]] void Release() noexcept
    {
        if (--references_ == 0)
        {
            Free();
        }
    }

    /// Tells one use of a pooled task from the next, in builds that check: it changes each time
    /// the task goes back to its pool, so a handle kept from an earlier use can tell. Empty in
    /// release builds.
    struct NoGeneration
    {
        friend bool operator==(NoGeneration, NoGeneration) noexcept = default;
    };
    using Generation = std::conditional_t<ChecksMainThread, std::uint32_t, NoGeneration>;
    [[nodiscard]] Generation CurrentGeneration() const noexcept { return generation_; }

    [[nodiscard]] AwaiterStatus Status() const noexcept { return state_; }
    [[nodiscard]] bool IsCompleted() const noexcept { return state_ != AwaiterStatus::Pending; }
    [[nodiscard]] bool FromPool() const noexcept { return fromPool_; }

    void SetResult() requires std::is_void_v<T>
    {
        ThrowIfCompleted();
        Complete(AwaiterStatus::Succeeded);
    }

    template <typename U>
    void SetResult(U&& result) requires(!std::is_void_v<T>)
    {
        ThrowIfCompleted();
        value_.emplace(std::forward<U>(result));
        Complete(AwaiterStatus::Succeeded);
    }

    /// The coroutine side of a task method: its outcome is stored while the method still owns
    /// the task, and `CompleteStored` completes the task with it. Storing does nothing on a task
    /// that somebody else completed already: `CompleteStored` then reports that.
    template <typename U>
    void StoreValue(U&& result) requires(!std::is_void_v<T>)
    {
        if (!IsCompleted())
        {
            value_.emplace(std::forward<U>(result));
        }
    }
    void StoreException(std::exception_ptr exception) noexcept
    {
        if (IsCompleted())
        {
            return;
        }
        if constexpr (!std::is_void_v<T>)
        {
            value_.reset();
        }
        exception_ = std::move(exception);
    }

    /// Completes the task with what was stored: `Succeeded` after a value (or nothing, for a task
    /// without result), `Faulted` after an exception. The continuation stays in its slot for the
    /// caller to take and run. Throws "TaskT_TransitionToFinal_AlreadyCompleted" on a completed
    /// task.
    void CompleteStored(AwaiterStatus state)
    {
        ThrowIfCompleted();
        state_ = state;
    }
    [[nodiscard]] bool HasContinuation() const noexcept { return static_cast<bool>(continuation_); }
    [[nodiscard]] TaskContinuation TakeContinuation() noexcept { return continuation_.Take(); }

    void SetException(std::exception_ptr exception)
    {
        ThrowIfCompleted();
        if (!exception)
        {
            throw ArgumentNullException("Value cannot be null. (Parameter 'e')");
        }
        exception_ = std::move(exception);
        Complete(AwaiterStatus::Faulted);
    }

    /// Registers the continuation; on a completed task it runs at once instead. There is one
    /// slot: a second registration replaces the first, which will then never run (an awaiting
    /// coroutine replaced this way is destroyed, as if abandoned). On an abandoned task the
    /// continuation is discarded at once.
    void OnCompleted(const TaskContinuation& continuation)
    {
        if (IsCompleted())
        {
            if (continuation)
            {
                continuation.Run();
            }
            return;
        }
        if (abandoned_)
        {
            continuation.Discard();
            return;
        }
        const TaskContinuation replaced = continuation_.Take();
        continuation_ = continuation;
        replaced.Discard();
    }

    /// The await path: `OnCompleted` for a coroutine, which in the common case (the task is
    /// pending, not abandoned, its slot empty) stores the coroutine and nothing else.
    void AwaitedBy(std::coroutine_handle<> awaiting)
    {
        if (IsCompleted() || continuation_ || abandoned_) [[unlikely]]
        {
            OnCompletedOutOfLine(awaiting);
            return;
        }
        continuation_.SetCoroutine(awaiting);
    }

    /// Gives up a pending task that will never be completed: its continuation is discarded (see
    /// `TaskContinuation::Discard`), and so is any continuation registered later. The task stays
    /// pending and is freed with its last handle.
    void Abandon() noexcept
    {
        if (!IsCompleted())
        {
            abandoned_ = true;
            continuation_.Take().Discard();
        }
    }

    /// Ends an await. A pooled task goes back to its pool here, so its result is read once.
    /// An unpooled task keeps its final state: every reader gets its value, or its fault.
    auto GetResult(std::string_view pendingMessage)
    {
        if (state_ != AwaiterStatus::Succeeded) [[unlikely]]
        {
            RaiseUnsucceeded(pendingMessage);
        }
        if constexpr (std::is_void_v<T>)
        {
            if (fromPool_)
            {
                RecycleSucceeded();
            }
        }
        else
        {
            if (!fromPool_)
            {
                if constexpr (std::is_copy_constructible_v<T>)
                {
                    // Only a pooled task's value is moved out, and a task never changes pools.
                    return T(*value_);  // NOLINT(clang-analyzer-cplusplus.Move)
                }
                else
                {
                    return T(std::move(*value_));  // the first reader takes it
                }
            }
            T result(std::move(*value_));
            RecycleSucceeded();
            return result;
        }
    }

    /// Reads the result of a completed task started fire-and-forget, sending a fault to the hook.
    void ObserveDetached() noexcept
    {
        try
        {
            static_cast<void>(GetResult({}));
        }
        catch (...)
        {
            ReportUnobserved(std::current_exception());
        }
    }

private:
    // The rare cases of an await, kept out of the awaiting frame with their temporaries.
    [[gnu::noinline]] void OnCompletedOutOfLine(std::coroutine_handle<> awaiting)
    {
        OnCompleted(TaskContinuation(awaiting));
    }

    [[nodiscard, gnu::noinline]] static TaskCore* Make(bool fromPool)
    {
        // The pool is these cores' allocator; a handle adopts the reference.
        return new TaskCore(fromPool);  // NOLINT(cppcoreguidelines-owning-memory)
    }

    [[gnu::noinline]] void Free() noexcept
    {
        // Nobody can complete this task any more: whoever waits on it is abandoned.
        continuation_.Take().Discard();
        delete this;  // NOLINT(cppcoreguidelines-owning-memory)
    }

    // The read of a faulted or pending task, kept out of the success path.
    [[noreturn, gnu::cold, gnu::noinline]] void RaiseUnsucceeded(std::string_view pendingMessage)
    {
        if (state_ == AwaiterStatus::Faulted)
        {
            std::exception_ptr fault = exception_;
            Recycle();
            std::rethrow_exception(std::move(fault));
        }
        throw NotSupportedException(std::string(pendingMessage));
    }

    void ThrowIfCompleted() const
    {
        if (IsCompleted()) [[unlikely]]
        {
            ThrowAlreadyCompleted();
        }
    }

    // Out of line and cold: building the exception inline would give every task method's frame
    // function registers and stack to save for a path that never runs.
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowAlreadyCompleted()
    {
        throw InvalidOperationException(std::string(AlreadyCompletedMessage));
    }

    // Runs the continuation last: it may recycle this task or hand it out again, so nothing of
    // the task is touched after it.
    void Complete(AwaiterStatus state)
    {
        state_ = state;
        if (continuation_)
        {
            continuation_.RunAndClear();
        }
    }

    // Recycle for a task known to be pooled and to hold no fault, without asking again.
    void RecycleSucceeded() noexcept
    {
        state_ = AwaiterStatus::Pending;
        abandoned_ = false;
        if constexpr (!std::is_void_v<T>)
        {
            value_.reset();
        }
        if constexpr (ChecksMainThread)
        {
            ++generation_;
        }
        TaskPool<TaskCore>::Instance().Put(this);
    }

    void Recycle() noexcept
    {
        if (!fromPool_)
        {
            return;
        }
        // A completed task holds no continuation: completing took it out.
        if (state_ == AwaiterStatus::Faulted)
        {
            exception_ = nullptr;
        }
        RecycleSucceeded();
    }

    struct NoValue
    {
    };
    using Stored = std::conditional_t<std::is_void_v<T>, NoValue, TaskValue<T>>;

    std::uint32_t references_ = 1;
    // Side by side, so that a recycled task resets both with one store.
    AwaiterStatus state_ = AwaiterStatus::Pending;
    // Set by an owner that will never complete the task; cleared only if it completes after all.
    bool abandoned_ = false;
    const bool fromPool_;
    [[no_unique_address]] Generation generation_{};
    [[no_unique_address]] Stored value_{};
    std::exception_ptr exception_;
    TaskContinuation continuation_;
};

}  // namespace Vyr::Detail
