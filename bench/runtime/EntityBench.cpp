// The entity tree's hot paths against what a hand-written program would do instead.
//
// Creating an entity with two components and disposing it, unpooled and pooled, against `new` of
// an object holding its components in an unordered_map. Draining the update queue of 100 000
// entities with one update system, against a loop of virtual calls over a vector. Publishing an
// event to ten handlers, against calling ten std::function objects. Invoking a handler, against
// one std::function call.

#include <benchmark/benchmark.h>

#include <array>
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

template <int N>
class TickHandler : public AEvent<Tick>
{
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

void BM_UpdateLoop_100k_VirtualCalls(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainUpdatable>> walkers;
    walkers.reserve(DrainEntities);
    for (int i = 0; i < DrainEntities; ++i)
    {
        walkers.push_back(std::make_unique<PlainWalker>());
    }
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
BENCHMARK(BM_UpdateLoop_100k_VirtualCalls)->Unit(benchmark::kMicrosecond);

void BM_Publish_10Handlers(benchmark::State& state)
{
    const World world;
    Scene* scene = &World::Top();
    EventSystem& events = *EventSystem::Instance();
    int value = 0;
    for (auto _ : state)
    {
        events.Publish(scene, Tick{++value});
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Publish_10Handlers);

void BM_Call_10StdFunctions(benchmark::State& state)
{
    std::vector<std::function<void(Tick)>> handlers;
    for (int n = 0; n < 10; ++n)
    {
        handlers.emplace_back([n](Tick a) { sink += a.Value + n; });
    }
    int value = 0;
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
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(handler(Query{++value}));
    }
}
BENCHMARK(BM_Call_StdFunction);

// Keeps each benchmark's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (!run.error_occurred && run.iterations > 0)
            {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const
    {
        std::cout << "\nratios (baseline time / our time; above 1 means we are faster):\n";
        Ratio("create+dispose unpooled vs new with a component map", "BM_CreateDispose_NewWithComponentMap",
              "BM_CreateDispose_Unpooled");
        Ratio("create+dispose pooled vs new with a component map", "BM_CreateDispose_NewWithComponentMap",
              "BM_CreateDispose_Pooled");
        Ratio("update drain of 100k vs a loop of virtual calls", "BM_UpdateLoop_100k_VirtualCalls",
              "BM_UpdateDrain_100k");
        Ratio("Publish to 10 handlers vs 10 std::function calls", "BM_Call_10StdFunctions",
              "BM_Publish_10Handlers");
        Ratio("Invoke vs a std::function call", "BM_Call_StdFunction", "BM_Invoke");
    }

private:
    void Ratio(const char* label, const std::string& baseline, const std::string& ours) const
    {
        const auto b = times.find(baseline);
        const auto o = times.find(ours);
        if (b == times.end() || o == times.end() || o->second <= 0)
        {
            std::cout << "  " << label << ": not measured\n";
            return;
        }
        std::cout << "  " << label << ": " << b->second / o->second << "x\n";
    }

    std::map<std::string, double> times;
};

}  // namespace
}  // namespace Vyr

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Vyr::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
