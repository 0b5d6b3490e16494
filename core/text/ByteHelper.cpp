#include "core/text/ByteHelper.h"

#include <algorithm>

#include "core/text/Utf16.h"

namespace Vyr
{
namespace
{

constexpr std::string_view UpperDigits = "0123456789ABCDEF";
constexpr std::string_view LowerDigits = "0123456789abcdef";

void AppendHex(std::string& out, std::uint8_t value, std::string_view digits, std::size_t width)
{
    const std::size_t significant = value >= 0x10 ? 2 : 1;
    out.append(width > significant ? width - significant : 0, '0');
    if (significant == 2)
    {
        out.push_back(digits[value >> 4U]);
    }
    out.push_back(digits[value & 0x0FU]);
}

}  // namespace

void ByteHelper::CheckRange(std::size_t size, int offset, int count)
{
    if (offset < 0 || count < 0)
    {
        throw ArgumentOutOfRangeException("Non-negative number required.");
    }
    if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > size)
    {
        throw ArgumentException(
            "Offset and length were out of bounds for the array or count is greater than the number of "
            "elements "
            "from index to the end of the source collection.");
    }
}

std::string ByteHelper::ToHex(std::uint8_t b)
{
    std::string out;
    AppendHex(out, b, UpperDigits, 2);
    return out;
}

std::string ByteHelper::ToHex(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes)
    {
        AppendHex(out, b, UpperDigits, 2);
    }
    return out;
}

std::string ByteHelper::ToHex(std::span<const std::uint8_t> bytes, std::string_view format)
{
    if (format.empty() || (format[0] != 'x' && format[0] != 'X') || format.size() > 3)
    {
        throw FormatException("Format specifier was invalid.");
    }
    std::size_t width = 0;
    for (const char digit : format.substr(1))
    {
        if (digit < '0' || digit > '9')
        {
            throw FormatException("Format specifier was invalid.");
        }
        width = width * 10 + static_cast<std::size_t>(digit - '0');
    }
    const std::string_view digits = format[0] == 'x' ? LowerDigits : UpperDigits;
    std::string out;
    out.reserve(bytes.size() * std::max<std::size_t>(width, 2));
    for (const std::uint8_t b : bytes)
    {
        AppendHex(out, b, digits, width);
    }
    return out;
}

std::string ByteHelper::ToHex(std::span<const std::uint8_t> bytes, int offset, int count)
{
    CheckRange(bytes.size(), offset, count);
    return ToHex(bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::string ByteHelper::ToStr(std::span<const std::uint8_t> bytes)
{
    return Utf8ToStr(bytes);
}

std::string ByteHelper::ToStr(std::span<const std::uint8_t> bytes, int index, int count)
{
    return Utf8ToStr(bytes, index, count);
}

std::string ByteHelper::Utf8ToStr(std::span<const std::uint8_t> bytes)
{
    // Round-tripping through UTF-16 replaces invalid sequences exactly as a text decoder does.
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return FromUtf16(ToUtf16(raw));
}

std::string ByteHelper::Utf8ToStr(std::span<const std::uint8_t> bytes, int index, int count)
{
    CheckRange(bytes.size(), index, count);
    return Utf8ToStr(bytes.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count)));
}

}  // namespace Vyr
