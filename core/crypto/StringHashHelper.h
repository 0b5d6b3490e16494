#pragma once

#include <cstdint>
#include <string_view>

namespace Vyr
{

/// A fast, stable 64-bit hash of texts and a bucket index taken from it. Defined over UTF-16
/// code units so that the values match those the tools compute for the same texts.
class StringHashHelper
{
public:
    StringHashHelper() = delete;

    /// For each UTF-16 unit: h = h * 1313 + high byte, then h = h * 1313 + low byte, wrapping.
    [[nodiscard]] static std::int64_t GetLongHashCode(std::string_view str);
    /// The hash as an unsigned number modulo `mode`; a mode of 0 or below throws.
    [[nodiscard]] static int Mode(std::string_view strText, int mode);
};

}  // namespace Vyr
