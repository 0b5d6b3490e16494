#include "runtime/TimerInvoker.h"

#include "core/Exception.h"
#include "core/Format.h"
#include "runtime/TimerCoreInvokeType.h"
#include "runtime/WaitCoroutineLockTimer.h"

namespace Vyr::Detail
{
namespace
{

// Only the core's own handler, the coroutine-lock time-out, is known without the event system.
void CoreHandlers(std::int32_t type, const TimerCallback& callback)
{
    if (type == TimerCoreInvokeType::CoroutineTimeout)
    {
        WaitCoroutineLockTimer timeout;
        timeout.Handle(callback);
        return;
    }
    throw Exception(Format("Invoke error: {0} {1}", "TimerCallback", type));
}

TimerInvokeFunction currentInvoker = &CoreHandlers;

}  // namespace

void SetTimerInvoker(TimerInvokeFunction invoker) noexcept
{
    currentInvoker = invoker != nullptr ? invoker : &CoreHandlers;
}

void InvokeTimerHandler(std::int32_t type, const TimerCallback& callback)
{
    currentInvoker(type, callback);
}

}  // namespace Vyr::Detail
