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
/// frame, and `Resume` resumes that awaiter as soon as the ended coroutine has returned to it:
/// the awaiter runs once the ended coroutine's locals and frame are gone, as after a symmetric
/// transfer from its final suspend point, and still before anything that follows the resumption
/// that ended it. The compilers do not turn such a transfer into a jump in every build (GCC keeps
/// a call per link under the sanitizers), hence a loop. A coroutine that ends in its first call,
/// or that something else resumed, runs its awaiter inside itself.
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
        const Nesting nesting;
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

    /// For a coroutine for which `IsResuming` holds, as it ends: once it has returned to the loop,
    /// the loop resumes `awaiter`.
    static void HandOver(std::coroutine_handle<> awaiter) noexcept { state.handedOver = awaiter; }

private:
    struct State
    {
        void* resuming;
        std::coroutine_handle<> handedOver;
    };

    // A loop entered from inside a coroutine, or from the destructors that run as a coroutine's
    // frame ends after it handed its awaiter over, leaves the loop below it as it found it, also
    // when a resumption throws.
    class Nesting
    {
    public:
        Nesting() noexcept : outer_(std::exchange(state, {})) {}
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        Nesting(Nesting&&) = delete;
        Nesting& operator=(Nesting&&) = delete;
        ~Nesting() { state = outer_; }

    private:
        State outer_;
    };

    static State state;
};

}  // namespace Vyr::Detail
