#pragma once

#include "tasks/detail/DetachedPromise.h"
#include "tasks/VyrVoid.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrVoid`.
class AsyncVyrVoidMethodBuilder : public Detail::DetachedPromise<VyrVoid>
{
};

}  // namespace Vyr
