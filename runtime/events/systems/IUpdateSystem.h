#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs once per frame for every living entity of its type, from the per-frame drain.
class IUpdateSystem : public ISystemType
{
public:
    virtual void Run(Entity* o) = 0;
};

/// The base game code derives its update systems of entity type T from; mark the class with
/// ObjectSystemAttribute.
template <typename T>
class UpdateSystem : public Object, public IUpdateSystem
{
public:
    void Run(Entity* o) final { Update(static_cast<T*>(o)); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(IUpdateSystem); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final
    {
        return InstanceQueueIndex::Update;
    }

protected:
    virtual void Update(T* self) = 0;
};

}  // namespace Vyr
