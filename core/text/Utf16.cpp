/*
 * Converts between UTF-8 and UTF-16, putting U+FFFD where the input is malformed. ToUtf16 walks
 * the text with DecodeUtf8 and splits code points past U+FFFF into surrogate pairs; FromUtf16
 * joins the pairs again and leaves encoding and replacement to AppendUtf8. IsValidUtf8 stands
 * apart: it only reports, through libbson, and replaces nothing.
 */
#include "core/text/Utf16.h"

#include <bson/bson.h>

#include <cstdint>

namespace Vyr
{
namespace
{

constexpr char32_t ReplacementCharacter = 0xFFFD;

[[nodiscard]] constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
[[nodiscard]] constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Decodes one UTF-8 sequence at `index`, advancing past it. Overlong forms, surrogates and
// truncated sequences yield U+FFFD and consume one byte, the way decoders that replace do.
char32_t DecodeUtf8(std::string_view text, std::size_t& index)
{
    // The caller must pass an index inside the text. Each path below advances it by at least one,
    // which is what ends the loop in ToUtf16.
    const auto lead = static_cast<std::uint8_t>(text[index]);
    if (lead < 0x80)
    {
        ++index;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // Smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0U) == 0xC0U)
    {
        length = 2;
        value = lead & 0x1FU;
        minimum = 0x80;
    }
    else if ((lead & 0xF0U) == 0xE0U)
    {
        length = 3;
        value = lead & 0x0FU;
        minimum = 0x800;
    }
    else if ((lead & 0xF8U) == 0xF0U)
    {
        length = 4;
        value = lead & 0x07U;
        minimum = 0x10000;
    }
    else
    {
        // A continuation byte without a lead, or a lead of F8 and above.
        ++index;
        return ReplacementCharacter;
    }
    if (index + length > text.size())
    {
        ++index;
        return ReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<std::uint8_t>(text[index + i]);
        if ((next & 0xC0U) != 0x80U)
        {
            // Only the lead is consumed, so the byte that broke the sequence is read afresh: E4 41
            // gives U+FFFD and then "A".
            ++index;
            return ReplacementCharacter;
        }
        // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        value = (value << 6U) | (next & 0x3FU);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        ++index;
        return ReplacementCharacter;
    }
    index += length;
    return value;
}

}  // namespace

bool IsValidUtf8(std::string_view text) noexcept
{
    return bson_utf8_validate(text.data(), text.size(), true);
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    // Replacing before the length is chosen sends U+FFFD through the three-byte branch like any
    // other character.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    {
        codePoint = ReplacementCharacter;
    }
    if (codePoint < 0x80)
    {
        out.push_back(static_cast<char>(codePoint));
    }
    else if (codePoint < 0x800)
    {
        out.push_back(static_cast<char>(0xC0U | (codePoint >> 6U)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
    else if (codePoint < 0x10000)
    {
        // Four, six and six bits: U+4E2D becomes E4 B8 AD.
        out.push_back(static_cast<char>(0xE0U | (codePoint >> 12U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0U | (codePoint >> 18U)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU)));
        out.push_back(static_cast<char>(0x80U | (codePoint & 0x3FU)));
    }
}

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // An upper bound, since even a four-byte sequence gives just two units.
    out.reserve(utf8.size());
    std::size_t index = 0;
    while (index < utf8.size())
    {
        const char32_t codePoint = DecodeUtf8(utf8, index);
        if (codePoint >= 0x10000)
        {
            // The 20 bits left after the subtraction are split ten and ten: U+1F600 leaves 0xF600,
            // giving D83D and DE00.
            const char32_t offset = codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10U)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FFU)));
        }
        else
        {
            out.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view utf16)
{
    std::string out;
    // Only a starting size; a single unit can take three bytes in UTF-8.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i)
    {
        const char32_t unit = utf16[i];
        // The length test must come before the look at the next unit, as a high surrogate may be
        // the last one.
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1]))
        {
            // Reverses the split in ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10U) + (utf16[i + 1] - 0xDC00));
            // The low half is already used; without this step it would be appended again as a lone
            // surrogate.
            ++i;
        }
        else
        {
            AppendUtf8(out, unit);  // a lone surrogate is replaced inside AppendUtf8
        }
    }
    return out;
}

}  // namespace Vyr
