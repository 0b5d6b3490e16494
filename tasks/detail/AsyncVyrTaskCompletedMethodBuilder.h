#pragma once

#include "tasks/detail/DetachedPromise.h"
#include "tasks/VyrTaskCompleted.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrTaskCompleted`.
class AsyncVyrTaskCompletedMethodBuilder : public Detail::DetachedPromise<VyrTaskCompleted>
{
};

}  // namespace Vyr
