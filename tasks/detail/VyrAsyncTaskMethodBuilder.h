#pragma once

#include "tasks/detail/TaskPromise.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrTask`: `co_return` completes the method's
/// pooled task, an escaping exception faults it.
class VyrAsyncTaskMethodBuilder : public Detail::TaskPromise<VyrTask>
{
public:
    void return_void() { TakeTask().SetResult(); }
};

}  // namespace Vyr
