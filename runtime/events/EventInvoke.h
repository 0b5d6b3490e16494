#pragma once

#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "core/MainThread.h"
#include "core/reflection/TypeName.h"
#include "runtime/events/AInvokeAsyncHandler.h"
#include "runtime/events/AInvokeHandler.h"
#include "runtime/events/EventSystemClass.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

// The event system's calls of invoke handlers by argument type and key.

namespace Vyr
{

template <typename A>
void EventSystem::Invoke(std::int32_t type, A args)
{
    HandlerOf<AInvokeHandler<A>, A>(type)->Handle(std::move(args));
}

template <typename A, typename T>
T EventSystem::Invoke(std::int32_t type, A args)
{
    return HandlerOf<AInvokeHandler<A, T>, A>(type)->Handle(std::move(args));
}

template <typename A>
void EventSystem::Invoke(A args)
{
    Invoke<A>(0, std::move(args));
}

template <typename A, typename T>
T EventSystem::Invoke(A args)
{
    return Invoke<A, T>(0, std::move(args));
}

template <typename A>
VyrTask EventSystem::InvokeAsync(std::int32_t type, A args)
{
    co_await HandlerOf<AInvokeAsyncHandler<A>, A>(type)->Handle(std::move(args));
}

template <typename A, typename T>
VyrTaskT<T> EventSystem::InvokeAsync(std::int32_t type, A args)
{
    co_return co_await HandlerOf<AInvokeAsyncHandler<A, T>, A>(type)->Handle(std::move(args));
}

template <typename A>
VyrTask EventSystem::InvokeAsync(A args)
{
    return InvokeAsync<A>(0, std::move(args));
}

template <typename A, typename T>
VyrTaskT<T> EventSystem::InvokeAsync(A args)
{
    return InvokeAsync<A, T>(0, std::move(args));
}

template <typename Handler, typename A>
Handler* EventSystem::HandlerOf(std::int32_t key) const
{
    MainThread::Check("EventSystem");
    // The handler last found for this argument and handler type, for the tables in force: calls
    // mostly repeat one key (a timer's invoke type, say), and then skip the table. Main thread
    // only, like every call here.
    static std::uint64_t lastGeneration = 0;
    static std::int32_t lastKey = 0;
    static Handler* last = nullptr;
    if (lastGeneration == generation && lastKey == key)
    {
        return last;
    }
    Handler* found = FindHandler<Handler, A>(key);
    lastKey = key;
    last = found;
    lastGeneration = generation;
    return found;
}

template <typename Handler, typename A>
Handler* EventSystem::FindHandler(std::int32_t key) const
{
    constexpr std::string_view argumentName = SimpleTypeName<A>();
    const InvokeMap* byKey = InvokesOf<A>();
    if (byKey == nullptr)
    {
        ThrowNoInvokeTable(argumentName);
    }
    const auto found = byKey->find(key);
    if (found == byKey->end())
    {
        ThrowNoInvokeKey(argumentName, key);
    }
    auto* handler = CachedCast<Handler>(found->second.Handler, found->second.castTo, found->second.cast);
    if (handler == nullptr)
    {
        ThrowNotInvokeHandler(argumentName, key);
    }
    return handler;
}

// The handlers of one argument type, found once per set of tables (per template instance).
template <typename A>
const InvokeMap* EventSystem::InvokesOf() const
{
    static std::uint64_t cachedGeneration = 0;
    static const InvokeMap* cached = nullptr;
    if (cachedGeneration != generation)
    {
        cached = InvokesOf(typeid(A));
        cachedGeneration = generation;
    }
    return cached;
}

}  // namespace Vyr
