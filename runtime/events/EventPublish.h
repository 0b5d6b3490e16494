#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "core/MainThread.h"
#include "core/containers/ListComponent.h"
#include "runtime/entities/SceneType.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystemClass.h"
#include "tasks/VyrTask.h"

// The event system's publishing of events to the handlers of their argument type.

namespace Vyr
{

template <typename A>
void EventSystem::Publish(Scene* scene, A a)
{
    ForEachMatchingHandler<A>(scene,
                              [scene, &a](AEvent<A>* handler) { handler->Handle(scene, a).Coroutine(); });
}

template <typename A>
VyrTask EventSystem::PublishAsync(Scene* scene, A a)
{
    auto started = ListComponent<VyrTask>::Create();
    ForEachMatchingHandler<A>(
        scene, [scene, &a, &started](AEvent<A>* handler) { started->push_back(handler->Handle(scene, a)); });
    // Handle never faults, so awaiting in order is waiting for all of them.
    for (VyrTask& task : *started)
    {
        co_await task;
    }
}

template <typename A, typename Start>
void EventSystem::ForEachMatchingHandler(Scene* scene, const Start& start) const
{
    MainThread::Check("EventSystem");
    if (scene == nullptr)
    {
        return;
    }
    const auto* events = EventsOf<A>();
    if (events == nullptr)
    {
        return;
    }
    const Vyr::SceneType sceneType = SceneTypeOf(scene);
    for (const EventInfo& info : *events)
    {
        if (info.SceneType != sceneType && info.SceneType != Vyr::SceneType::None)
        {
            continue;
        }
        if (auto* handler = CachedCast<AEvent<A>>(info.Event, info.castTo, info.cast))
        {
            start(handler);
        }
        else
        {
            LogEventError(info.Event);
        }
    }
}

// The handlers of one argument type, found once per set of tables (per template instance).
template <typename A>
const std::vector<EventInfo>* EventSystem::EventsOf() const
{
    static std::uint64_t cachedGeneration = 0;
    static const std::vector<EventInfo>* cached = nullptr;
    if (cachedGeneration != generation)
    {
        cached = EventsOf(typeid(A));
        cachedGeneration = generation;
    }
    return cached;
}

}  // namespace Vyr
