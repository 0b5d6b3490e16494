#pragma once

#include <cstdint>

#include "runtime/time/Clock.h"

namespace Vyr
{

/// The static front of the registered `TimeInfo`: usable between its registration and the frame
/// loop's close. Times are milliseconds since the Unix epoch.
class TimeHelper
{
public:
    TimeHelper() = delete;

    static constexpr std::int64_t OneDay = 86'400'000;
    static constexpr std::int64_t Hour = 3'600'000;
    static constexpr std::int64_t Minute = 60'000;
    static constexpr std::int32_t DaySec = 86'400;
    static constexpr std::int32_t HourSec = 3'600;
    static constexpr std::int32_t MinuteSec = 60;

    [[nodiscard]] static std::int64_t ClientNow();
    [[nodiscard]] static std::int64_t ClientNowSeconds();
    [[nodiscard]] static std::int64_t ServerNow();
    [[nodiscard]] static std::int64_t ClientFrameTime();
    [[nodiscard]] static std::int64_t LastClientFrameTime();
    [[nodiscard]] static std::int64_t GetAddFrameTime();
    [[nodiscard]] static std::int64_t ServerFrameTime();

    /// The device's local date and time (its own time zone, not the configured one), with the same
    /// convention as `TimeInfo::ToDateTime`: a time point whose fields read the local time.
    [[nodiscard]] static DateTime DateTimeNow();

    /// A span of `time` ticks of 100 ns.
    [[nodiscard]] static constexpr TimeSpan GetTimeSpan(std::int64_t time) noexcept { return TimeSpan{time}; }
    [[nodiscard]] static constexpr TimeSpan GetTimeSpanFormat(std::int64_t time) noexcept
    {
        return GetTimeSpan(time);
    }
};

}  // namespace Vyr
