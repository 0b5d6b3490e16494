#include "core/text/StringHelper.h"

#include "core/text/Utf16.h"

namespace Vyr
{
namespace
{

// Plain ASCII ranges, independent of the locale; the bytes of a multi-byte UTF-8 character never
// match.
[[nodiscard]] bool IsWordCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

[[nodiscard]] int HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

[[nodiscard]] int ParseHexDigit(char c)
{
    const int value = HexValue(c);
    if (value < 0)
    {
        throw FormatException("Could not find any recognizable digits.");
    }
    return value;
}

[[nodiscard]] std::vector<std::uint8_t> BytesOf(std::string_view str)
{
    return {str.begin(), str.end()};
}

}  // namespace

std::string StringHelper::UnicodeToGB(std::string_view text)
{
    // Work in UTF-16 so that an escaped surrogate pair next to its partner becomes one character.
    std::u16string units;
    // Enough for any input: no UTF-8 byte yields more than one unit, and an escape spends six
    // characters on one.
    units.reserve(text.size());
    std::size_t literalStart = 0;
    auto flushLiteral = [&](std::size_t end)
    { units += ToUtf16(text.substr(literalStart, end - literalStart)); };
    std::size_t i = 0;
    while (i < text.size())
    {
        const bool isEscape = text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u' &&
                              IsWordCharacter(text[i + 2]) && IsWordCharacter(text[i + 3]) &&
                              IsWordCharacter(text[i + 4]) && IsWordCharacter(text[i + 5]);
        if (!isEscape)
        {
            ++i;
            continue;
        }
        // The text before the escape has to go in first to keep the order.
        flushLiteral(i);
        int unit = 0;
        for (std::size_t digit = 2; digit < 6; ++digit)
        {
            unit = unit * 16 + ParseHexDigit(text[i + digit]);
        }
        units.push_back(static_cast<char16_t>(unit));
        i += 6;
        literalStart = i;
    }
    flushLiteral(text.size());
    return FromUtf16(units);
}

std::vector<std::uint8_t> StringHelper::ToBytes(std::string_view str)
{
    return BytesOf(str);
}

std::vector<std::uint8_t> StringHelper::ToByteArray(std::string_view str)
{
    return BytesOf(str);
}

std::vector<std::uint8_t> StringHelper::ToUtf8(std::string_view str)
{
    return BytesOf(str);
}

std::vector<std::uint8_t> StringHelper::HexToBytes(std::string_view hexString)
{
    if (hexString.size() % 2 != 0)
    {
        throw ArgumentException(Format("The binary key cannot have an odd number of digits: {0}", hexString));
    }
    std::vector<std::uint8_t> bytes(hexString.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // High digit first: "1aFF" gives 26 and 255. Empty text skips the loop and gives no bytes.
        bytes[i] = static_cast<std::uint8_t>(ParseHexDigit(hexString[2 * i]) * 16 +
                                             ParseHexDigit(hexString[2 * i + 1]));
    }
    return bytes;
}

}  // namespace Vyr
