/*
 * Seeds the three id counters from the frame time, packs unit ids, and holds the rare throwing and
 * logging branches that the inline header code calls.
 */
#include "runtime/ids/IdGenerater.h"

#include <chrono>
#include <limits>
#include <string>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "runtime/ids/UnitIdStruct.h"
#include "runtime/time/TimeHelper.h"

namespace Vyr
{

namespace
{

std::int64_t MillisecondsSinceUnixEpoch(std::chrono::sys_days day)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count();
}

}  // namespace

void IdGenerater::ThrowNoTimeInfo()
{
    throw InvalidOperationException("IdGenerater needs TimeInfo registered first");
}

void IdGenerater::ThrowProcessOutOfRange(std::int32_t process)
{
    throw InvalidOperationException("Options.Process out of range 0-262143: " + std::to_string(process));
}

void IdGenerater::OverflowSecond(std::uint32_t now, std::uint32_t& lastTime, std::string_view overflowMessage)
{
    // With second 100 full, ids carry 101, and Advance goes on counting there until the frame time
    // reaches 102.
    ++lastTime;
    Log::Error(overflowMessage, now, lastTime);
}

IdGenerater::IdGenerater()
{
    using namespace std::chrono;
    epoch2020 = MillisecondsSinceUnixEpoch(sys_days{year{2020} / January / 1});
    // The year is fixed here, so instance seconds keep growing past a later new year instead of
    // restarting.
    const year thisYear = year_month_day{floor<days>(TimeHelper::DateTimeNow())}.year();
    epochThisYear = MillisecondsSinceUnixEpoch(sys_days{thisYear / January / 1});

    // Needs both epochs above, so it cannot be a member initializer.
    lastInstanceIdTime = TimeSinceThisYear();  // NOLINT(cppcoreguidelines-prefer-member-initializer)
    // Zero comes up in the first second of the year; ids then count under second 1 until the frame
    // time reaches 2.
    if (lastInstanceIdTime == 0)
    {
        Log::Warning("lastInstanceIdTime less than 0: {0}", lastInstanceIdTime);
        lastInstanceIdTime = 1;
    }
    lastIdTime = TimeSince2020();
    if (lastIdTime == 0)
    {
        Log::Warning("lastIdTime less than 0: {0}", lastIdTime);
        lastIdTime = 1;
    }
    lastUnitIdTime = TimeSince2020();
    if (lastUnitIdTime == 0)
    {
        Log::Warning("lastUnitIdTime less than 0: {0}", lastUnitIdTime);
        lastUnitIdTime = 1;
    }
}

std::int64_t IdGenerater::GenerateUnitId(std::int32_t zone)
{
    // Zone 1024 shifted left by 24 would set bit 34, the lowest time bit.
    if (zone >= MaxZone)
    {
        throw Exception("zone > MaxZone: " + std::to_string(zone));
    }
    if (zone < 0)
    {
        throw ArgumentOutOfRangeException("zone < 0: " + std::to_string(zone));
    }
    const std::int32_t process = Process();
    // A counter reaching 65535 goes back to 0 in the next second, so the values issued run from 0
    // to 65534.
    Advance(TimeSince2020(), lastUnitIdTime, unitIdValue, std::numeric_limits<std::uint16_t>::max(),
            "unitid count per sec overflow: {0} {1}");
    return UnitIdStruct(zone, process, lastUnitIdTime, unitIdValue).ToLong();
}

}  // namespace Vyr
