#pragma once

#include <array>
#include <coroutine>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "tasks/detail/ResumptionLoop.h"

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

    explicit TaskContinuation(std::coroutine_handle<> coroutine) noexcept { SetCoroutine(coroutine); }

    template <typename Callable>
    [[nodiscard]] static TaskContinuation FromCallable(const Callable& callable) noexcept
    {
        TaskContinuation continuation;
        continuation.SetCallable(callable);
        return continuation;
    }

    // Setting in place keeps the hot await path free of temporaries.
    void SetCoroutine(std::coroutine_handle<> coroutine) noexcept
    {
        if (!coroutine)
        {
            run_ = nullptr;
            return;
        }
        run_ = &ResumeCoroutine;
        words_[0] = coroutine.address();
    }

    template <typename Callable>
    void SetCallable(const Callable& callable) noexcept
    {
        static_assert(std::is_trivially_copyable_v<Callable>,
                      "a task continuation is copied as bytes: capture pointers, not owning objects");
        static_assert(sizeof(Callable) <= MaxCallableSize && alignof(Callable) <= alignof(void*),
                      "a task continuation holds at most two pointers");
        static_assert(std::is_invocable_v<const Callable&>, "a task continuation takes no arguments");
        run_ = &InvokeCallable<Callable>;
        std::memcpy(words_.data(), &callable, sizeof(Callable));
    }

    /// Moves the continuation out, leaving this one empty.
    [[nodiscard]] TaskContinuation Take() noexcept
    {
        TaskContinuation taken = *this;
        run_ = nullptr;
        return taken;
    }

    [[nodiscard]] explicit operator bool() const noexcept { return run_ != nullptr; }
    [[nodiscard]] bool IsCoroutine() const noexcept { return run_ == &ResumeCoroutine; }
    /// The awaiting coroutine; only when `IsCoroutine()`.
    [[nodiscard]] std::coroutine_handle<> Coroutine() const noexcept
    {
        return std::coroutine_handle<>::from_address(words_[0]);
    }

    /// Runs the continuation.
    void Run() const { run_(words_); }

    /// Empties the slot and runs what it held. What runs may recycle the task and fill the slot
    /// again at once: each runner reads what it needs from the slot before it does anything
    /// else. Reading the fields one by one, not copying the slot out whole, also lets the CPU
    /// forward the stores that just filled it.
    void RunAndClear()
    {
        const Runner run = std::exchange(run_, nullptr);
        run(words_);
    }

    /// Gives up a continuation that will never run. An awaiting coroutine's frame is destroyed,
    /// which abandons that coroutine's own task and so reaches whoever awaits it in turn; a
    /// callable is dropped.
    void Discard() const noexcept
    {
        if (IsCoroutine())
        {
            std::coroutine_handle<>::from_address(words_[0]).destroy();
        }
    }

private:
    // Plain words rather than a byte buffer: the await path stores the coroutine's address with
    // one pointer-sized store, which later full-width copies can forward.
    using Words = std::array<void*, 2>;
    using Runner = void (*)(const Words&);

    static void ResumeCoroutine(const Words& words)
    {
        Detail::ResumptionLoop::Resume(std::coroutine_handle<>::from_address(words[0]));
    }

    template <typename Callable>
    static void InvokeCallable(const Words& words)
    {
        // The bytes were copied in from a trivially copyable object; copying them out again
        // gives that object back.
        alignas(Callable) std::array<std::byte, sizeof(Callable)> bytes{};
        std::memcpy(bytes.data(), words.data(), sizeof(Callable));
        (*std::launder(reinterpret_cast<const Callable*>(bytes.data())))();
    }

    Runner run_ = nullptr;
    Words words_{};
};

}  // namespace Vyr
