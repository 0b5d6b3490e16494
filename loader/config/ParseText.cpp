/*
 * Turns stored text into numbers and booleans without consulting the locale. The numeric TryParse
 * forms share FromChars, which trims, handles the plus sign and demands that the whole text is
 * used up; booleans are compared as words instead. Each Parse form calls its TryParse twin and
 * throws on nullopt, so both accept exactly the same texts.
 */
#include "loader/config/ParseText.h"

#include <charconv>
#include <string>
#include <system_error>

#include "core/errors/Exception.h"

namespace Vyr
{

namespace
{

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Returns a view into the caller's text without copying. Text made only of blanks gives an empty
// view.
std::string_view Trim(std::string_view text, std::string_view blanks = kWhiteSpace) noexcept
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// from_chars takes a '-' but not a '+'.
template <typename T>
std::optional<T> FromChars(std::string_view text) noexcept
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and be read as -5. "++5" and "+ 5" need no
        // test, since from_chars accepts neither a plus nor a leading space.
        if (!text.empty() && text.front() == '-')
        {
            return std::nullopt;
        }
    }
    if (text.empty())
    {
        return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
    {
        // The general format takes both "1500" and "1.5e3". It also reads "inf" and "nan", so a
        // caller that needs a finite number has to check for itself.
        result = std::from_chars(text.data(), end, value, std::chars_format::general);
    }
    else
    {
        // Base 10. For unsigned types from_chars recognises no minus sign, so "-1" is refused
        // rather than wrapped around.
        result = std::from_chars(text.data(), end, value);
    }
    // The first condition catches values out of range, such as "2147483648" for Int32; the second
    // catches leftovers, such as the "a" of "12a".
    if (result.ec != std::errc{} || result.ptr != end)
    {
        return std::nullopt;
    }
    return value;
}

// The message quotes the text as it was passed in, before trimming; `typeName` serves only that
// message.
template <typename T>
T OrThrow(std::optional<T> value, std::string_view text, std::string_view typeName)
{
    if (!value)
    {
        throw FormatException("The input string '" + std::string(text) +
                              "' was not in a correct format for " + std::string(typeName) + ".");
    }
    return *value;
}

// Folds only the letters A to Z, so the result is the same in any locale. The length test comes
// first and keeps both indexes in range.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) noexcept
{
    if (text.size() != word.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(word[i]))
        {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::int32_t> ParseText::TryParseInt32(std::string_view text) noexcept
{
    return FromChars<std::int32_t>(text);
}

std::optional<std::uint32_t> ParseText::TryParseUInt32(std::string_view text) noexcept
{
    return FromChars<std::uint32_t>(text);
}

std::optional<double> ParseText::TryParseDouble(std::string_view text) noexcept
{
    return FromChars<double>(text);
}

// Parsed directly as float, not narrowed from double: "1e39" is a valid double but out of range
// here, so it gives nullopt.
std::optional<float> ParseText::TryParseSingle(std::string_view text) noexcept
{
    return FromChars<float>(text);
}

// The blanks are written as a string_view literal because it keeps the embedded NUL, where a plain
// C string would end at it. NULs are trimmed at both ends, but one inside the word makes the
// comparison fail.
std::optional<bool> ParseText::TryParseBoolean(std::string_view text) noexcept
{
    using namespace std::string_view_literals;
    // Trailing NUL characters are blanks here too, as in stored texts padded by other writers.
    const std::string_view word = Trim(text, " \t\n\v\f\r\0"sv);
    if (EqualsIgnoringCase(word, "True"))
    {
        return true;
    }
    if (EqualsIgnoringCase(word, "False"))
    {
        return false;
    }
    return std::nullopt;
}

std::int32_t ParseText::ParseInt32(std::string_view text)
{
    return OrThrow(TryParseInt32(text), text, "Int32");
}

std::uint32_t ParseText::ParseUInt32(std::string_view text)
{
    return OrThrow(TryParseUInt32(text), text, "UInt32");
}

double ParseText::ParseDouble(std::string_view text)
{
    return OrThrow(TryParseDouble(text), text, "Double");
}

float ParseText::ParseSingle(std::string_view text)
{
    return OrThrow(TryParseSingle(text), text, "Single");
}

bool ParseText::ParseBoolean(std::string_view text)
{
    // Does not use OrThrow because the message for booleans is worded differently.
    const auto value = TryParseBoolean(text);
    if (!value)
    {
        throw FormatException("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
    }
    return *value;
}

}  // namespace Vyr
