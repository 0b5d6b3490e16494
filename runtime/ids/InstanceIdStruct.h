#pragma once

#include <cstdint>
#include <string>

namespace Vyr
{

/// An instance id: `Value` in bits 0-17, `Process` in bits 18-35, `Time` (seconds since January 1
/// of the year the generator was created in) in bits 36-63. Packing does not mask.
struct InstanceIdStruct
{
    std::uint32_t Time = 0;
    std::int32_t Process = 0;
    std::uint32_t Value = 0;

    constexpr InstanceIdStruct(std::uint32_t time, std::int32_t process, std::uint32_t value) noexcept
        : Time(time), Process(process), Value(value)
    {
    }

    /// An id without time, for ids fixed by the program.
    constexpr InstanceIdStruct(std::int32_t process, std::uint32_t value) noexcept
        : Process(process), Value(value)
    {
    }

    explicit constexpr InstanceIdStruct(std::int64_t id) noexcept
    {
        auto bits = static_cast<std::uint64_t>(id);
        Value = static_cast<std::uint32_t>(bits & 0x3FFFFU);
        bits >>= 18U;
        Process = static_cast<std::int32_t>(bits & 0x3FFFFU);
        bits >>= 18U;
        Time = static_cast<std::uint32_t>(bits);
    }

    [[nodiscard]] constexpr std::int64_t ToLong() const noexcept
    {
        std::uint64_t bits = Value;
        bits |= static_cast<std::uint64_t>(static_cast<std::int64_t>(Process)) << 18U;
        bits |= static_cast<std::uint64_t>(Time) << 36U;
        return static_cast<std::int64_t>(bits);
    }

    [[nodiscard]] std::string ToString() const
    {
        return "process: " + std::to_string(Process) + ", value: " + std::to_string(Value) +
               " time: " + std::to_string(Time);
    }

    friend constexpr bool operator==(const InstanceIdStruct&, const InstanceIdStruct&) = default;
};

}  // namespace Vyr
