#pragma once

// tasks/VyrVoid.h includes this header once `VyrVoid` is complete: include that one.

#include "tasks/detail/DetachedPromise.h"

namespace Vyr
{

/// The coroutine promise of methods returning `VyrVoid`.
class AsyncVyrVoidMethodBuilder : public Detail::DetachedPromise<VyrVoid>
{
};

}  // namespace Vyr
