/*
 * Forwards time queries to the registered time singleton, looked up afresh on each call, and works
 * out the device's local time straight from the process clock.
 */
#include "runtime/time/TimeHelper.h"

#include <ctime>

#include "core/errors/Exception.h"
#include "runtime/time/TimeInfo.h"

namespace Vyr
{

namespace
{

const TimeInfo& Info()
{
    const TimeInfo* info = TimeInfo::Instance();
    // Before registration every forwarded query throws here instead of reading through a null
    // pointer.
    if (info == nullptr)
    {
        throw InvalidOperationException("TimeInfo is not registered");
    }
    return *info;
}

}  // namespace

std::int64_t TimeHelper::ClientNow()
{
    return Info().ClientNow();
}
std::int64_t TimeHelper::ClientNowSeconds()
{
    return ClientNow() / 1000;
}
std::int64_t TimeHelper::ServerNow()
{
    return Info().ServerNow();
}
std::int64_t TimeHelper::ClientFrameTime()
{
    return Info().ClientFrameTime();
}
std::int64_t TimeHelper::LastClientFrameTime()
{
    return Info().LastClientFrameTime();
}
std::int64_t TimeHelper::GetAddFrameTime()
{
    return Info().GetAddFrameTime();
}
std::int64_t TimeHelper::ServerFrameTime()
{
    return Info().ServerFrameTime();
}

DateTime TimeHelper::DateTimeNow()
{
    const DateTime utc = Clock::Current().UtcNow();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(utc));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset is in seconds east of UTC, daylight saving included: with 7200, 10:00 UTC comes
    // out as a time point reading 12:00.
    return utc + std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace Vyr
