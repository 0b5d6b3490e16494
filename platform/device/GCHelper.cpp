#include "platform/device/GCHelper.h"

#include <malloc.h>

namespace Vyr
{

void GCHelper::Collect() noexcept
{
    malloc_trim(0);
}

}  // namespace Vyr
