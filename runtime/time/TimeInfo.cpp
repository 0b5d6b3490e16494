/*
 * Derives millisecond timestamps from the process clock, takes the frame time once per update, and
 * converts calendar readings through an epoch shifted by the configured zone.
 */
#include "runtime/time/TimeInfo.h"

#include <chrono>

namespace Vyr
{

namespace
{

constexpr std::int64_t TicksPerMillisecond = 10'000;

}  // namespace

TimeInfo::TimeInfo() : dt(dt1970)
{
    const std::int64_t now = ClientNow();
    // Starting both at the present keeps the first update's difference to one frame's length, not
    // the time since 1970.
    FrameTime = now;
    LastFrameTime = now;
    realyFrameTime = now;
    realyLastFrameTime = now;
}

void TimeInfo::TimeZone(std::int32_t hours) noexcept
{
    timeZone = hours;
    dt = dt1970 + std::chrono::hours{hours};
}

std::int64_t TimeInfo::ClientNow() const noexcept
{
    // Integer division truncates toward zero, as the clock's definition asks for times before 1970.
    return (Clock::Current().UtcNow() - dt1970).count() / TicksPerMillisecond;
}

DateTime TimeInfo::ToDateTime(std::int64_t timeStamp) const noexcept
{
    // With a zone of 8, timestamp 0 reads 08:00 on 1 January 1970.
    return dt + TimeSpan{timeStamp * TicksPerMillisecond};
}

std::int64_t TimeInfo::Transition(DateTime d) const noexcept
{
    return (d - dt).count() / TicksPerMillisecond;
}

void TimeInfo::Update()
{
    LastFrameTime = FrameTime;
    FrameTime = ClientNow();
    AddFrameTime = FrameTime - LastFrameTime;
}

}  // namespace Vyr
