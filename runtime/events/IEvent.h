#pragma once

#include <typeindex>

namespace Vyr
{

/// An event handler: it accepts published values of one argument type.
class IEvent
{
public:
    IEvent() = default;
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;
    IEvent(IEvent&&) = default;
    IEvent& operator=(IEvent&&) = default;
    virtual ~IEvent() = default;

    /// The event argument type.
    [[nodiscard]] virtual std::type_index Type() const = 0;
};

}  // namespace Vyr
