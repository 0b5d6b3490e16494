#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs on the owner when a component is added to an owner that implements IAddComponent.
class IAddComponentSystem : public ISystemType
{
public:
    virtual void Run(Entity* o, Entity* component) = 0;
};

/// The base of the systems of owner type T; mark the class with ObjectSystemAttribute.
template <typename T>
class AddComponentSystem : public Object, public IAddComponentSystem
{
public:
    void Run(Entity* o, Entity* component) final { AddComponent(static_cast<T*>(o), component); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(IAddComponentSystem); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final { return InstanceQueueIndex::None; }

protected:
    virtual void AddComponent(T* self, Entity* component) = 0;
};

}  // namespace Vyr
