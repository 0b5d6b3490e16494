#pragma once

#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

class Entity;

/// Runs, awaited, when an entity of its type is created asynchronously with exactly these
/// argument types. Coroutines take their arguments by value.
template <typename... A>
class IAwakeAsyncSystem : public ISystemType
{
    static_assert(sizeof...(A) <= 4, "awake takes at most four arguments");

public:
    virtual VyrTask RunAsync(Entity* o, A... a) = 0;
};

/// The base game code derives its asynchronous awake systems of entity type T from; mark the
/// class with ObjectSystemAttribute.
template <typename T, typename... A>
class AwakeAsyncSystem : public Object, public IAwakeAsyncSystem<A...>
{
public:
    /// Carries the outcome of `AwakeAsync` (a throw at once included) into its own task.
    VyrTask RunAsync(Entity* o, A... a) final { co_await AwakeAsync(static_cast<T*>(o), std::move(a)...); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(IAwakeAsyncSystem<A...>); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final { return InstanceQueueIndex::None; }

protected:
    virtual VyrTask AwakeAsync(T* self, A... a) = 0;
};

}  // namespace Vyr
