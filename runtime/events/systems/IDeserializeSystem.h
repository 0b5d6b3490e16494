#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs once when a restored entity first joins a tree, after its own children and components.
class IDeserializeSystem : public ISystemType
{
public:
    virtual void Run(Entity* o) = 0;
};

/// The base game code derives its deserialize systems of entity type T from; mark the class with
/// ObjectSystemAttribute.
template <typename T>
class DeserializeSystem : public Object, public IDeserializeSystem
{
public:
    void Run(Entity* o) final { Deserialize(static_cast<T*>(o)); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(IDeserializeSystem); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final { return InstanceQueueIndex::None; }

protected:
    virtual void Deserialize(T* self) = 0;
};

}  // namespace Vyr
