// The frame loop's fixed cost per frame, and the cost of handing work back to the main thread.
//
// Game.Update with the twelve framework singletons registered and nothing to do, against the
// floor of calling the same update steps straight from a vector. Posting from four worker threads
// to the main-thread context while the main thread drains it, against a mutex-and-deque queue
// doing the same.

#include <benchmark/benchmark.h>

#include <barrier>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/RatioReporter.h"
#include "core/ObjectPool.h"
#include "core/Options.h"
#include "core/logging/Logger.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/threading/ThreadSynchronizationContext.h"
#include "runtime/time/TimeInfo.h"

namespace Vyr
{

// Stand-ins with the steps of the framework singletons that live in other folders (event system,
// timers, coroutine locks, the launcher's three), each with nothing to do.
class EventSystemStandIn final : public Singleton<EventSystemStandIn>,
                                 public ISingletonUpdate,
                                 public ISingletonLateUpdate
{
public:
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override { benchmark::ClobberMemory(); }
};
class TimerStandIn final : public Singleton<TimerStandIn>, public ISingletonUpdate
{
public:
    void Update() override { benchmark::ClobberMemory(); }
};
class LockStandIn final : public Singleton<LockStandIn>, public ISingletonUpdate
{
public:
    void Update() override { benchmark::ClobberMemory(); }
};
class PackageStandIn final : public Singleton<PackageStandIn>
{
};
class PackageLanStandIn final : public Singleton<PackageLanStandIn>
{
};
class RemoteVersionStandIn final : public Singleton<RemoteVersionStandIn>
{
};

namespace
{

void RegisterFrameworkSingletons()
{
    Game::AddSingleton<MainThreadSynchronizationContext>();
    Game::AddSingleton<Options>();
    Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<Logger>();
    Game::AddSingleton<ObjectPool>();
    Game::AddSingleton<IdGenerater>();
    Game::AddSingleton<EventSystemStandIn>();
    Game::AddSingleton<TimerStandIn>();
    Game::AddSingleton<LockStandIn>();
    Game::AddSingleton<PackageStandIn>();
    Game::AddSingleton<PackageLanStandIn>();
    Game::AddSingleton<RemoteVersionStandIn>();
}

void BM_GameUpdate(benchmark::State& state)
{
    RegisterFrameworkSingletons();
    for (auto _ : state)
    {
        Game::Update();
        Game::LateUpdate();
        Game::FrameFinishUpdate();
    }
    Game::Close();
}
BENCHMARK(BM_GameUpdate);

// The floor: the same update steps called straight from vectors, no queues, no checks.
void BM_DirectUpdateCalls(benchmark::State& state)
{
    RegisterFrameworkSingletons();
    std::vector<ISingletonUpdate*> updates{MainThreadSynchronizationContext::Instance(), TimeInfo::Instance(),
                                           EventSystemStandIn::Instance(), TimerStandIn::Instance(),
                                           LockStandIn::Instance()};
    std::vector<ISingletonLateUpdate*> lateUpdates{EventSystemStandIn::Instance()};
    for (auto _ : state)
    {
        for (ISingletonUpdate* update : updates)
        {
            update->Update();
        }
        for (ISingletonLateUpdate* lateUpdate : lateUpdates)
        {
            lateUpdate->LateUpdate();
        }
    }
    Game::Close();
}
BENCHMARK(BM_DirectUpdateCalls);

constexpr int Posters = 4;
constexpr int PostsPerPoster = 4096;

// The baseline queue: a mutex around a deque of callbacks.
class MutexDequeQueue
{
public:
    void Post(std::function<void()> action)
    {
        const std::lock_guard lock(mutex);
        queue.push_back(std::move(action));
    }
    void Update()
    {
        while (true)
        {
            std::function<void()> action;
            {
                const std::lock_guard lock(mutex);
                if (queue.empty())
                {
                    return;
                }
                action = std::move(queue.front());
                queue.pop_front();
            }
            action();
        }
    }

private:
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
};

// Four posters, held between iterations at a barrier, each post a batch while the benchmark's
// thread drains until it has run all of them.
template <typename Queue>
void PostFromWorkers(benchmark::State& state)
{
    Queue queue;
    std::int64_t ran = 0;
    std::barrier start(Posters + 1);
    bool stopping = false;
    std::vector<std::jthread> workers;
    workers.reserve(Posters);
    for (int w = 0; w < Posters; ++w)
    {
        workers.emplace_back(
            [&]
            {
                while (true)
                {
                    start.arrive_and_wait();
                    if (stopping)
                    {
                        return;
                    }
                    for (int i = 0; i < PostsPerPoster; ++i)
                    {
                        queue.Post([&ran] { ++ran; });
                    }
                }
            });
    }
    for (auto _ : state)
    {
        const std::int64_t target = ran + std::int64_t{Posters} * PostsPerPoster;
        start.arrive_and_wait();
        while (ran < target)
        {
            queue.Update();
        }
    }
    stopping = true;
    start.arrive_and_wait();
    workers.clear();
    state.SetItemsProcessed(state.iterations() * Posters * PostsPerPoster);
}

void BM_PostFromWorkers_ThreadSynchronizationContext(benchmark::State& state)
{
    PostFromWorkers<ThreadSynchronizationContext>(state);
}
void BM_PostFromWorkers_MutexDeque(benchmark::State& state)
{
    PostFromWorkers<MutexDequeQueue>(state);
}
BENCHMARK(BM_PostFromWorkers_ThreadSynchronizationContext)->UseRealTime();
BENCHMARK(BM_PostFromWorkers_MutexDeque)->UseRealTime();

}  // namespace
}  // namespace Vyr

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Vyr::Bench::RatioReporter reporter({
        {"Game frame vs direct update calls (the floor)", "BM_DirectUpdateCalls", "BM_GameUpdate"},
        {"posting from 4 threads vs mutex and deque", "BM_PostFromWorkers_MutexDeque/real_time",
         "BM_PostFromWorkers_ThreadSynchronizationContext/real_time"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("baseline time / our time; above 1 means we are faster");
    benchmark::Shutdown();
    return 0;
}
