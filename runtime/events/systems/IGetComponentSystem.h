#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs on the owner when one of its components is looked up and the owner implements IGetComponent.
class IGetComponentSystem : public ISystemType
{
public:
    virtual void Run(Entity* o, Entity* component) = 0;
};

/// The base of the systems of owner type T; mark the class with ObjectSystemAttribute.
template <typename T>
class GetComponentSystem : public Object, public IGetComponentSystem
{
public:
    void Run(Entity* o, Entity* component) final { GetComponent(static_cast<T*>(o), component); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(IGetComponentSystem); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final { return InstanceQueueIndex::None; }

protected:
    virtual void GetComponent(T* self, Entity* component) = 0;
};

}  // namespace Vyr
