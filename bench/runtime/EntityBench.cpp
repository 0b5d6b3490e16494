// The entity tree's hot paths against what a hand-written program would do instead.
//
// Creating an entity with two components and disposing it, unpooled and pooled, against `new` of
// an object holding its components in an unordered_map. Draining the update queue of 100 000
// entities with one update system, against a loop of virtual calls over a vector (of small objects,
// and of objects of a walker's size, which shows what the memory costs). Publishing an
// event to ten handlers, against calling the ten handlers' Run directly (and against ten
// std::function objects). Invoking a handler, against one std::function call. Looking a component
// up by its type, against an unordered_map keyed by std::type_index. Every benchmark reports the
// allocations it makes per operation.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/AllocationMeter.h"
#include "bench/RatioReporter.h"
#include "core/ObjectPool.h"
#include "core/Options.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/AInvokeHandler.h"
#include "runtime/events/EventAttribute.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/events/ObjectSystemAttribute.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/time/TimeInfo.h"

namespace Vyr::EntityBench
{

// Kept where the optimiser cannot see through it.
int sink = 0;

class Unit : public Entity
{
public:
    int Ticks = 0;
};

class Health : public Entity
{
};

class Position : public Entity
{
};

class Walker : public Entity
{
public:
    int Ticks = 0;
};

class WalkerUpdate : public UpdateSystem<Walker>
{
protected:
    void Update(Walker* self) override { ++self->Ticks; }
};

struct Tick
{
    int Value = 0;
};

/// How the baseline reaches a handler's Run without the event system.
class DirectTick
{
public:
    DirectTick() = default;
    DirectTick(const DirectTick&) = delete;
    DirectTick& operator=(const DirectTick&) = delete;
    DirectTick(DirectTick&&) = delete;
    DirectTick& operator=(DirectTick&&) = delete;
    virtual ~DirectTick() = default;
    virtual VyrTask CallRun(Scene* scene, Tick a) = 0;
};

template <int N>
class TickHandler final : public AEvent<Tick>, public DirectTick
{
public:
    VyrTask CallRun(Scene* scene, Tick a) override { return Run(scene, a); }

protected:
    VyrTask Run(Scene* /*scene*/, Tick a) override
    {
        sink += a.Value + N;
        co_return;
    }
};

struct Query
{
    int Value = 0;
};

class QueryHandler : public AInvokeHandler<Query, int>
{
public:
    int Handle(Query a) override { return a.Value + 1; }
};

}  // namespace Vyr::EntityBench

VYR_DEFINE_ASSEMBLY("Vyr.EntityBench")

namespace Bench = Vyr::EntityBench;

VYR_REGISTER_TYPE(Bench::WalkerUpdate, "Vyr.EntityBench.WalkerUpdate")
{
    type.Attribute<Vyr::ObjectSystemAttribute>();
}
VYR_REGISTER_TYPE(Bench::QueryHandler, "Vyr.EntityBench.QueryHandler")
{
    type.Attribute<Vyr::InvokeAttribute>(1);
}
namespace
{

// The ten event handlers differ only in their number.
template <std::size_t... N>
auto RegisterTickHandlers(std::index_sequence<N...> /*numbers*/)
{
    return std::tuple<Vyr::TypeRegistrar<Bench::TickHandler<N>>...>{Vyr::TypeRegistrar<Bench::TickHandler<N>>(
        Vyr::ModuleAssembly(), "Vyr.EntityBench.TickHandler" + std::to_string(N),
        [](Vyr::TypeBuilder<Bench::TickHandler<N>>& type)
        { type.template Attribute<Vyr::EventAttribute>(Vyr::SceneType::None); })...};
}

const auto tickHandlers = RegisterTickHandlers(std::make_index_sequence<10>{});

}  // namespace

namespace Vyr
{
namespace
{

using namespace EntityBench;
using Bench::AllocationMeter;

/// The services the tree runs on, for the length of one benchmark.
class World
{
public:
    World()
    {
        Game::AddSingleton<Options>();
        Game::AddSingleton<TimeInfo>();
        Game::AddSingleton<ObjectPool>();
        Game::AddSingleton<IdGenerater>();
        Game::AddSingleton<EventSystem>().Add(AssemblyHelper::GetAssemblyTypes({&ModuleAssembly()}));
        Game::AddSingleton<Root>();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    World(World&&) = delete;
    World& operator=(World&&) = delete;
    ~World() { Game::Close(); }

    static Scene& Top() { return *Root::Instance()->Scene(); }
};

void CreateAndDispose(benchmark::State& state, bool isFromPool)
{
    const World world;
    Scene& top = World::Top();
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        Unit* unit = top.AddChild<Unit>(isFromPool);
        benchmark::DoNotOptimize(unit->AddComponent<Health>(isFromPool));
        benchmark::DoNotOptimize(unit->AddComponent<Position>(isFromPool));
        unit->Dispose();
        // What the next frame does: the entities disposed a frame earlier are freed, or go back to
        // the pool.
        Entity::ReleaseDisposed();
    }
}

void BM_CreateDispose_Unpooled(benchmark::State& state)
{
    CreateAndDispose(state, false);
}
BENCHMARK(BM_CreateDispose_Unpooled);

void BM_CreateDispose_Pooled(benchmark::State& state)
{
    CreateAndDispose(state, true);
}
BENCHMARK(BM_CreateDispose_Pooled);

/// The baseline object: its components by type in an unordered_map, owned.
struct PlainObject
{
    PlainObject() = default;
    PlainObject(const PlainObject&) = delete;
    PlainObject& operator=(const PlainObject&) = delete;
    PlainObject(PlainObject&&) = delete;
    PlainObject& operator=(PlainObject&&) = delete;
    virtual ~PlainObject() = default;
    std::int64_t Id = 0;
    std::unordered_map<std::type_index, std::unique_ptr<PlainObject>> Components;
};
struct PlainHealth : PlainObject
{
};
struct PlainPosition : PlainObject
{
};

void BM_CreateDispose_NewWithComponentMap(benchmark::State& state)
{
    std::unordered_map<std::int64_t, PlainObject*> children;
    std::int64_t nextId = 0;
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        auto unit = std::make_unique<PlainObject>();
        unit->Id = ++nextId;
        children.emplace(unit->Id, unit.get());
        unit->Components.emplace(typeid(PlainHealth), std::make_unique<PlainHealth>());
        unit->Components.emplace(typeid(PlainPosition), std::make_unique<PlainPosition>());
        benchmark::DoNotOptimize(unit->Components.size());
        children.erase(unit->Id);
    }
}
BENCHMARK(BM_CreateDispose_NewWithComponentMap);

constexpr int DrainEntities = 100'000;

void BM_UpdateDrain_100k(benchmark::State& state)
{
    const World world;
    Scene& top = World::Top();
    for (int i = 0; i < DrainEntities; ++i)
    {
        static_cast<void>(top.AddChild<Walker>());
    }
    EventSystem& events = *EventSystem::Instance();
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        events.Update();
    }
    state.SetItemsProcessed(state.iterations() * DrainEntities);
    state.counters["ns_per_entity"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * DrainEntities,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDrain_100k)->Unit(benchmark::kMicrosecond);

/// The baseline of the drain: one virtual call per object straight from a vector.
struct PlainUpdatable
{
    PlainUpdatable() = default;
    PlainUpdatable(const PlainUpdatable&) = delete;
    PlainUpdatable& operator=(const PlainUpdatable&) = delete;
    PlainUpdatable(PlainUpdatable&&) = delete;
    PlainUpdatable& operator=(PlainUpdatable&&) = delete;
    virtual ~PlainUpdatable() = default;
    virtual void Update() = 0;
};
struct PlainWalker final : PlainUpdatable
{
    void Update() override { ++Ticks; }
    int Ticks = 0;
};

// The drain's memory floor: the same loop over objects as large as a walker, so that the one field
// each update touches sits as far from the next one's as it does in the tree.
struct PlainWalkerOfEntitySize final : PlainUpdatable
{
    void Update() override { ++Ticks; }
    std::array<std::byte, sizeof(Walker) - sizeof(PlainWalker)> rest{};
    int Ticks = 0;
};

template <typename Updatable>
void UpdateLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainUpdatable>> walkers;
    walkers.reserve(DrainEntities);
    for (int i = 0; i < DrainEntities; ++i)
    {
        walkers.push_back(std::make_unique<Updatable>());
    }
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        for (const auto& walker : walkers)
        {
            walker->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * DrainEntities);
    state.counters["ns_per_entity"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * DrainEntities,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UpdateLoop_100k_VirtualCalls(benchmark::State& state)
{
    UpdateLoop<PlainWalker>(state);
}
BENCHMARK(BM_UpdateLoop_100k_VirtualCalls)->Unit(benchmark::kMicrosecond);

void BM_UpdateLoop_100k_VirtualCallsOnEntitySizedObjects(benchmark::State& state)
{
    UpdateLoop<PlainWalkerOfEntitySize>(state);
}
BENCHMARK(BM_UpdateLoop_100k_VirtualCallsOnEntitySizedObjects)->Unit(benchmark::kMicrosecond);

void BM_Publish_10Handlers(benchmark::State& state)
{
    const World world;
    Scene* scene = &World::Top();
    EventSystem& events = *EventSystem::Instance();
    int value = 0;
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        events.Publish(scene, Tick{++value});
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Publish_10Handlers);

// The floor of Publish: the same ten coroutine handlers, each started fire-and-forget by calling
// its Run through one virtual call, with no lookup, no filter and no guard.
template <std::size_t... N>
std::array<std::unique_ptr<DirectTick>, sizeof...(N)> MakeTickHandlers(std::index_sequence<N...> /*numbers*/)
{
    return {std::make_unique<TickHandler<N>>()...};
}

void BM_Call_10HandlersRunDirectly(benchmark::State& state)
{
    const World world;
    Scene* scene = &World::Top();
    const auto handlers = MakeTickHandlers(std::make_index_sequence<10>{});
    int value = 0;
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        const Tick tick{++value};
        for (const auto& handler : handlers)
        {
            handler->CallRun(scene, tick).Coroutine();
        }
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Call_10HandlersRunDirectly);

void BM_Call_10StdFunctions(benchmark::State& state)
{
    std::vector<std::function<void(Tick)>> handlers;
    handlers.reserve(10);
    for (int n = 0; n < 10; ++n)
    {
        handlers.emplace_back([n](Tick a) { sink += a.Value + n; });
    }
    int value = 0;
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        const Tick tick{++value};
        for (const auto& handler : handlers)
        {
            handler(tick);
        }
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Call_10StdFunctions);

void BM_Invoke(benchmark::State& state)
{
    const World world;
    EventSystem& events = *EventSystem::Instance();
    int value = 0;
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(events.Invoke<Query, int>(1, Query{++value}));
    }
}
BENCHMARK(BM_Invoke);

void BM_Call_StdFunction(benchmark::State& state)
{
    const std::function<int(Query)> handler = [](Query a) { return a.Value + 1; };
    int value = 0;
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(handler(Query{++value}));
    }
}
BENCHMARK(BM_Call_StdFunction);

void BM_GetComponent(benchmark::State& state)
{
    const World world;
    Unit* unit = World::Top().AddChild<Unit>();
    static_cast<void>(unit->AddComponent<Health>());
    static_cast<void>(unit->AddComponent<Position>());
    benchmark::DoNotOptimize(unit);
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(unit->GetComponent<Health>());
        benchmark::DoNotOptimize(unit->GetComponent<Position>());
    }
}
BENCHMARK(BM_GetComponent);

/// The baseline of the lookup: the components of an object in an unordered_map by type_index.
void BM_GetComponent_TypeIndexMap(benchmark::State& state)
{
    PlainObject unit;
    unit.Components.emplace(typeid(PlainHealth), std::make_unique<PlainHealth>());
    unit.Components.emplace(typeid(PlainPosition), std::make_unique<PlainPosition>());
    const auto get = [&unit](const std::type_info& type) -> PlainObject*
    {
        const auto found = unit.Components.find(type);
        return found == unit.Components.end() ? nullptr : found->second.get();
    };
    const AllocationMeter meter(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(get(typeid(PlainHealth)));
        benchmark::DoNotOptimize(get(typeid(PlainPosition)));
    }
}
BENCHMARK(BM_GetComponent_TypeIndexMap);

}  // namespace
}  // namespace Vyr

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    using Vyr::Bench::AtLeast;
    using Vyr::Bench::AtMost;
    Vyr::Bench::RatioReporter reporter({
        {"create+dispose unpooled: new with a component map / ours", "BM_CreateDispose_NewWithComponentMap",
         "BM_CreateDispose_Unpooled", AtLeast(1)},
        {"create+dispose pooled: new with a component map / ours", "BM_CreateDispose_NewWithComponentMap",
         "BM_CreateDispose_Pooled", AtLeast(1.5)},
        {"update drain of 100k: a loop of virtual calls / ours", "BM_UpdateLoop_100k_VirtualCalls",
         "BM_UpdateDrain_100k", AtLeast(0.35)},
        {"update drain of 100k: the same loop over objects of a walker's size (the memory floor) / ours",
         "BM_UpdateLoop_100k_VirtualCallsOnEntitySizedObjects", "BM_UpdateDrain_100k"},
        {"Publish to 10 handlers: ours / calling their Run directly (1.3 = dispatch adds 30%)",
         "BM_Publish_10Handlers", "BM_Call_10HandlersRunDirectly", AtMost(1.3)},
        {"Publish to 10 handlers: 10 std::function calls / ours", "BM_Call_10StdFunctions",
         "BM_Publish_10Handlers"},
        {"Invoke: a std::function call / ours", "BM_Call_StdFunction", "BM_Invoke", AtLeast(0.8)},
        {"GetComponent<T>: an unordered_map<type_index> lookup / ours", "BM_GetComponent_TypeIndexMap",
         "BM_GetComponent", AtLeast(2)},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("time of the first named / time of the second; each label says which is ours");
    reporter.PrintCounter("allocs/op", "heap allocations per operation");
    benchmark::Shutdown();
    return 0;
}
