#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "tasks/AwaiterStatus.h"
#include "tasks/detail/TaskContinuation.h"
#include "tasks/detail/TaskCore.h"

namespace Vyr::Detail
{

/// What `VyrTask` and `VyrTaskT<T>` share: a counted reference to a task core and the operations
/// that do not depend on the result type. A handle is a reference: copies name the same task,
/// and the operations do not change the handle itself, hence `const`.
template <typename T>
class TaskHandle
{
public:
    using Core = TaskCore<T>;

    TaskHandle() noexcept = default;
    TaskHandle(const TaskHandle& other) noexcept : core_(other.core_), generation_(other.generation_)
    {
        if (core_ != nullptr)
        {
            // The analyzer does not follow the reference count.
            core_->AddRef();  // NOLINT(clang-analyzer-cplusplus.NewDelete)
        }
    }
    [[gnu::always_inline]] TaskHandle(TaskHandle&& other) noexcept
        : core_(std::exchange(other.core_, nullptr)), generation_(other.generation_)
    {
    }
    TaskHandle& operator=(const TaskHandle& other) noexcept
    {
        TaskHandle(other).Swap(*this);
        return *this;
    }
    TaskHandle& operator=(TaskHandle&& other) noexcept
    {
        TaskHandle(std::move(other)).Swap(*this);
        return *this;
    }
    // Always inlined, as the core's counting is: a test and a decrement must not turn into a
    // call where a large file has used up the compiler's inlining budget.
    [[gnu::always_inline]] ~TaskHandle()
    {
        if (core_ != nullptr)
        {
            core_->Release();  // NOLINT(clang-analyzer-cplusplus.NewDelete): see the copy constructor
        }
    }

    /// False for a default-constructed or moved-from handle, which names no task.
    [[nodiscard]] explicit operator bool() const noexcept { return core_ != nullptr; }

    [[nodiscard]] bool IsCompleted() const { return Get().IsCompleted(); }
    [[nodiscard]] AwaiterStatus Status() const { return Get().Status(); }

    /// Completes the task with the exception (never null) and runs its continuation inside this
    /// call. Throws "TaskT_TransitionToFinal_AlreadyCompleted" on a completed task.
    void SetException(std::exception_ptr exception) const { Get().SetException(std::move(exception)); }

    /// Registers the continuation (an awaiting coroutine, or a trivially copyable callable of at
    /// most two pointers); on a completed task it runs at once. One slot: a second registration
    /// replaces the first.
    void UnsafeOnCompleted(TaskContinuation continuation) const { Get().OnCompleted(continuation); }
    template <typename Promise>
    void UnsafeOnCompleted(std::coroutine_handle<Promise> coroutine) const
    {
        Get().OnCompleted(TaskContinuation(coroutine));
    }
    template <typename Callable>
    requires std::is_invocable_v<const Callable&>
    void UnsafeOnCompleted(const Callable& callable) const
    {
        Get().OnCompleted(TaskContinuation::FromCallable(callable));
    }
    /// The same as `UnsafeOnCompleted`.
    template <typename Continuation>
    void OnCompleted(const Continuation& continuation) const
    {
        UnsafeOnCompleted(continuation);
    }

    /// For an owner that will never complete this pending task (it is closing): the coroutine
    /// waiting on it is destroyed instead of resumed. Destroying that frame abandons the task
    /// of its own coroutine, which destroys the frame waiting on that one, and so on up the
    /// chain, so nothing that can no longer run is left behind. A fire-and-forget start waiting
    /// on it is dropped. The task stays pending; a completed task is left alone. The mark
    /// stays: whoever awaits the task later is destroyed at its await. In builds that check, a
    /// handle whose pooled task was read meanwhile ends the program here with the check's message
    /// (this cannot throw), since it would abandon another operation's task.
    void Abandon() const noexcept
    {
        if (core_ != nullptr)
        {
            if constexpr (ChecksMainThread)
            {
                // Abandoning a task that went back to the pool would abandon another operation.
                CheckUse();
            }
            core_->Abandon();
        }
    }

    // The language's awaiting protocol: a task is its own awaiter.
    [[nodiscard]] bool await_ready() const { return Get().IsCompleted(); }
    void await_suspend(std::coroutine_handle<> awaiting) const { Get().AwaitedBy(awaiting); }

    /// Handles are equal when they name the same task object.
    friend bool operator==(const TaskHandle& lhs, const TaskHandle& rhs) noexcept
    {
        return lhs.core_ == rhs.core_;
    }

protected:
    template <typename Task, typename Promise>
    friend class TaskPromise;

    explicit TaskHandle(Core* adopted) noexcept : core_(adopted), generation_(adopted->CurrentGeneration()) {}

    /// The task, for every operation on it. In builds that check, a handle used off the main
    /// thread, or after its pooled task went back to the pool (its result was read), fails here
    /// with `InvalidOperationException` before it touches the task.
    [[nodiscard]] Core& Get() const
    {
        // The analyzer does not follow the reference count, nor a promise's construction.
        if (core_ == nullptr) [[unlikely]]  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
        {
            ThrowNoTask();
        }
        if constexpr (ChecksMainThread)
        {
            CheckUse();
        }
        return *core_;  // NOLINT(clang-analyzer-cplusplus.NewDelete)
    }

    /// Runs the task fire-and-forget: its result is read when it completes (at once when it
    /// already has), returning it to its pool; a fault goes to `VyrTask::ExceptionHandler`.
    void StartDetached() const
    {
        Core* core = &Get();
        // The completer holds a handle while it runs the continuation, so a bare pointer is
        // enough; if every handle goes away first the continuation is dropped with the task.
        core->OnCompleted(TaskContinuation::FromCallable([core]() noexcept { core->ObserveDetached(); }));
    }

private:
    void Swap(TaskHandle& other) noexcept
    {
        std::swap(core_, other.core_);
        std::swap(generation_, other.generation_);
    }

    // Out of line and cold, so that every operation's check inlines into a compare and a jump.
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowNoTask()
    {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }

    void CheckUse() const
    {
        MainThread::Check("VyrTask");
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): see the copy constructor
        if (core_->CurrentGeneration() != generation_)
        {
            throw InvalidOperationException(
                "VyrTask used after its result was read: the pooled task went back to the pool and may "
                "already serve another operation");
        }
    }

    Core* core_ = nullptr;
    [[no_unique_address]] typename Core::Generation generation_{};
};

}  // namespace Vyr::Detail
