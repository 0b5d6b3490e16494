#include "runtime/ids/IdGenerater.h"

#include <chrono>
#include <limits>
#include <string>

#include "core/Options.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "runtime/ids/IdStruct.h"
#include "runtime/ids/InstanceIdStruct.h"
#include "runtime/ids/UnitIdStruct.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"

namespace Vyr
{

namespace
{

[[noreturn, gnu::cold, gnu::noinline]] void ThrowNoTimeInfo()
{
    throw InvalidOperationException("IdGenerater needs TimeInfo registered first");
}

std::int64_t FrameTime()
{
    const TimeInfo* info = TimeInfo::Instance();
    if (info == nullptr) [[unlikely]]
    {
        ThrowNoTimeInfo();
    }
    return info->FrameTime;
}

std::int64_t MillisecondsSinceUnixEpoch(std::chrono::sys_days day)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count();
}

// The process number goes into the ids unmasked, so one outside its 18 bits would overwrite the
// time bits and ids could repeat.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowProcessOutOfRange(std::int32_t process)
{
    throw InvalidOperationException("Options.Process out of range 0-262143: " + std::to_string(process));
}

std::int32_t Process()
{
    const Options* options = Options::Instance();
    const std::int32_t process = options != nullptr ? options->Process : 0;
    if (process < 0 || process > IdGenerater::Mask18bit) [[unlikely]]
    {
        ThrowProcessOutOfRange(process);
    }
    return process;
}

// A full second moves on to the next one, and says so. Out of line, so that the common step
// needs no stack frame of its own.
[[gnu::cold, gnu::noinline]] void OverflowSecond(std::uint32_t now, std::uint32_t& lastTime,
                                                 std::string_view overflowMessage)
{
    ++lastTime;
    Log::Error(overflowMessage, now, lastTime);
}

// One step of the per-second counter scheme shared by the three kinds of ids: a later second
// restarts the counter, the same (or an earlier, clock set back) second goes on counting, and a
// full second moves on to the next one.
template <typename Counter>
void Advance(std::uint32_t now, std::uint32_t& lastTime, Counter& counter, std::uint32_t full,
             std::string_view overflowMessage)
{
    if (now > lastTime)
    {
        lastTime = now;
        counter = 0;
        return;
    }
    ++counter;
    if (counter >= full) [[unlikely]]
    {
        counter = 0;
        OverflowSecond(now, lastTime, overflowMessage);
    }
}

}  // namespace

IdGenerater::IdGenerater()
{
    using namespace std::chrono;
    epoch2020 = MillisecondsSinceUnixEpoch(sys_days{year{2020} / January / 1});
    const year thisYear = year_month_day{floor<days>(TimeHelper::DateTimeNow())}.year();
    epochThisYear = MillisecondsSinceUnixEpoch(sys_days{thisYear / January / 1});

    // Needs both epochs above, so it cannot be a member initializer.
    lastInstanceIdTime = TimeSinceThisYear();  // NOLINT(cppcoreguidelines-prefer-member-initializer)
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

std::uint32_t IdGenerater::TimeSince2020() const
{
    return static_cast<std::uint32_t>((FrameTime() - epoch2020) / 1000);
}

std::uint32_t IdGenerater::TimeSinceThisYear() const
{
    return static_cast<std::uint32_t>((FrameTime() - epochThisYear) / 1000);
}

std::int64_t IdGenerater::GenerateId()
{
    const std::int32_t process = Process();
    Advance(TimeSince2020(), lastIdTime, value, std::numeric_limits<std::uint16_t>::max(),
            "id count per sec overflow: {0} {1}");
    return IdStruct(lastIdTime, process, value).ToLong();
}

std::int64_t IdGenerater::GenerateInstanceId()
{
    const std::int32_t process = Process();
    Advance(TimeSinceThisYear(), lastInstanceIdTime, instanceIdValue, Mask18bit,
            "instanceid count per sec overflow: {0} {1}");
    return InstanceIdStruct(lastInstanceIdTime, process, instanceIdValue).ToLong();
}

std::int64_t IdGenerater::GenerateUnitId(std::int32_t zone)
{
    if (zone >= MaxZone)
    {
        throw Exception("zone > MaxZone: " + std::to_string(zone));
    }
    if (zone < 0)
    {
        throw ArgumentOutOfRangeException("zone < 0: " + std::to_string(zone));
    }
    const std::int32_t process = Process();
    Advance(TimeSince2020(), lastUnitIdTime, unitIdValue, std::numeric_limits<std::uint16_t>::max(),
            "unitid count per sec overflow: {0} {1}");
    return UnitIdStruct(zone, process, lastUnitIdTime, unitIdValue).ToLong();
}

}  // namespace Vyr
