#pragma once

#include <cstdint>
#include <span>

namespace Vyr
{

/// CRC-32 as zip and zlib define it (the values equal zlib's `crc32`), computed with
/// libdeflate's folding code, several times faster than zlib's tables.
class Crc32
{
public:
    Crc32() = delete;

    [[nodiscard]] static std::uint32_t Compute(std::span<const std::uint8_t> bytes) noexcept
    {
        return Update(0, bytes);
    }
    /// Continues a running value over the next bytes; start from 0.
    [[nodiscard]] static std::uint32_t Update(std::uint32_t crc,
                                              std::span<const std::uint8_t> bytes) noexcept;
};

}  // namespace Vyr
