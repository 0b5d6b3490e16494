#pragma once

#include <exception>
#include <utility>

#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"
#include "tasks/detail/CountedRef.h"

namespace Vyr
{

/// A counting latch for the wait helpers: sub-coroutines each await one task and count down;
/// `WaitAsync` returns once the count has reached 0. The count only goes down, possibly below 0
/// (`WaitAny` leaves the other sub-tasks running).
///
/// Sub-coroutines may outlive the waiter, so the blocker is shared: `Create` makes it, and each
/// sub-coroutine holds a counted `Handle` to it. Start every sub-coroutine before `WaitAsync`.
/// When sub-coroutines are abandoned (their tasks' owners closed) so that the ones left can no
/// longer bring the count to 0, the wait is abandoned too, which destroys its waiter.
class CoroutineBlocker : public Detail::Counted<CoroutineBlocker>
{
public:
    /// A counted reference to a blocker; the last one frees it.
    using Handle = Detail::CountedRef<CoroutineBlocker>;

    [[nodiscard]] static Handle Create(int count) { return Make(count); }

    CoroutineBlocker(const CoroutineBlocker&) = delete;
    CoroutineBlocker& operator=(const CoroutineBlocker&) = delete;
    CoroutineBlocker(CoroutineBlocker&&) = delete;
    CoroutineBlocker& operator=(CoroutineBlocker&&) = delete;
    ~CoroutineBlocker() = default;

    /// Awaits `task` (reading its result, which returns it to its pool), then counts down,
    /// which may resume the waiter inside this step. A fault of `task` then faults this
    /// method's task: it counts as finished all the same.
    VyrTask RunSubCoroutineAsync(VyrTask task) { return RunSub(std::move(task)); }
    template <typename T>
    VyrTask RunSubCoroutineAsync(VyrTaskT<T> task)
    {
        return RunSub(std::move(task));
    }

    /// Completes once the count has reached 0: at once when it already has, else when the last
    /// sub-coroutine needed counts down.
    VyrTask WaitAsync();

    [[nodiscard]] int Count() const noexcept { return count_; }

private:
    friend class Detail::Counted<CoroutineBlocker>;

    explicit CoroutineBlocker(int count) noexcept : count_(count) {}

    // Counts a sub-coroutine while it runs; destroyed without `Finish`, its frame was abandoned.
    class SubRun
    {
    public:
        explicit SubRun(CoroutineBlocker& blocker) noexcept : blocker_(blocker) { ++blocker_.running_; }
        SubRun(const SubRun&) = delete;
        SubRun& operator=(const SubRun&) = delete;
        SubRun(SubRun&&) = delete;
        SubRun& operator=(SubRun&&) = delete;
        ~SubRun()
        {
            if (!finished_)
            {
                --blocker_.running_;
                blocker_.AbandonIfUnreachable();
            }
        }

        void Finish()
        {
            finished_ = true;
            --blocker_.running_;
            blocker_.CountDown();
        }

    private:
        CoroutineBlocker& blocker_;
        bool finished_ = false;
    };

    template <typename Task>
    VyrTask RunSub(Task task)
    {
        // The frame keeps the blocker alive: the waiter may be long gone when this finishes.
        const Handle self(this);
        SubRun run(*self);
        std::exception_ptr fault;
        try
        {
            static_cast<void>(co_await task);
        }
        catch (...)
        {
            fault = std::current_exception();
        }
        run.Finish();
        if (fault)
        {
            std::rethrow_exception(fault);
        }
    }

    void CountDown();
    void AbandonIfUnreachable() noexcept;

    int count_;
    int running_ = 0;
    VyrTask tcs_;
};

}  // namespace Vyr
