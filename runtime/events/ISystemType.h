#pragma once

#include <typeindex>

#include "runtime/events/InstanceQueueIndex.h"

namespace Vyr
{

/// What every system class tells the event system about itself. Systems are stateless: one
/// instance of each class serves every entity of its type.
class ISystemType
{
public:
    ISystemType() = default;
    ISystemType(const ISystemType&) = default;
    ISystemType& operator=(const ISystemType&) = default;
    ISystemType(ISystemType&&) = default;
    ISystemType& operator=(ISystemType&&) = default;
    virtual ~ISystemType() = default;

    /// The entity type the system serves.
    [[nodiscard]] virtual std::type_index Type() const = 0;
    /// The system interface it implements (`IUpdateSystem`, `IAwakeSystem<int>`, ...).
    [[nodiscard]] virtual std::type_index SystemType() const = 0;
    /// The frame queue that entities of `Type()` join because of this system, or `None`.
    [[nodiscard]] virtual InstanceQueueIndex GetInstanceQueueIndex() const = 0;
};

}  // namespace Vyr
