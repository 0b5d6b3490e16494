#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "core/Options.h"
#include "core/Singleton.h"
#include "runtime/ids/IdStruct.h"
#include "runtime/ids/InstanceIdStruct.h"
#include "runtime/time/TimeInfo.h"

namespace Vyr
{

/// Makes the framework's 64-bit entity, instance and unit ids from the frame's second, the options'
/// process number and a per-second counter. Within one run no id of a kind repeats: the pair of
/// second and counter only grows, and a full second borrows the next one. Main thread only.
class IdGenerater final : public Singleton<IdGenerater>
{
public:
    static constexpr std::int32_t Mask18bit = 0x3FFFF;
    static constexpr std::int32_t MaxZone = 1024;

    /// Needs the time information registered: the ids count seconds of its frame time.
    IdGenerater();

    // Inline, as every entity takes two of these: the common step is a few loads and stores.
    [[nodiscard]] std::int64_t GenerateId()
    {
        const std::int32_t process = Process();
        Advance(TimeSince2020(), lastIdTime, value, std::numeric_limits<std::uint16_t>::max(),
                "id count per sec overflow: {0} {1}");
        return IdStruct(lastIdTime, process, value).ToLong();
    }
    [[nodiscard]] std::int64_t GenerateInstanceId()
    {
        const std::int32_t process = Process();
        Advance(TimeSinceThisYear(), lastInstanceIdTime, instanceIdValue, Mask18bit,
                "instanceid count per sec overflow: {0} {1}");
        return InstanceIdStruct(lastInstanceIdTime, process, instanceIdValue).ToLong();
    }
    /// Refuses a zone outside 0 to 1023, the ten bits the layout has for it.
    [[nodiscard]] std::int64_t GenerateUnitId(std::int32_t zone);

private:
    /// The options' process number; one outside its 18 bits is refused, as it would overwrite the
    /// time bits and ids could repeat.
    [[nodiscard]] static std::int32_t Process()
    {
        const Options* options = Options::Instance();
        const std::int32_t process = options != nullptr ? options->Process : 0;
        if (process < 0 || process > Mask18bit) [[unlikely]]
        {
            ThrowProcessOutOfRange(process);
        }
        return process;
    }
    [[nodiscard]] static std::int64_t FrameTime()
    {
        const TimeInfo* info = TimeInfo::Instance();
        if (info == nullptr) [[unlikely]]
        {
            ThrowNoTimeInfo();
        }
        return info->FrameTime;
    }
    [[nodiscard]] std::uint32_t TimeSince2020() const
    {
        return static_cast<std::uint32_t>((FrameTime() - epoch2020) / 1000);
    }
    [[nodiscard]] std::uint32_t TimeSinceThisYear() const
    {
        return static_cast<std::uint32_t>((FrameTime() - epochThisYear) / 1000);
    }

    /// One step of the per-second counter scheme shared by the three kinds of ids: a later second
    /// restarts the counter, the same (or an earlier, clock set back) second goes on counting, and
    /// a full second moves on to the next one.
    template <typename Counter>
    static void Advance(std::uint32_t now, std::uint32_t& lastTime, Counter& counter, std::uint32_t full,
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
    /// Moves a full second on to the next one, and says so.
    [[gnu::cold]] static void OverflowSecond(std::uint32_t now, std::uint32_t& lastTime,
                                             std::string_view overflowMessage);
    [[noreturn, gnu::cold]] static void ThrowProcessOutOfRange(std::int32_t process);
    [[noreturn, gnu::cold]] static void ThrowNoTimeInfo();

    std::int64_t epoch2020;
    std::uint16_t value = 0;
    std::uint32_t lastIdTime = 0;
    std::int64_t epochThisYear;
    std::uint32_t instanceIdValue = 0;
    std::uint32_t lastInstanceIdTime = 0;
    std::uint16_t unitIdValue = 0;
    std::uint32_t lastUnitIdTime = 0;
};

}  // namespace Vyr
