#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/Object.h"
#include "runtime/events/IInvoke.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// The task an asynchronous handler returns: `VyrTask` without a result, `VyrTaskT<T>` with one.
template <typename T>
using InvokeTaskOf =
    std::conditional_t<std::is_void_v<T>, VyrTask, VyrTaskT<std::conditional_t<std::is_void_v<T>, int, T>>>;

/// The base of an asynchronous invoke handler for argument type A, completing with T (`void` for
/// none). Registered with `InvokeAsyncAttribute(key)`; the event system's `InvokeAsync` awaits
/// `Handle`. Being a coroutine, `Handle` takes its argument by value.
template <typename A, typename T = void>
class AInvokeAsyncHandler : public Object, public IInvoke
{
public:
    [[nodiscard]] std::type_index Type() const final { return typeid(A); }

    virtual InvokeTaskOf<T> Handle(A a) = 0;
};

}  // namespace Vyr
