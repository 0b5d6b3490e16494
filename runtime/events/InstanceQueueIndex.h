#pragma once

#include <cstdint>

namespace Vyr
{

/// The frame queue an entity joins because one of its systems asks for it; the non-negative
/// values index the event system's queues, `Max` is their count.
enum class InstanceQueueIndex : std::int32_t
{
    None = -1,
    Update = 0,
    LateUpdate = 1,
    Load = 2,
    Max = 3,
};

}  // namespace Vyr
