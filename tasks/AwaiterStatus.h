#pragma once

#include <cstdint>

namespace Vyr
{

/// Where a task stands in its one-way life: pending until it is completed, exactly once, with
/// success or with an exception.
enum class AwaiterStatus : std::uint8_t
{
    /// Not completed; a continuation may be registered.
    Pending = 0,
    /// Completed with success (and, for a task with a result, a value).
    Succeeded = 1,
    /// Completed with an exception.
    Faulted = 2,
};

}  // namespace Vyr
