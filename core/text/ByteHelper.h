#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/errors/Exception.h"

namespace Vyr
{

/// Hexadecimal and text views of bytes, and little-endian stores into byte arrays.
class ByteHelper
{
public:
    ByteHelper() = delete;

    /// Two uppercase digits.
    [[nodiscard]] static std::string ToHex(std::uint8_t b);
    /// Two uppercase digits per byte, no separator.
    [[nodiscard]] static std::string ToHex(std::span<const std::uint8_t> bytes);
    /// Each byte with a numeric format: "x2" lowercase, "X2" uppercase (the digit gives the
    /// minimum width); any other format throws FormatException.
    [[nodiscard]] static std::string ToHex(std::span<const std::uint8_t> bytes, std::string_view format);
    [[nodiscard]] static std::string ToHex(std::span<const std::uint8_t> bytes, int offset, int count);

    /// The bytes as text; invalid UTF-8 becomes U+FFFD.
    [[nodiscard]] static std::string ToStr(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::string ToStr(std::span<const std::uint8_t> bytes, int index, int count);
    [[nodiscard]] static std::string Utf8ToStr(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static std::string Utf8ToStr(std::span<const std::uint8_t> bytes, int index, int count);

    /// Stores `value` little-endian at `offset`; a store that does not fit throws
    /// IndexOutOfRangeException before anything is written.
    template <std::integral T>
    static void WriteTo(std::span<std::uint8_t> bytes, int offset, T value)
    {
        if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > bytes.size())
        {
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
        {
            bytes[static_cast<std::size_t>(offset) + i] = static_cast<std::uint8_t>(bits & 0xFFU);
            if constexpr (sizeof(T) > 1)
            {
                bits = static_cast<decltype(bits)>(bits >> 8U);
            }
        }
    }

    /// Checks that [offset, offset + count) lies within a buffer of `size` bytes.
    static void CheckRange(std::size_t size, int offset, int count);
};

}  // namespace Vyr
