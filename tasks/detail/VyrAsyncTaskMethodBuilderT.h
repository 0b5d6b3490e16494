#pragma once

#include <utility>

#include "tasks/detail/TaskPromise.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrTaskT<T>`: `co_return value` completes the
/// method's pooled task with the value, an escaping exception faults it.
template <typename T>
class VyrAsyncTaskMethodBuilderT : public Detail::TaskPromise<VyrTaskT<T>>
{
public:
    void return_value(T result) { this->TakeTask().SetResult(std::move(result)); }
};

}  // namespace Vyr
