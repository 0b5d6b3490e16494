#pragma once

#include <typeindex>

namespace Vyr
{

/// An invoke handler: called like a function for one argument type and key.
class IInvoke
{
public:
    IInvoke() = default;
    IInvoke(const IInvoke&) = default;
    IInvoke& operator=(const IInvoke&) = default;
    IInvoke(IInvoke&&) = default;
    IInvoke& operator=(IInvoke&&) = default;
    virtual ~IInvoke() = default;

    /// The argument type.
    [[nodiscard]] virtual std::type_index Type() const = 0;
};

}  // namespace Vyr
