#include "runtime/timers/TimerAction.h"

#include <utility>

#include "core/ObjectPool.h"

namespace Vyr
{

std::unique_ptr<TimerAction> TimerAction::Create(std::int64_t id, Vyr::TimerClass timerClass,
                                                 std::int64_t startTime, std::int64_t time, std::int32_t type,
                                                 std::any obj)
{
    // Without a registered pool (a test, or code running after the frame loop closed) a timer is
    // simply made and destroyed.
    ObjectPool* pool = ObjectPool::Instance();
    std::unique_ptr<TimerAction> timer =
        pool != nullptr ? pool->Fetch<TimerAction>() : std::make_unique<TimerAction>();
    timer->Id = id;
    timer->TimerClass = timerClass;
    timer->Object = std::move(obj);
    timer->StartTime = startTime;
    timer->Time = time;
    timer->Type = type;
    return timer;
}

void TimerAction::Recycle(std::unique_ptr<TimerAction> timer)
{
    timer->Id = 0;
    timer->TimerClass = TimerClass::None;
    timer->Object.reset();
    timer->StartTime = 0;
    timer->Time = 0;
    timer->Type = 0;
    timer->queueHandle = NotQueued;
    if (ObjectPool* pool = ObjectPool::Instance())
    {
        // The class is final, so its key is the key of the timer's exact type.
        pool->Recycle(std::move(timer), TypeKeyOf<TimerAction>());
    }
}

}  // namespace Vyr
