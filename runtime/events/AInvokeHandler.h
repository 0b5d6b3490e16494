#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/IInvoke.h"

namespace Vyr
{

/// The base of a synchronous invoke handler for argument type A, returning T (`void` for none).
/// Registered with `InvokeAttribute(key)`; the event system's `Invoke` calls `Handle`.
template <typename A, typename T = void>
class AInvokeHandler : public Object, public IInvoke
{
public:
    [[nodiscard]] std::type_index Type() const final { return typeid(A); }

    virtual T Handle(A a) = 0;
};

}  // namespace Vyr
