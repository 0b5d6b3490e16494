#pragma once

// tasks/VyrTaskT.h includes this header once `VyrTaskT` is complete: include that one.

#include <utility>

#include "tasks/detail/TaskPromise.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrTaskT<T>`: `co_return value` completes the
/// method's pooled task with the value, an escaping exception faults it (a value whose move
/// throws included).
template <typename T>
class VyrAsyncTaskMethodBuilderT : public Detail::TaskPromise<VyrTaskT<T>, VyrAsyncTaskMethodBuilderT<T>>
{
public:
    void return_value(T result)
    {
        this->Core().StoreValue(std::move(result));
        this->Complete(AwaiterStatus::Succeeded);
    }
};

}  // namespace Vyr
