#include "runtime/WaitCoroutineLockTimer.h"

#include <exception>

#include "core/Exception.h"

namespace Vyr
{

void WaitCoroutineLockTimer::Run(std::shared_ptr<WaitCoroutineLock> waitCoroutineLock)
{
    if (waitCoroutineLock == nullptr || waitCoroutineLock->IsDisposed())
    {
        return;
    }
    waitCoroutineLock->SetException(std::make_exception_ptr(Exception("coroutine is timeout!")));
}

}  // namespace Vyr
