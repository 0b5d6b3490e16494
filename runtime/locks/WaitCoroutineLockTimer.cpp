#include "runtime/locks/WaitCoroutineLockTimer.h"

#include <exception>

#include "core/errors/Exception.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/timers/TimerCoreInvokeType.h"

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

VYR_REGISTER_TYPE(Vyr::WaitCoroutineLockTimer, "Vyr.WaitCoroutineLockTimer")
{
    type.Attribute<Vyr::InvokeAttribute>(Vyr::TimerCoreInvokeType::CoroutineTimeout);
}
