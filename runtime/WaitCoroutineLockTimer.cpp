/*
 * Ends a coroutine-lock wait that ran out of time by setting an exception on it, as the handler
 * registered for the CoroutineTimeout timer type.
 */
#include "runtime/WaitCoroutineLockTimer.h"

#include <exception>

#include "core/Exception.h"
#include "core/TypeRegistration.h"
#include "runtime/InvokeAttribute.h"
#include "runtime/TimerCoreInvokeType.h"

namespace Vyr
{

void WaitCoroutineLockTimer::Run(std::shared_ptr<WaitCoroutineLock> waitCoroutineLock)
{
    // The timer may fire after its wait is gone or disposed; nothing is left to fail then.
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
