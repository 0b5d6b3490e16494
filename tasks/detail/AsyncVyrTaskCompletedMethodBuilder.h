#pragma once

// tasks/VyrTaskCompleted.h includes this header once `VyrTaskCompleted` is complete: include that one.

#include "tasks/detail/DetachedPromise.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrTaskCompleted`.
class AsyncVyrTaskCompletedMethodBuilder : public Detail::DetachedPromise<VyrTaskCompleted>
{
};

}  // namespace Vyr
