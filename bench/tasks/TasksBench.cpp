// Pooled coroutine tasks against the baselines a reader would otherwise reach for: plain calls
// (the floor), std::function callbacks, and a straightforward coroutine task that takes its
// frame from `new` and shares its state through std::shared_ptr. Every benchmark reports the
// global allocations it makes per operation; the summary prints the ratios.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/AllocationMeter.h"
#include "bench/RatioReporter.h"
#include "tasks/VyrTaskHelper.h"

namespace
{

using Vyr::VyrTask;
using Vyr::VyrTaskHelper;
using Vyr::VyrTaskT;

// The recursion runs from 10 down to 0, so a chain makes eleven calls, and each variant must yield
// 10.
constexpr int ChainDepth = 10;
constexpr int WaitAllCount = 100;

using Vyr::Bench::AllocationMeter;

// ---------------------------------------------------------------------------------------------
// The straightforward coroutine task: eager like ours, frame from `new`, state behind shared_ptr.

template <typename T>
struct SharedState
{
    // Empty until completion, so its presence doubles as the ready flag in `await_ready`.
    std::optional<T> value;
    std::exception_ptr exception;
    // The single waiting coroutine, or null if none waits. A second awaiter would overwrite the
    // first, so a pending task may be awaited by only one coroutine at a time.
    std::coroutine_handle<> continuation;

    // The value is stored before resuming because the waiter reads it at once in `await_resume`.
    // The waiter runs inside this call, so whatever it completes in turn has also finished by the
    // time this returns.
    void Complete(T result)
    {
        value.emplace(std::move(result));
        if (continuation)
        {
            // Clears the slot before resuming: the waiter may run to its end and destroy its
            // frame, which would leave a dangling handle here.
            std::exchange(continuation, {}).resume();
        }
    }
};

template <typename T>
class SharedTask
{
public:
    struct promise_type
    {
        // Held by shared pointer because the result has to outlive the promise, which dies with
        // the coroutine frame.
        std::shared_ptr<SharedState<T>> state = std::make_shared<SharedState<T>>();

        SharedTask get_return_object() { return SharedTask(state); }
        // The body runs inside the call itself, up to its first real suspension or its end.
        [[nodiscard]] std::suspend_never initial_suspend() const noexcept { return {}; }
        // Without a final suspension the frame frees itself when the body ends. `SharedTask`
        // therefore keeps no coroutine handle, and dropping the task neither cancels nor leaks the
        // coroutine.
        [[nodiscard]] std::suspend_never final_suspend() const noexcept { return {}; }
        void return_value(T result) { state->Complete(std::move(result)); }
        void unhandled_exception() { state->exception = std::current_exception(); }
    };

    explicit SharedTask(std::shared_ptr<SharedState<T>> state) : state_(std::move(state)) {}

    [[nodiscard]] bool await_ready() const noexcept { return state_->value.has_value(); }
    void await_suspend(std::coroutine_handle<> awaiting) const noexcept { state_->continuation = awaiting; }
    // The benchmarks also call this directly, outside any coroutine. That requires a task that has
    // already completed, since dereferencing an empty optional is undefined.
    [[nodiscard]] T await_resume() const
    {
        if (state_->exception)
        {
            std::rethrow_exception(state_->exception);
        }
        return std::move(*state_->value);
    }

    // Lets code outside a coroutine complete the task through `Complete`.
    [[nodiscard]] const std::shared_ptr<SharedState<T>>& State() const noexcept { return state_; }

private:
    std::shared_ptr<SharedState<T>> state_;
};

// A task completed from outside, like a timer's.
template <typename T>
SharedTask<T> MakeSharedSource()
{
    // No coroutine stands behind this task; it stays pending until someone calls `Complete` on its
    // state.
    return SharedTask<T>(std::make_shared<SharedState<T>>());
}

// ---------------------------------------------------------------------------------------------
// Await of a task completed later: one suspension and one resumption.

VyrTaskT<int> AwaitPooled(VyrTaskT<int> gate)
{
    co_return co_await gate;
}
SharedTask<int> AwaitShared(SharedTask<int> gate)
{
    co_return co_await gate;
}

void BM_Await_SharedPtrCoroutine(benchmark::State& state)
{
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        const SharedTask<int> gate = MakeSharedSource<int>();
        // Runs until it suspends on the pending gate, then returns here. Completing the gate with
        // 1 resumes it inline, and its `co_return` stores 1 in its own state, so the result can be
        // read right after.
        const SharedTask<int> waiter = AwaitShared(gate);
        gate.State()->Complete(1);
        benchmark::DoNotOptimize(waiter.await_resume());
    }
}
BENCHMARK(BM_Await_SharedPtrCoroutine);

void BM_Await_Pooled(benchmark::State& state)
{
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        const VyrTaskT<int> gate = VyrTaskT<int>::Create(true);
        const VyrTaskT<int> waiter = AwaitPooled(gate);
        // Must come after the waiter has started, or the await would find a finished gate and no
        // suspension would be measured.
        gate.SetResult(1);
        benchmark::DoNotOptimize(waiter.GetResult());
    }
}
BENCHMARK(BM_Await_Pooled);

// ---------------------------------------------------------------------------------------------
// A chain of nested async calls that all complete synchronously.

[[gnu::noinline]] int ChainPlain(int depth)
{
    if (depth == 0)
    {
        // Together with `noinline`, this keeps the compiler from folding the recursion into a
        // constant, so real calls are timed.
        benchmark::ClobberMemory();
        return 0;
    }
    return 1 + ChainPlain(depth - 1);
}

[[gnu::noinline]] void ChainCallback(int depth, std::function<void(int)> done)
{
    if (depth == 0)
    {
        done(0);
        return;
    }
    // Each level wraps the previous callback in one that adds 1, so `done(0)` at the bottom
    // unwinds through ten wrappers and delivers 10. A closure holding a whole `std::function`
    // cannot fit in another one's inline buffer, so each wrapper needs heap storage.
    ChainCallback(depth - 1, [done = std::move(done)](int value) { done(value + 1); });
}

SharedTask<int> ChainShared(int depth)
{
    if (depth == 0)
    {
        co_return 0;
    }
    // The inner call has already finished when it returns, so `await_ready` is true and the chain
    // never suspends. What is measured is the cost of frames and states, not of resumption.
    co_return 1 + co_await ChainShared(depth - 1);
}

VyrTaskT<int> ChainPooled(int depth)
{
    if (depth == 0)
    {
        co_return 0;
    }
    co_return 1 + co_await ChainPooled(depth - 1);
}

void BM_Chain_PlainCalls(benchmark::State& state)
{
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ChainPlain(ChainDepth));
    }
}
BENCHMARK(BM_Chain_PlainCalls);

void BM_Chain_StdFunction(benchmark::State& state)
{
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        int result = 0;
        ChainCallback(ChainDepth, [&result](int value) { result = value; });
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Chain_StdFunction);

void BM_Chain_SharedPtrCoroutine(benchmark::State& state)
{
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ChainShared(ChainDepth).await_resume());
    }
}
BENCHMARK(BM_Chain_SharedPtrCoroutine);

void BM_Chain_Pooled(benchmark::State& state)
{
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ChainPooled(ChainDepth).GetResult());
    }
}
BENCHMARK(BM_Chain_Pooled);

// ---------------------------------------------------------------------------------------------
// WaitAll over 100 pending tasks, completed one after the other.

// The straightforward counterpart: a sub-coroutine per task counting down a shared latch.
struct SharedLatch
{
    // A plain int is enough because the tasks are completed and the countdowns resumed on one
    // thread.
    int count = 0;
    SharedTask<int> done = MakeSharedSource<int>();
};

// Both parameters are taken by value so that the suspended frame keeps the task's state and the
// latch alive after the caller's loop has moved on.
SharedTask<int> CountDownShared(SharedTask<int> task, std::shared_ptr<SharedLatch> latch)
{
    static_cast<void>(co_await task);
    if (--latch->count == 0)
    {
        latch->done.State()->Complete(0);
    }
    co_return 0;
}

// Needs at least one task, since only a countdown completes `done`. Taking the vector by reference
// works because it is read only before the first suspension, while the caller is still inside the
// call.
SharedTask<int> WaitAllShared(const std::vector<SharedTask<int>>& tasks)
{
    auto latch = std::make_shared<SharedLatch>();
    // Set in full before any countdown starts: an already completed task counts down inside the
    // loop, and counting up as we go could reach zero too early.
    latch->count = static_cast<int>(tasks.size());
    for (const SharedTask<int>& task : tasks)
    {
        // The returned task can be dropped, as the coroutine's frame owns itself and reports
        // through the latch.
        static_cast<void>(CountDownShared(task, latch));
    }
    co_return co_await latch->done;
}

void BM_WaitAll_SharedPtrCoroutine(benchmark::State& state)
{
    std::vector<SharedTask<int>> tasks;
    // Reserved before the meter starts, and `clear` keeps the capacity, so the vector's own buffer
    // stays out of the allocation count.
    tasks.reserve(WaitAllCount);
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        tasks.clear();
        for (int i = 0; i < WaitAllCount; ++i)
        {
            tasks.push_back(MakeSharedSource<int>());
        }
        const SharedTask<int> all = WaitAllShared(tasks);
        for (const SharedTask<int>& task : tasks)
        {
            // The first 99 completions only lower the count. The hundredth brings it to 0,
            // completes the latch and resumes `WaitAllShared`, all within this call, so `all` is
            // ready after the loop.
            task.State()->Complete(1);
        }
        benchmark::DoNotOptimize(all.await_resume());
    }
}
BENCHMARK(BM_WaitAll_SharedPtrCoroutine);

void BM_WaitAll_Pooled(benchmark::State& state)
{
    std::vector<VyrTask> tasks;
    tasks.reserve(WaitAllCount);
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        tasks.clear();
        for (int i = 0; i < WaitAllCount; ++i)
        {
            tasks.push_back(VyrTask::Create(true));
        }
        // Has to be called while the tasks are still pending, so that the loop below exercises the
        // completion path.
        const VyrTask all = VyrTaskHelper::WaitAll(tasks);
        for (const VyrTask& task : tasks)
        {
            task.SetResult();
        }
        all.GetResult();
    }
}
BENCHMARK(BM_WaitAll_Pooled);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // `Initialize` strips the flags it knows; anything left over, such as a mistyped filter, ends
    // the run before time is spent on it.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    using Vyr::Bench::AtMost;
    // The names must match the registered benchmarks. Here the pooled variant comes first, so
    // lower is better: 30 ns against 75 ns gives 0.4, within `AtMost(0.5)`.
    Vyr::Bench::RatioReporter reporter({
        {"BM_Await_Pooled / BM_Await_SharedPtrCoroutine", "BM_Await_Pooled", "BM_Await_SharedPtrCoroutine",
         AtMost(0.5)},
        {"BM_Chain_Pooled / BM_Chain_PlainCalls (the floor)", "BM_Chain_Pooled", "BM_Chain_PlainCalls"},
        {"BM_Chain_Pooled / BM_Chain_StdFunction", "BM_Chain_Pooled", "BM_Chain_StdFunction"},
        {"BM_Chain_Pooled / BM_Chain_SharedPtrCoroutine", "BM_Chain_Pooled", "BM_Chain_SharedPtrCoroutine",
         AtMost(0.35)},
        {"BM_WaitAll_Pooled / BM_WaitAll_SharedPtrCoroutine", "BM_WaitAll_Pooled",
         "BM_WaitAll_SharedPtrCoroutine"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The summaries need the measurements the reporter gathers during the run, so they are printed
    // after it.
    reporter.PrintRatios("time of the first over the second; below 1 means the first is faster");
    reporter.PrintCounter("allocs/op", "heap allocations per operation; the goal is 0 for every pooled one");
    benchmark::Shutdown();
    return 0;
}
