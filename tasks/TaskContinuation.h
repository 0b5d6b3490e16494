#pragma once

#include <array>
#include <coroutine>
#include <cstddef>
#include <new>
#include <type_traits>

namespace Vyr
{

/// The one thing a pending task runs when it completes: a suspended coroutine (an await) or a
/// small callable kept in place (a fire-and-forget start, an owner's hook). Registering one
/// never allocates.
///
/// A callable must be trivially copyable and at most two pointers large: it is copied as bytes
/// and never destroyed, which keeps a continuation a plain value that can be taken out of its
/// task before it runs.
class TaskContinuation
{
public:
    static constexpr std::size_t MaxCallableSize = 2 * sizeof(void*);

    TaskContinuation() noexcept = default;

    explicit TaskContinuation(std::coroutine_handle<> coroutine) noexcept
    {
        if (coroutine)
        {
            run_ = &ResumeCoroutine;
            ::new (static_cast<void*>(storage_.data())) void*(coroutine.address());
        }
    }

    template <typename Callable>
    [[nodiscard]] static TaskContinuation FromCallable(const Callable& callable) noexcept
    {
        static_assert(std::is_trivially_copyable_v<Callable>,
                      "a task continuation is copied as bytes: capture pointers, not owning objects");
        static_assert(sizeof(Callable) <= MaxCallableSize && alignof(Callable) <= alignof(void*),
                      "a task continuation holds at most two pointers");
        static_assert(std::is_invocable_v<const Callable&>, "a task continuation takes no arguments");
        TaskContinuation continuation;
        continuation.run_ = &InvokeCallable<Callable>;
        ::new (static_cast<void*>(continuation.storage_.data())) Callable(callable);
        return continuation;
    }

    [[nodiscard]] explicit operator bool() const noexcept { return run_ != nullptr; }
    [[nodiscard]] bool IsCoroutine() const noexcept { return run_ == &ResumeCoroutine; }

    /// Runs the continuation. Take it out of its task first: what it runs may recycle, complete
    /// or await that task again.
    void Run() const { run_(storage_); }

    /// Gives up a continuation that will never run. An awaiting coroutine's frame is destroyed,
    /// which abandons that coroutine's own task and so reaches whoever awaits it in turn; a
    /// callable is dropped.
    void Discard() const noexcept
    {
        if (IsCoroutine())
        {
            std::coroutine_handle<>::from_address(CoroutineAddress(storage_)).destroy();
        }
    }

private:
    using Storage = std::array<std::byte, MaxCallableSize>;
    using Runner = void (*)(const Storage&);

    static void* CoroutineAddress(const Storage& storage) noexcept
    {
        return *std::launder(reinterpret_cast<void* const*>(storage.data()));
    }

    static void ResumeCoroutine(const Storage& storage)
    {
        std::coroutine_handle<>::from_address(CoroutineAddress(storage)).resume();
    }

    template <typename Callable>
    static void InvokeCallable(const Storage& storage)
    {
        (*std::launder(reinterpret_cast<const Callable*>(storage.data())))();
    }

    Runner run_ = nullptr;
    alignas(void*) Storage storage_{};
};

}  // namespace Vyr
