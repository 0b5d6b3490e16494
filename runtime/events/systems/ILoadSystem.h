#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/ISystemType.h"

namespace Vyr
{

class Entity;

/// Runs for every living entity of its type each time the event system's Load drains its queue.
class ILoadSystem : public ISystemType
{
public:
    virtual void Run(Entity* o) = 0;
};

/// The base game code derives its load systems of entity type T from; mark the class with
/// ObjectSystemAttribute.
template <typename T>
class LoadSystem : public Object, public ILoadSystem
{
public:
    void Run(Entity* o) final { Load(static_cast<T*>(o)); }
    [[nodiscard]] std::type_index Type() const final { return typeid(T); }
    [[nodiscard]] std::type_index SystemType() const final { return typeid(ILoadSystem); }
    [[nodiscard]] InstanceQueueIndex GetInstanceQueueIndex() const final { return InstanceQueueIndex::Load; }

protected:
    virtual void Load(T* self) = 0;
};

}  // namespace Vyr
