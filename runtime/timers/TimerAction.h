#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/Object.h"
#include "runtime/timers/TimerClass.h"

namespace Vyr
{

/// One timer of the timer component, taken from and returned to the object pool.
class TimerAction final : public Object
{
public:
    /// Unique for the life of the timer component; 0 once recycled.
    std::int64_t Id = 0;
    Vyr::TimerClass TimerClass = TimerClass::None;
    /// The argument handed to the handler of a once or repeated timer; the waiting task of a
    /// wait timer.
    std::any Object;
    /// The frame time at which the timer was (re)started.
    std::int64_t StartTime = 0;
    /// The delay or the period: the timer is due at StartTime + Time.
    std::int64_t Time = 0;
    /// The invoke type that selects the handler; 0 for wait timers.
    std::int32_t Type = 0;

    /// A pooled timer with every field set.
    [[nodiscard]] static std::unique_ptr<TimerAction> Create(std::int64_t id, Vyr::TimerClass timerClass,
                                                             std::int64_t startTime, std::int64_t time,
                                                             std::int32_t type, std::any obj);

    /// Clears every field and returns the timer to the object pool.
    static void Recycle(std::unique_ptr<TimerAction> timer);

    /// StartTime + Time, held at the ends of the range rather than wrapping round.
    [[nodiscard]] std::int64_t DueTime() const noexcept
    {
        std::int64_t due = 0;
        if (__builtin_add_overflow(StartTime, Time, &due))
        {
            return Time > 0 ? std::numeric_limits<std::int64_t>::max()
                            : std::numeric_limits<std::int64_t>::min();
        }
        return due;
    }

private:
    friend class TimerQueue;
    friend class TimerTable;
    static constexpr std::size_t NotQueued = std::numeric_limits<std::size_t>::max();
    // The timer's handle in its queue while it is queued.
    std::size_t queueHandle = NotQueued;
    // The slot of the timer component's table that holds the timer while it is live.
    std::uint32_t tableSlot = 0;
};

}  // namespace Vyr
