// Timers and coroutine-lock hand-offs.
//
// With 100k timers pending: the update of a frame with nothing due (it must stay flat as the
// count grows), adding and removing one timer, and firing 1k due timers, each against a timer
// table on std::multimap (due time to id, with an id index for removal) doing the same work.
// Then coroutine-lock hand-offs per second, on one key and spread over 1k keys.

#include <benchmark/benchmark.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "bench/AllocationMeter.h"
#include "bench/RatioReporter.h"
#include "core/ObjectPool.h"
#include "core/reflection/Assembly.h"
#include "core/reflection/TypeMap.h"
#include "core/reflection/TypeRegistration.h"
#include "core/reflection/TypeRegistry.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/frame/Game.h"
#include "runtime/locks/CoroutineLockComponent.h"
#include "runtime/locks/CoroutineLockType.h"
#include "runtime/locks/WaitCoroutineLockTimer.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/ATimer.h"
#include "runtime/timers/TimerComponent.h"
#include "tasks/VyrVoid.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;
using Bench::AllocationMeter;

constexpr std::int32_t BenchTimerType = 10;
constexpr std::int64_t Far = 1'000'000'000;  // ms: pending timers never come due
constexpr int Fired = 1000;

std::int64_t handled = 0;

}  // namespace

/// The handler every benchmark timer calls.
class CountingTimer final : public ATimer<int>
{
protected:
    void Run(int /*t*/) override { ++handled; }
};

namespace
{

/// The frame loop with the services the timers and locks need, on a manual clock.
class Services
{
public:
    Services()
    {
        TypeMap handlers;
        handlers.Set(TypeOf<CountingTimer>());
        handlers.Set(TypeOf<WaitCoroutineLockTimer>());
        events.Add(handlers);
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    Services(Services&&) = delete;
    Services& operator=(Services&&) = delete;
    ~Services() { Game::Close(); }

    void NextFrame()
    {
        clock.Advance(1ms);
        time.Update();
    }

    ManualClock clock;
    ClockScope useClock{clock};
    TimeInfo& time = Game::AddSingleton<TimeInfo>();
    ObjectPool& pool = Game::AddSingleton<ObjectPool>();
    EventSystem& events = Game::AddSingleton<EventSystem>();
    TimerComponent& timers = Game::AddSingleton<TimerComponent>();
    CoroutineLockComponent& locks = Game::AddSingleton<CoroutineLockComponent>();
};

/// The baseline: the same timer table on std::multimap. Each node holds its timer record (id,
/// invoke type, argument); an id index finds a node for removal; due timers are taken out before
/// any runs, and each is handed to its handler through the event system, as the component does.
class MultimapTimers
{
public:
    explicit MultimapTimers(Services& /*services*/) {}

    std::int64_t Add(std::int64_t due, std::int32_t type, std::any args)
    {
        const std::int64_t id = ++lastId;
        byId.emplace(id, byDue.emplace(due, Record{id, type, std::move(args)}));
        return id;
    }

    bool Remove(std::int64_t id)
    {
        const auto found = byId.find(id);
        if (found == byId.end())
        {
            return false;
        }
        byDue.erase(found->second);
        byId.erase(found);
        return true;
    }

    void Update()
    {
        const std::int64_t now = TimeHelper::ClientFrameTime();
        if (byDue.empty() || now < byDue.begin()->first)
        {
            return;
        }
        const auto end = byDue.upper_bound(now);
        for (auto it = byDue.begin(); it != end; ++it)
        {
            due.push_back(it->second.Id);
        }
        for (const std::int64_t id : due)
        {
            const auto found = byId.find(id);
            if (found == byId.end())
            {
                continue;
            }
            Record record = std::move(found->second->second);
            byDue.erase(found->second);
            byId.erase(found);
            EventSystem::Instance()->Invoke<TimerCallback>(record.Type,
                                                           TimerCallback{std::move(record.Args)});
        }
        due.clear();
    }

private:
    struct Record
    {
        std::int64_t Id;
        std::int32_t Type;
        std::any Args;
    };

    std::multimap<std::int64_t, Record> byDue;
    std::unordered_map<std::int64_t, std::multimap<std::int64_t, Record>::iterator> byId;
    std::vector<std::int64_t> due;
    std::int64_t lastId = 0;
};

/// The timer component behind the baseline's interface.
class ComponentTimers
{
public:
    explicit ComponentTimers(Services& services) : component(services.timers) {}

    std::int64_t Add(std::int64_t due, std::int32_t type, std::any args)
    {
        return component.NewOnceTimer(due, type, std::move(args));
    }
    bool Remove(std::int64_t id) { return component.Remove(id); }
    void Update() { component.Update(); }

private:
    TimerComponent& component;
};

constexpr std::int64_t Pending = 100'000;

// Pending timers, due so far ahead that they never come due, spread over a range so that the
// structures are not degenerate.
template <typename Timers>
void AddPending(Timers& timers, std::int64_t count)
{
    const std::int64_t now = TimeHelper::ClientFrameTime();
    for (std::int64_t i = 0; i < count; ++i)
    {
        timers.Add(now + Far + (i * 7919) % 100'000, BenchTimerType, {});
    }
}

template <typename Timers>
void BM_UpdateNoneDue(benchmark::State& state)
{
    Services services;
    Timers timers(services);
    AddPending(timers, state.range(0));
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        timers.Update();
    }
}
BENCHMARK_TEMPLATE(BM_UpdateNoneDue, ComponentTimers)->Arg(1000)->Arg(10'000)->Arg(Pending);
BENCHMARK_TEMPLATE(BM_UpdateNoneDue, MultimapTimers)->Arg(1000)->Arg(10'000)->Arg(Pending);

template <typename Timers>
void BM_AddRemove(benchmark::State& state)
{
    Services services;
    Timers timers(services);
    AddPending(timers, Pending);
    const std::int64_t now = TimeHelper::ClientFrameTime();
    std::int64_t i = 0;
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        const std::int64_t id = timers.Add(now + Far + (++i * 7919) % 100'000, BenchTimerType, {});
        benchmark::DoNotOptimize(timers.Remove(id));
    }
}
BENCHMARK_TEMPLATE(BM_AddRemove, ComponentTimers);
BENCHMARK_TEMPLATE(BM_AddRemove, MultimapTimers);

// Each iteration adds 1k timers due within the next 100 ms (untimed), moves the frame past them
// and times the update that fires them.
template <typename Timers>
void BM_Fire1kDue(benchmark::State& state)
{
    Services services;
    Timers timers(services);
    AddPending(timers, Pending);
    AllocationMeter meter(state);
    for (auto _ : state)
    {
        state.PauseTiming();
        meter.Pause();
        const std::int64_t frame = TimeHelper::ClientFrameTime();
        for (int i = 0; i < Fired; ++i)
        {
            timers.Add(frame + (i * 37) % 100, BenchTimerType, {});
        }
        services.clock.Advance(100ms);
        services.time.Update();
        meter.Resume();
        state.ResumeTiming();
        timers.Update();
    }
    state.SetItemsProcessed(state.iterations() * Fired);
}
BENCHMARK_TEMPLATE(BM_Fire1kDue, ComponentTimers);
BENCHMARK_TEMPLATE(BM_Fire1kDue, MultimapTimers);

// A waiter that releases the lock as soon as it has it, so one update runs the whole chain.
VyrVoid TakeAndRelease(CoroutineLockComponent* locks, std::int64_t key)
{
    const CoroutineLock lock = co_await locks->Wait(CoroutineLockType::Resources, key);
}

// Each iteration: `keys` held keys with `waiters` requests queued on each (with the default
// time-out), the holders release, and one update hands every key down its whole queue.
void LockHandOffs(benchmark::State& state, std::int64_t keys, std::int64_t waiters)
{
    Services services;
    std::vector<CoroutineLock> holders;
    holders.reserve(static_cast<std::size_t>(keys));
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        for (std::int64_t key = 0; key < keys; ++key)
        {
            holders.push_back(services.locks.Wait(CoroutineLockType::Resources, key).GetResult());
            for (std::int64_t w = 0; w < waiters; ++w)
            {
                TakeAndRelease(&services.locks, key).Coroutine();
            }
        }
        holders.clear();
        services.locks.Update();
    }
    state.SetItemsProcessed(state.iterations() * keys * waiters);
}

void BM_LockHandOffs_OneKey(benchmark::State& state)
{
    LockHandOffs(state, 1, 1000);
}
void BM_LockHandOffs_1kKeys(benchmark::State& state)
{
    LockHandOffs(state, 1000, 1);
}

BENCHMARK(BM_LockHandOffs_OneKey);
BENCHMARK(BM_LockHandOffs_1kKeys);

}  // namespace
}  // namespace Vyr

VYR_DEFINE_ASSEMBLY("Vyr.TimerBench")

VYR_REGISTER_TYPE(Vyr::CountingTimer, "Vyr.TimerBench.CountingTimer")
{
    type.Attribute<Vyr::InvokeAttribute>(Vyr::BenchTimerType);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Vyr::Bench::RatioReporter reporter({
        {"update, none due, 1k pending", "BM_UpdateNoneDue<MultimapTimers>/1000",
         "BM_UpdateNoneDue<ComponentTimers>/1000"},
        {"update, none due, 10k pending", "BM_UpdateNoneDue<MultimapTimers>/10000",
         "BM_UpdateNoneDue<ComponentTimers>/10000"},
        {"update, none due, 100k pending", "BM_UpdateNoneDue<MultimapTimers>/100000",
         "BM_UpdateNoneDue<ComponentTimers>/100000"},
        {"add and remove, 100k pending", "BM_AddRemove<MultimapTimers>", "BM_AddRemove<ComponentTimers>"},
        {"fire 1k due, 100k pending", "BM_Fire1kDue<MultimapTimers>", "BM_Fire1kDue<ComponentTimers>",
         Vyr::Bench::AtLeast(1)},
        {"flatness of the component's update, 100k / 1k pending (1 is flat; a time, not a speed-up)",
         "BM_UpdateNoneDue<ComponentTimers>/100000", "BM_UpdateNoneDue<ComponentTimers>/1000"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("multimap time / timer component time; above 1 means the component is faster");
    reporter.PrintCounter("allocs/op", "heap allocations per operation, untimed set-up left out");
    benchmark::Shutdown();
    return 0;
}
