#pragma once

// tasks/VyrTask.h includes this header once `VyrTask` is complete: include that one.

#include "tasks/detail/TaskPromise.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrTask`: the end of the body completes the
/// method's pooled task, an escaping exception faults it.
class VyrAsyncTaskMethodBuilder : public Detail::TaskPromise<VyrTask, VyrAsyncTaskMethodBuilder>
{
public:
    void return_void() { Complete(AwaiterStatus::Succeeded); }
};

}  // namespace Vyr
