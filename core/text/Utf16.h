#pragma once

#include <string>
#include <string_view>

namespace Vyr
{

/// Whether `text` is well-formed UTF-8: no overlong forms, surrogates, values past U+10FFFF or
/// cut sequences. NUL characters are allowed.
[[nodiscard]] bool IsValidUtf8(std::string_view text) noexcept;

/// Conversions for the few places whose counts or hashes are defined over UTF-16 code units.
/// Invalid UTF-8 and lone surrogates become U+FFFD, so a conversion never fails.
[[nodiscard]] std::u16string ToUtf16(std::string_view utf8);
[[nodiscard]] std::string FromUtf16(std::u16string_view utf16);

/// Appends `codePoint` as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace Vyr
