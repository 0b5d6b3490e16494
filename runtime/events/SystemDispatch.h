#pragma once

#include <exception>
#include <typeinfo>
#include <vector>

#include "core/containers/ListComponent.h"
#include "runtime/events/EventSystemClass.h"
#include "runtime/events/ISystemType.h"
#include "runtime/events/systems/IAwakeAsyncSystem.h"
#include "runtime/events/systems/IAwakeSystem.h"
#include "tasks/VyrTask.h"

// The event system's calls into systems: awake by argument types, and the guarded runs the
// tree's calls and the frame drains share.

namespace Vyr
{

template <typename... P>
void EventSystem::Awake(Entity* entity, const P&... args)
{
    using System = IAwakeSystem<P...>;
    // Most entity types have no awake system; their call stops at the look-up, before the loop
    // needs registers saved.
    if (const auto* systems = SystemsOf(entity, TypeKeyOf<System>()))
    {
        RunEach<System>(*systems, entity, args...);
    }
}

template <typename... P>
VyrTask EventSystem::AwakeAsync(Entity* entity, P... args)
{
    using System = IAwakeAsyncSystem<P...>;
    const auto* systems = SystemsOf(entity, TypeKeyOf<System>());
    if (systems == nullptr)
    {
        co_return;
    }
    std::exception_ptr first;
    auto started = ListComponent<VyrTask>::Create();
    for (ISystemType* system : *systems)
    {
        auto* awake = dynamic_cast<System*>(system);
        if (awake == nullptr)
        {
            continue;
        }
        try
        {
            started->push_back(awake->RunAsync(entity, args...));
        }
        catch (...)
        {
            KeepFirst(first, std::current_exception());
        }
    }
    for (VyrTask& task : *started)
    {
        try
        {
            co_await task;
        }
        catch (...)
        {
            KeepFirst(first, std::current_exception());
        }
    }
    if (first)
    {
        std::rethrow_exception(first);
    }
}

template <typename System, typename... Args>
void EventSystem::RunEach(const std::vector<ISystemType*>& systems, const Args&... args)
{
    for (ISystemType* system : systems)
    {
        if (auto* typed = dynamic_cast<System*>(system))
        {
            RunGuarded(typed, args...);
        }
    }
}

template <typename System, typename... Args>
void EventSystem::RunEach(const std::vector<System*>& systems, const Args&... args)
{
    // Most types have one system of a kind: calling it outright keeps nothing of the list alive
    // across the call.
    if (systems.size() == 1)
    {
        RunGuarded(systems.front(), args...);
        return;
    }
    for (System* system : systems)
    {
        RunGuarded(system, args...);
    }
}

template <typename System, typename... Args>
void EventSystem::RunGuarded(System* system, const Args&... args)
{
    try
    {
        system->Run(args...);
    }
    catch (...)
    {
        LogSystemError(std::current_exception());
    }
}

template <typename System, typename... Args>
void EventSystem::RunFixed(Entity* entity, const Args&... args) const
{
    if (const OneTypeSystems* one = TypeSystemsOf(entity))
    {
        RunEach(one->Of<System>(), entity, args...);
    }
}

}  // namespace Vyr
