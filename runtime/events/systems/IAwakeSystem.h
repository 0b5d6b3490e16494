#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs when an entity of its type is created with exactly these argument types
/// (`IAwakeSystem<>` for none, up to four).
template <typename... A>
class IAwakeSystem : public ISystemType
{
    static_assert(sizeof...(A) <= 4, "awake takes at most four arguments");

public:
    virtual void Run(Entity* o, A... a) = 0;
};

/// The base game code derives its awake systems of entity type T from; mark the class with
/// ObjectSystemAttribute.
template <typename T, typename... A>
class AwakeSystem : public Object, public IAwakeSystem<A...>
{
public:
    void Run(Entity* o, A... a) final { Awake(static_cast<T*>(o), a...); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(IAwakeSystem<A...>); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final { return InstanceQueueIndex::None; }

protected:
    virtual void Awake(T* self, A... a) = 0;
};

}  // namespace Vyr
