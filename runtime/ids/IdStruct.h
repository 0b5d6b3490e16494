#pragma once

#include <cstdint>
#include <string>

namespace Vyr
{

/// An entity id: `Value` in bits 0-15, `Process` in bits 16-33, `Time` (seconds since
/// 2020-01-01 UTC) in bits 34-63. Packing does not mask: the fields must lie within their widths.
struct IdStruct
{
    std::uint32_t Time = 0;
    std::int32_t Process = 0;
    std::uint16_t Value = 0;

    constexpr IdStruct(std::uint32_t time, std::int32_t process, std::uint16_t value) noexcept
        : Time(time), Process(process), Value(value)
    {
    }

    explicit constexpr IdStruct(std::int64_t id) noexcept
    {
        auto bits = static_cast<std::uint64_t>(id);
        Value = static_cast<std::uint16_t>(bits & 0xFFFFU);
        bits >>= 16U;
        Process = static_cast<std::int32_t>(bits & 0x3FFFFU);
        bits >>= 18U;
        Time = static_cast<std::uint32_t>(bits);
    }

    [[nodiscard]] constexpr std::int64_t ToLong() const noexcept
    {
        std::uint64_t bits = Value;
        bits |= static_cast<std::uint64_t>(static_cast<std::int64_t>(Process)) << 16U;
        bits |= static_cast<std::uint64_t>(Time) << 34U;
        return static_cast<std::int64_t>(bits);
    }

    [[nodiscard]] std::string ToString() const
    {
        return "process: " + std::to_string(Process) + ", time: " + std::to_string(Time) +
               ", value: " + std::to_string(Value);
    }

    friend constexpr bool operator==(const IdStruct&, const IdStruct&) = default;
};

}  // namespace Vyr
