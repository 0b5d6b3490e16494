#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vyr
{

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
class Base64
{
public:
    Base64() = delete;

    [[nodiscard]] static std::string Encode(std::span<const std::uint8_t> bytes);
    /// Strict decoding: white space is skipped, anything else outside the alphabet, a length that
    /// is not a multiple of four, or misplaced padding throws FormatException. (OpenSSL's block
    /// decoder accepts some of these and hides the padding, so it cannot tell such input apart.)
    [[nodiscard]] static std::vector<std::uint8_t> Decode(std::string_view text);
};

}  // namespace Vyr
