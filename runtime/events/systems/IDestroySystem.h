#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs when an entity that implements IDestroy is disposed, after its children and components.
class IDestroySystem : public ISystemType
{
public:
    virtual void Run(Entity* o) = 0;
};

/// The base game code derives its destroy systems of entity type T from; mark the class with
/// ObjectSystemAttribute.
template <typename T>
class DestroySystem : public Object, public IDestroySystem
{
public:
    void Run(Entity* o) final { Destroy(static_cast<T*>(o)); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(IDestroySystem); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final { return InstanceQueueIndex::None; }

protected:
    virtual void Destroy(T* self) = 0;
};

}  // namespace Vyr
