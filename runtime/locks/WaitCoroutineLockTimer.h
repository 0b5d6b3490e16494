#pragma once

#include <memory>

#include "runtime/locks/WaitCoroutineLock.h"
#include "runtime/timers/ATimer.h"

namespace Vyr
{

/// The time-out of a coroutine-lock request (invoke type TimerCoreInvokeType::CoroutineTimeout):
/// fails the wait with "coroutine is timeout!" unless the request has been answered. The request
/// stays in its queue, answered, and the next hand-off passes it by.
class WaitCoroutineLockTimer final : public ATimer<std::shared_ptr<WaitCoroutineLock>>
{
protected:
    void Run(std::shared_ptr<WaitCoroutineLock> waitCoroutineLock) override;
};

}  // namespace Vyr
