#pragma once

#include <coroutine>
#include <utility>

namespace Vyr::Detail
{

/// Resumes awaiting coroutines one after another instead of inside one another, so that a chain
/// of coroutines each awaiting the next finishes in constant stack depth however long it is.
///
/// Every resumption of an awaiting coroutine goes through `Resume`. A task coroutine that ends
/// while `Resume` is resuming it hands its awaiter over instead of resuming it inside its own
/// frame; `Resume` resumes that awaiter as soon as the ended coroutine has returned to it, which
/// is the moment nested resumption would have run it too: what runs, and in which order, is the
/// same, only the stack is not. A coroutine resumed some other way (or still in its first call)
/// resumes its awaiter inside itself.
///
/// Main thread only, like the tasks: the state is not per thread.
class ResumptionLoop
{
public:
    ResumptionLoop() = delete;

    /// Resumes `coroutine`, then every awaiter handed over while it runs, until one suspends
    /// without handing over.
    static void Resume(std::coroutine_handle<> coroutine)
    {
        const RestoreResuming restore(state.resuming);
        do
        {
            state.resuming = coroutine.address();
            coroutine.resume();
            coroutine = std::exchange(state.handedOver, {});
        } while (coroutine);
    }

    /// True when `frame` is the coroutine that `Resume` is resuming right now, so that it returns
    /// straight to the loop when it suspends or ends.
    [[nodiscard]] static bool IsResuming(std::coroutine_handle<> frame) noexcept
    {
        return state.resuming == frame.address();
    }

    /// For a coroutine for which `IsResuming` holds, as the last thing before it returns to the
    /// loop: the loop resumes `awaiter` next.
    static void HandOver(std::coroutine_handle<> awaiter) noexcept { state.handedOver = awaiter; }

private:
    struct State
    {
        void* resuming;
        std::coroutine_handle<> handedOver;
    };

    // A loop entered from inside a coroutine gives the loop below it back its own coroutine, also
    // when a resumption throws.
    class RestoreResuming
    {
    public:
        explicit RestoreResuming(void* outer) noexcept : outer_(outer) {}
        RestoreResuming(const RestoreResuming&) = delete;
        RestoreResuming& operator=(const RestoreResuming&) = delete;
        RestoreResuming(RestoreResuming&&) = delete;
        RestoreResuming& operator=(RestoreResuming&&) = delete;
        ~RestoreResuming() { state.resuming = outer_; }

    private:
        void* outer_;
    };

    static State state;
};

}  // namespace Vyr::Detail
