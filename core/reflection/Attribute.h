#pragma once

namespace Vyr
{

/// The root of every declaration attribute: a small immutable object attached to a registered
/// type. Attributes carry data only; code finds them through the type registry.
class Attribute
{
public:
    Attribute() = default;
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;
    Attribute(Attribute&&) = default;
    Attribute& operator=(Attribute&&) = default;
    virtual ~Attribute() = default;
};

}  // namespace Vyr
