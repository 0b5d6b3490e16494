#include "runtime/frame/Game.h"

#include <algorithm>
#include <boost/core/demangle.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"

namespace Vyr
{

namespace
{

// One update queue. A vector walked by index keeps the pass order of a FIFO that re-queues each
// live singleton at the back, without moving anything in the common case.
template <typename Step>
struct UpdateQueue
{
    struct Entry
    {
        ISingleton* Singleton;
        Step* Callback;
    };
    std::vector<Entry> Entries;
};

struct Registry
{
    std::unordered_map<std::type_index, ISingleton*> SingletonTypes;
    std::vector<std::unique_ptr<ISingleton>> Singletons;
    UpdateQueue<ISingletonUpdate> Updates;
    UpdateQueue<ISingletonLateUpdate> LateUpdates;
    std::deque<VyrTask> FrameFinishTask;
    // Singletons closed while a pass still runs on the stack: freed when the pass has unwound.
    std::vector<std::unique_ptr<ISingleton>> Retired;
    int PassDepth = 0;
    std::uint64_t Generation = 0;
};

Registry& State()
{
    static Registry registry;
    return registry;
}

std::string SimpleName(const std::type_info& type)
{
    const std::string qualified = boost::core::demangle(type.name());
    const std::string head = qualified.substr(0, qualified.find('<'));
    const auto scope = head.rfind("::");
    return scope == std::string::npos ? qualified : qualified.substr(scope + 2);
}

void RunPass(UpdateQueue<ISingletonUpdate>::Entry& entry)
{
    entry.Callback->Update();
}
void RunPass(UpdateQueue<ISingletonLateUpdate>::Entry& entry)
{
    entry.Callback->LateUpdate();
}

template <typename Step>
void Pass(UpdateQueue<Step>& queue)
{
    Registry& registry = State();
    const std::uint64_t generation = registry.Generation;
    const std::size_t count = queue.Entries.size();
    bool anyDisposed = false;
    ++registry.PassDepth;
    for (std::size_t i = 0; i < count && registry.Generation == generation; ++i)
    {
        // Copied: a singleton registered by this update may grow the vector under us.
        auto entry = queue.Entries[i];
        if (entry.Singleton->IsDisposed())
        {
            anyDisposed = true;
            continue;
        }
        try
        {
            RunPass(entry);
        }
        catch (...)
        {
            Log::Error(std::current_exception());
        }
    }
    --registry.PassDepth;
    if (anyDisposed && registry.Generation == generation)
    {
        std::erase_if(queue.Entries, [](const auto& entry) { return entry.Singleton->IsDisposed(); });
    }
    if (registry.PassDepth == 0)
    {
        registry.Retired.clear();
    }
}

}  // namespace

void Game::AddSingleton(std::unique_ptr<ISingleton> singleton)
{
    if (singleton == nullptr)
    {
        throw ArgumentNullException("singleton");
    }
    Registry& registry = State();
    ISingleton& added = *singleton;
    const std::type_info& concrete = typeid(added);
    const std::type_index type(concrete);
    if (registry.SingletonTypes.contains(type))
    {
        throw Exception("already exist singleton: " + SimpleName(concrete));
    }

    registry.SingletonTypes.emplace(type, &added);
    registry.Singletons.push_back(std::move(singleton));
    // By identity, not from the back: a failing awake step may have registered singletons of
    // its own after this one, and those stay.
    const auto forget = [&registry, type, &added]
    {
        registry.SingletonTypes.erase(type);
        std::erase_if(registry.Singletons, [&added](const auto& owned) { return owned.get() == &added; });
    };

    try
    {
        added.Register();
    }
    catch (...)
    {
        forget();
        throw;
    }
    if (auto* awake = dynamic_cast<ISingletonAwake*>(&added))
    {
        try
        {
            awake->Awake();
        }
        catch (...)
        {
            // Registered but not awake: give up the instance slot and what Awake took, so that
            // nothing points at the object freed below and the type can be added again.
            try
            {
                added.Destroy();
            }
            catch (...)
            {
                Log::Error(std::current_exception());
            }
            forget();
            throw;
        }
    }
    if (auto* update = dynamic_cast<ISingletonUpdate*>(&added))
    {
        registry.Updates.Entries.push_back({&added, update});
    }
    if (auto* lateUpdate = dynamic_cast<ISingletonLateUpdate*>(&added))
    {
        registry.LateUpdates.Entries.push_back({&added, lateUpdate});
    }
}

void Game::Update()
{
    Pass(State().Updates);
}

void Game::LateUpdate()
{
    Pass(State().LateUpdates);
}

void Game::FrameFinishUpdate()
{
    std::deque<VyrTask>& waiting = State().FrameFinishTask;
    // Only the waits queued before this drain: one that queues another wait on every resumption
    // would otherwise keep the frame from ever ending.
    for (std::size_t due = waiting.size(); due > 0 && !waiting.empty(); --due)
    {
        const VyrTask task = std::move(waiting.front());
        waiting.pop_front();
        task.SetResult();
    }
}

VyrTask Game::WaitFrameFinish()
{
    VyrTask task = VyrTask::Create(true);
    State().FrameFinishTask.push_back(task);
    return task;
}

void Game::Close()
{
    Registry& registry = State();
    ++registry.Generation;
    registry.Updates.Entries.clear();
    registry.LateUpdates.Entries.clear();
    while (!registry.Singletons.empty())
    {
        std::unique_ptr<ISingleton> singleton = std::move(registry.Singletons.back());
        registry.Singletons.pop_back();
        try
        {
            singleton->Destroy();
        }
        catch (...)
        {
            Log::Error(std::current_exception());
        }
        if (registry.PassDepth > 0)
        {
            registry.Retired.push_back(std::move(singleton));
        }
    }
    registry.SingletonTypes.clear();
    // Nothing will complete these any more: the coroutines waiting on them are destroyed.
    std::deque<VyrTask> abandoned;
    abandoned.swap(registry.FrameFinishTask);
    for (const VyrTask& task : abandoned)
    {
        task.Abandon();
    }
    // A game started afterwards may run on another thread.
    MainThread::Unbind();
}

}  // namespace Vyr
