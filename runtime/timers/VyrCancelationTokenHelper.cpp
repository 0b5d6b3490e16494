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
    // The token may go away during the delay: keep its shared state, not the token.
    const Detail::CountedRef<Detail::CancellationState> state = self->state_;
    co_await timers->WaitAsync(afterTimeCancel);
    if (state->IsCancelled() || state->IsOrphaned())
    {
        co_return;
    }
    state->Cancel();
}

}  // namespace Vyr
