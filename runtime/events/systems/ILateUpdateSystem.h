#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs once per frame for every living entity of its type, from the late-frame drain.
class ILateUpdateSystem : public ISystemType
{
public:
    virtual void Run(Entity* o) = 0;
};

/// The base game code derives its late-update systems of entity type T from; mark the class with
/// ObjectSystemAttribute.
template <typename T>
class LateUpdateSystem : public Object, public ILateUpdateSystem
{
public:
    void Run(Entity* o) final { LateUpdate(static_cast<T*>(o)); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(ILateUpdateSystem); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final
    {
        return InstanceQueueIndex::LateUpdate;
    }

protected:
    virtual void LateUpdate(T* self) = 0;
};

}  // namespace Vyr
