#pragma once

// Replaces the program's global allocator with the counting one: include it from the one source
// file of a benchmark program, and from no library.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "tests/tasks/CountingAllocator.h"

namespace Vyr::Bench
{

/// Reports, as the counter "allocs/op", the global allocations a benchmark makes per iteration
/// while it lives, less those made while paused: pause it beside `state.PauseTiming()` so that an
/// iteration's untimed set-up does not count.
class AllocationMeter
{
public:
    explicit AllocationMeter(benchmark::State& state) : state_(state), start_(Testing::globalAllocations) {}
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;
    AllocationMeter(AllocationMeter&&) = delete;
    AllocationMeter& operator=(AllocationMeter&&) = delete;
    ~AllocationMeter()
    {
        state_.counters["allocs/op"] =
            benchmark::Counter(static_cast<double>(Testing::globalAllocations - start_ - paused_),
                               benchmark::Counter::kAvgIterations);
    }

    void Pause() noexcept { pausedAt_ = Testing::globalAllocations; }
    void Resume() noexcept { paused_ += Testing::globalAllocations - pausedAt_; }

private:
    benchmark::State& state_;
    std::size_t start_;
    std::size_t pausedAt_ = 0;
    std::size_t paused_ = 0;
};

}  // namespace Vyr::Bench
