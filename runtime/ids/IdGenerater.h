#pragma once

#include <cstdint>

#include "core/Singleton.h"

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

    [[nodiscard]] std::int64_t GenerateId();
    [[nodiscard]] std::int64_t GenerateInstanceId();
    /// Refuses a zone outside 0 to 1023, the ten bits the layout has for it.
    [[nodiscard]] std::int64_t GenerateUnitId(std::int32_t zone);

private:
    [[nodiscard]] std::uint32_t TimeSince2020() const;
    [[nodiscard]] std::uint32_t TimeSinceThisYear() const;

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
