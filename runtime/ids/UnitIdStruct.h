#pragma once

#include <cstdint>
#include <string>

namespace Vyr
{

/// A unit id: `Value` in bits 0-15, `ProcessMode` in bits 16-23, `Zone` in bits 24-33, `Time`
/// (seconds since 2020-01-01 UTC) in bits 34-63. Packing does not mask.
struct UnitIdStruct
{
    std::uint32_t Time = 0;
    std::uint16_t Zone = 0;
    std::uint8_t ProcessMode = 0;
    std::uint16_t Value = 0;

    /// Keeps the low 8 bits of `process` as the process mode.
    constexpr UnitIdStruct(std::int32_t zone, std::int32_t process, std::uint32_t time,
                           std::uint16_t value) noexcept
        : Time(time),
          Zone(static_cast<std::uint16_t>(zone)),
          ProcessMode(static_cast<std::uint8_t>(static_cast<std::uint32_t>(process) & 0xFFU)),
          Value(value)
    {
    }

    explicit constexpr UnitIdStruct(std::int64_t id) noexcept
    {
        auto bits = static_cast<std::uint64_t>(id);
        Value = static_cast<std::uint16_t>(bits & 0xFFFFU);
        bits >>= 16U;
        ProcessMode = static_cast<std::uint8_t>(bits & 0xFFU);
        bits >>= 8U;
        Zone = static_cast<std::uint16_t>(bits & 0x3FFU);
        bits >>= 10U;
        Time = static_cast<std::uint32_t>(bits);
    }

    [[nodiscard]] constexpr std::int64_t ToLong() const noexcept
    {
        std::uint64_t bits = Value;
        bits |= static_cast<std::uint64_t>(ProcessMode) << 16U;
        bits |= static_cast<std::uint64_t>(Zone) << 24U;
        bits |= static_cast<std::uint64_t>(Time) << 34U;
        return static_cast<std::int64_t>(bits);
    }

    /// The zone written into a unit id.
    [[nodiscard]] static constexpr std::int32_t GetUnitZone(std::int64_t unitId) noexcept
    {
        return static_cast<std::int32_t>((static_cast<std::uint64_t>(unitId) >> 24U) & 0x3FFU);
    }

    [[nodiscard]] std::string ToString() const
    {
        return "ProcessMode: " + std::to_string(ProcessMode) + ", value: " + std::to_string(Value) +
               " time: " + std::to_string(Time);
    }

    friend constexpr bool operator==(const UnitIdStruct&, const UnitIdStruct&) = default;
};

}  // namespace Vyr
