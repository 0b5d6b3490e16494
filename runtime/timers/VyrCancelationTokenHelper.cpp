#include "runtime/timers/VyrCancelationTokenHelper.h"

#include "core/errors/Exception.h"
#include "runtime/timers/TimerComponent.h"

namespace Vyr
{

VyrTask VyrCancelationTokenHelper::CancelAfter(VyrCancellationToken* self, std::int64_t afterTimeCancel)
{
    if (self == nullptr)
    {
        throw ArgumentNullException("Value cannot be null. (Parameter 'self')");
    }
    if (self->IsDispose())
    {
        co_return;
    }
    TimerComponent* timers = TimerComponent::Instance();
    if (timers == nullptr)
    {
        throw InvalidOperationException("CancelAfter needs the timer component");
    }
    co_await timers->WaitAsync(afterTimeCancel);
    if (self->IsDispose())
    {
        co_return;
    }
    self->Cancel();
}

}  // namespace Vyr
