#include "runtime/timers/TimerComponent.h"

#include <limits>
#include <utility>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "runtime/events/EventSystem.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/timers/TimerCallback.h"
#include "tasks/VyrTaskHelper.h"

namespace Vyr
{
namespace
{

// The delay from `now` to `tillTime`, held at the ends of the range for absurd times.
std::int64_t Delay(std::int64_t tillTime, std::int64_t now) noexcept
{
    std::int64_t delay = 0;
    if (__builtin_sub_overflow(tillTime, now, &delay))
    {
        return tillTime > now ? std::numeric_limits<std::int64_t>::max()
                              : std::numeric_limits<std::int64_t>::min();
    }
    return delay;
}

// Timer handlers are the event system's invoke handlers of TimerCallback, keyed by invoke type.
void InvokeHandler(std::int32_t type, TimerCallback callback)
{
    EventSystem* events = EventSystem::Instance();
    if (events == nullptr)
    {
        throw Exception("Invoke error: TimerCallback (no event system)");
    }
    events->Invoke<TimerCallback>(type, std::move(callback));
}

}  // namespace

TimerComponent::~TimerComponent()
{
    Dispose();
}

std::int64_t TimerComponent::GetNow()
{
    return TimeHelper::ClientFrameTime();
}

std::int64_t TimerComponent::AddTimer(std::unique_ptr<TimerAction> timer)
{
    TimerAction& added = *timer;
    const std::int64_t id = timerActions.Add(std::move(timer));
    try
    {
        timeId.Push(added, added.DueTime());
    }
    catch (...)
    {
        static_cast<void>(timerActions.Take(id));  // a timer is live only when it can come due
        throw;
    }
    return id;
}

bool TimerComponent::RemoveTimer(std::int64_t id)
{
    std::unique_ptr<TimerAction> timer = timerActions.Take(id);
    if (timer == nullptr)
    {
        return false;
    }
    timeId.Erase(*timer);
    TimerAction::Recycle(std::move(timer));
    return true;
}

bool TimerComponent::Remove(std::int64_t& id)
{
    return RemoveTimer(std::exchange(id, 0));
}

void TimerComponent::Update()
{
    if (timeId.Empty())
    {
        return;
    }
    const std::int64_t now = GetNow();
    timeId.Advance(now);
    if (now < timeId.MinDue())
    {
        return;
    }

    // Everything due is taken out before anything runs, so a timer that a handler adds (even one
    // due already, like a frame timer starting its next round) waits for the next update.
    std::vector<TimerQueue::DueTimer> due;
    due.swap(timeOutTimerIds);
    try
    {
        timeId.PopDue(now, due);
    }
    catch (...)
    {
        timeOutTimerIds.swap(due);  // nothing was taken out
        throw;
    }

    for (const TimerQueue::DueTimer& taken : due)
    {
        // A handler may have removed a timer that came due in the same update.
        TimerAction* timer = timerActions.FindAt(taken.TableSlot, taken.Id);
        if (timer == nullptr)
        {
            continue;
        }
        try
        {
            Run(taken.TableSlot, *timer);
        }
        catch (...)
        {
            // One failing handler must not strand the other timers of this frame.
            Log::Error(std::current_exception());
        }
    }
    due.clear();
    timeOutTimerIds.swap(due);  // keeps the capacity for the next update
}

void TimerComponent::Run(std::uint32_t slot, TimerAction& timer)
{
    switch (timer.TimerClass)
    {
        case TimerClass::OnceTimer:
        {
            std::unique_ptr<TimerAction> once = timerActions.TakeAt(slot);
            const std::int32_t type = once->Type;
            TimerCallback callback{std::move(once->Object)};
            TimerAction::Recycle(std::move(once));
            InvokeHandler(type, std::move(callback));
            break;
        }
        case TimerClass::OnceWaitTimer:
        {
            std::unique_ptr<TimerAction> wait = timerActions.TakeAt(slot);
            const auto tcs = std::any_cast<const VyrTask&>(wait->Object);
            TimerAction::Recycle(std::move(wait));
            tcs.SetResult();  // the awaiter resumes here, inside this update
            break;
        }
        case TimerClass::RepeatedTimer:
        {
            // Queued again before its handler runs, so the handler may remove it; the next period
            // counts from this frame, not from the due time just passed. It stays live under its
            // id throughout.
            const std::int32_t type = timer.Type;
            TimerCallback callback;
            try
            {
                callback.Args = timer.Object;
                timer.StartTime = GetNow();
                timeId.Push(timer, timer.DueTime());
            }
            catch (...)
            {
                static_cast<void>(timerActions.TakeAt(slot));  // a timer is live only when it can come due
                throw;
            }
            InvokeHandler(type, std::move(callback));
            break;
        }
        case TimerClass::None:
            TimerAction::Recycle(timerActions.TakeAt(slot));
            break;
    }
}

VyrTask TimerComponent::WaitAsync(std::int64_t time, VyrCancellationToken* cancellationToken)
{
    if (time == 0 || VyrTaskHelper::IsCancel(cancellationToken))
    {
        co_return;
    }

    const VyrTask tcs = VyrTask::Create(true);
    const std::int64_t timerId =
        AddTimer(TimerAction::Create(0, TimerClass::OnceWaitTimer, GetNow(), time, 0, tcs));

    auto cancelAction = [this, timerId, tcs]
    {
        // A copy on the stack: completing the task finishes this frame, and with it this callback.
        const VyrTask task = tcs;  // NOLINT(performance-unnecessary-copy-initialization)
        if (RemoveTimer(timerId))
        {
            task.SetResult();
        }
    };
    // Leaves the token when the wait ends, and also when this frame is destroyed because the
    // component closed.
    const CancellationRegistration registration(cancellationToken, CancellationCallback::Of(cancelAction));
    co_await tcs;
}

VyrTask TimerComponent::WaitTillAsync(std::int64_t tillTime, VyrCancellationToken* cancellationToken)
{
    const std::int64_t now = GetNow();
    return WaitAsync(now >= tillTime ? 0 : Delay(tillTime, now), cancellationToken);
}

VyrTask TimerComponent::WaitFrameAsync(VyrCancellationToken* cancellationToken)
{
    return WaitAsync(1, cancellationToken);
}

std::int64_t TimerComponent::NewOnceTimer(std::int64_t tillTime, std::int32_t type, std::any args)
{
    const std::int64_t now = GetNow();
    if (tillTime < now)
    {
        Log::Error("new once time too small: {0}", tillTime);
    }
    return AddTimer(
        TimerAction::Create(0, TimerClass::OnceTimer, now, Delay(tillTime, now), type, std::move(args)));
}

std::int64_t TimerComponent::NewFrameTimer(std::int32_t type, std::any args)
{
    return AddTimer(TimerAction::Create(0, TimerClass::RepeatedTimer, GetNow(), 0, type, std::move(args)));
}

std::int64_t TimerComponent::NewRepeatedTimer(std::int64_t time, std::int32_t type, std::any args)
{
    if (time < MinRepeatedTime)
    {
        Log::Error("time too small: {0}", time);
        return 0;
    }
    return AddTimer(TimerAction::Create(0, TimerClass::RepeatedTimer, GetNow(), time, type, std::move(args)));
}

void TimerComponent::Dispose()
{
    // Nothing will complete the waits still pending, so the coroutines on them are destroyed
    // rather than leaked. Destroying a frame may add or remove timers (its locals' destructors
    // run), hence the state is taken out first and the loop runs until nothing is left.
    while (!timerActions.Empty())
    {
        timeId.Clear();
        timeOutTimerIds.clear();
        const TimerTable timers = timerActions.TakeAll();
        timers.ForEach(
            [](TimerAction& timer)
            {
                if (timer.TimerClass == TimerClass::OnceWaitTimer)
                {
                    std::any_cast<const VyrTask&>(timer.Object).Abandon();
                }
            });
    }
}

}  // namespace Vyr
