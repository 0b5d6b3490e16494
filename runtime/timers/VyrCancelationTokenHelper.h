#pragma once

#include <cstdint>

#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// Cancellation by time.
class VyrCancelationTokenHelper
{
public:
    VyrCancelationTokenHelper() = delete;

    /// Cancels `self` after `afterTimeCancel` ms of frame time unless it has been cancelled by
    /// then; the delay itself cannot be cut short. A token destroyed during the delay is not
    /// cancelled (a destroyed token cancels nothing), and the delay ends quietly.
    static VyrTask CancelAfter(VyrCancellationToken* self, std::int64_t afterTimeCancel);
};

}  // namespace Vyr
