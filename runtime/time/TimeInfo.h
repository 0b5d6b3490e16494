#pragma once

#include <cstdint>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "runtime/time/Clock.h"

namespace Vyr
{

/// The client clock, the server offset and the frame time. The frame time is taken once per frame,
/// in `Update`, so that everything after it in the frame (timers above all) sees one present time.
/// Times are milliseconds since the Unix epoch, read from the process clock.
class TimeInfo final : public Singleton<TimeInfo>, public ISingletonUpdate
{
public:
    TimeInfo();

    [[nodiscard]] std::int32_t TimeZone() const noexcept { return timeZone; }
    /// Hours east of UTC that the calendar conversions read times in.
    void TimeZone(std::int32_t hours) noexcept;

    /// The running clock; the time zone does not enter.
    [[nodiscard]] std::int64_t ClientNow() const noexcept;
    [[nodiscard]] std::int64_t ServerNow() const noexcept { return ClientNow() + ServerMinusClientTime; }
    [[nodiscard]] std::int64_t ClientFrameTime() const noexcept { return FrameTime; }
    [[nodiscard]] std::int64_t ServerFrameTime() const noexcept { return FrameTime + ServerMinusClientTime; }
    [[nodiscard]] std::int64_t LastClientFrameTime() const noexcept { return LastFrameTime; }
    [[nodiscard]] std::int64_t GetAddFrameTime() const noexcept { return AddFrameTime; }

    /// The calendar reading of a client time in the configured time zone (the value stays a UTC
    /// time point whose fields are shifted by the zone).
    [[nodiscard]] DateTime ToDateTime(std::int64_t timeStamp) const noexcept;
    /// The inverse of `ToDateTime`: takes the reading of `d` as one in the configured time zone.
    [[nodiscard]] std::int64_t Transition(DateTime d) const noexcept;

    void Update() override;

    /// Server time minus client time; the hot-update code sets it.
    std::int64_t ServerMinusClientTime = 0;
    std::int64_t FrameTime = 0;
    std::int64_t LastFrameTime = 0;
    std::int64_t AddFrameTime = 0;
    std::int32_t enableSpeed = 0;
    std::int64_t realyFrameTime = 0;
    std::int64_t realyLastFrameTime = 0;
    std::int64_t realyAddFrameTime = 0;

private:
    std::int32_t timeZone = 0;
    DateTime dt1970{};
    DateTime dt{};
};

}  // namespace Vyr
