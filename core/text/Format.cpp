#include "core/text/Format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

constexpr std::string_view badFormatText = "Input string was not in a correct format.";
constexpr std::string_view badIndexText =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr std::string_view badSpecifierText = "Format specifier was invalid.";

// Numbers are written the invariant way: '.' for decimals, ',' between thousands, "n %" for percent.
constexpr int defaultDecimals = 2;
constexpr int defaultExponentDigits = 6;
// Shortest round-trip text switches to exponent form past this many integer digits (as the
// system's own number texts do).
constexpr int doubleGeneralDigits = 15;
constexpr int floatGeneralDigits = 7;

[[noreturn]] void ThrowBadSpecifier()
{
    throw FormatException(std::string(badSpecifierText));
}

/// A standard numeric format: one letter and an optional precision of up to two digits.
struct NumericFormat
{
    char kind = 'G';  // upper-cased letter
    bool lower = false;
    std::optional<int> precision;
};

NumericFormat ParseNumericFormat(std::string_view format)
{
    NumericFormat parsed;
    if (format.empty())
    {
        return parsed;
    }
    const char letter = format[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter || format.size() > 3)
    {
        ThrowBadSpecifier();
    }
    parsed.lower = letter >= 'a';
    parsed.kind = static_cast<char>(parsed.lower ? letter - 'a' + 'A' : letter);
    if (format.size() > 1)
    {
        int precision = 0;
        const auto* begin = format.data() + 1;
        const auto* end = format.data() + format.size();
        const auto [last, error] = std::from_chars(begin, end, precision);
        if (error != std::errc{} || last != end)
        {
            ThrowBadSpecifier();
        }
        parsed.precision = precision;
    }
    return parsed;
}

void AppendZeros(std::string& out, int count)
{
    if (count > 0)
    {
        out.append(static_cast<std::size_t>(count), '0');
    }
}

/// Appends `digits` (an integer part) with ',' between groups of three.
void AppendGrouped(std::string& out, std::string_view digits)
{
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += digits.substr(0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3)
    {
        out += ',';
        out += digits.substr(i, 3);
    }
}

/// "E+XX" style exponent with at least `minDigits` digits.
void AppendExponent(std::string& out, char letter, int exponent, int minDigits)
{
    out += letter;
    out += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    AppendZeros(out, minDigits - static_cast<int>(digits.size()));
    out += digits;
}

/// A fixed-point number split into its sign, integer digits and decimal digits.
struct FixedText
{
    bool negative = false;
    std::string integer;
    std::string decimals;
};

/// The text of one std::to_chars call, in a buffer of its own.
template <std::size_t Size>
class CharsText
{
public:
    template <typename... Args>
    explicit CharsText(const Args&... args)
    {
        const auto result = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), args...);
        size_ = static_cast<std::size_t>(result.ptr - buffer_.data());
    }

    [[nodiscard]] std::string_view View() const noexcept { return {buffer_.data(), size_}; }

private:
    std::array<char, Size>
        buffer_;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before it is read
    std::size_t size_ = 0;
};

// Room for any double in fixed notation with up to 99 decimals (309 integer digits at most).
using RealText = CharsText<512>;
using IntegerText = CharsText<24>;

/// Adds one unit in the last place of a digit string; returns false when it carried out of it.
bool IncrementDigits(std::string& digits)
{
    // Reverse iterators rather than a reversed view: clang 14 cannot use libstdc++ 12's views here.
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit)  // NOLINT(modernize-loop-convert)
    {
        if (*digit != '9')
        {
            ++*digit;
            return true;
        }
        *digit = '0';
    }
    return false;
}

/// Whether `value` is exactly representable with `decimals` fractional decimal digits; its
/// binary fraction then has at most that many bits, since 2^-k needs exactly k decimal digits.
bool HasAtMostDecimals(double value, int decimals)
{
    if (value == std::trunc(value))
    {
        return true;
    }
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);  // value = mantissa * 2^exponent, 0.5 <= |m| < 1
    const auto bits = static_cast<std::uint64_t>(std::ldexp(std::fabs(mantissa), 53));
    const int fractionBits = 53 - exponent - std::countr_zero(bits);
    return fractionBits <= decimals;
}

/// `value` with exactly `decimals` decimals, correctly rounded, halves away from zero.
FixedText ToFixed(double value, int decimals)
{
    // to_chars rounds exact halves to even; the system's number texts round them away from zero.
    // A half can only be exact when one more decimal holds the value exactly: then that longer
    // text is exact too, and is rounded here by its last digit.
    const int digits = decimals + 1;
    const bool exactInOneMore = HasAtMostDecimals(value, digits);
    const RealText chars(value, std::chars_format::fixed, exactInOneMore ? digits : decimals);
    std::string_view text = chars.View();

    FixedText fixed;
    if (!text.empty() && text[0] == '-')
    {
        fixed.negative = true;
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    fixed.integer = std::string(text.substr(0, point));
    if (point != std::string_view::npos)
    {
        fixed.decimals = std::string(text.substr(point + 1));
    }
    if (exactInOneMore)
    {
        const char dropped = fixed.decimals.back();
        fixed.decimals.pop_back();
        if (dropped >= '5' && !IncrementDigits(fixed.decimals) && !IncrementDigits(fixed.integer))
        {
            fixed.integer.insert(fixed.integer.begin(), '1');
        }
    }
    return fixed;
}

void AppendFixed(std::string& out, const FixedText& fixed, bool grouped)
{
    if (fixed.negative)
    {
        out += '-';
    }
    if (grouped)
    {
        AppendGrouped(out, fixed.integer);
    }
    else
    {
        out += fixed.integer;
    }
    if (!fixed.decimals.empty())
    {
        out += '.';
        out += fixed.decimals;
    }
}

/// Significant digits (no trailing zeros) and the decimal exponent of the first one.
struct Significand
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

/// The shortest digits that read back as `value`, or `precision` significant digits.
template <typename Real>
Significand ToSignificand(Real value, std::optional<int> precision)
{
    const RealText chars = precision ? RealText(value, std::chars_format::scientific, *precision - 1)
                                     : RealText(value, std::chars_format::scientific);
    std::string_view text = chars.View();
    Significand significand;
    if (text[0] == '-')
    {
        significand.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    for (const char c : text.substr(0, e))
    {
        if (c != '.')
        {
            significand.digits += c;
        }
    }
    std::from_chars(text.data() + e + 2, text.data() + text.size(), significand.exponent);
    if (text[e + 1] == '-')
    {
        significand.exponent = -significand.exponent;
    }
    while (significand.digits.size() > 1 && significand.digits.back() == '0')
    {
        significand.digits.pop_back();
    }
    if (value == 0)
    {
        significand.exponent = 0;
    }
    return significand;
}

/// The general layout: fixed notation unless the number has more integer digits than
/// `maxDigits` or starts further than four places behind the point.
void AppendGeneral(std::string& out, const Significand& number, int maxDigits, char exponentLetter)
{
    if (number.negative)
    {
        out += '-';
    }
    const int digitCount = static_cast<int>(number.digits.size());
    const int scale = number.exponent + 1;
    if (scale > maxDigits || scale < -3)
    {
        out += number.digits[0];
        if (digitCount > 1)
        {
            out += '.';
            out.append(number.digits, 1);
        }
        AppendExponent(out, exponentLetter, number.exponent, 2);
        return;
    }
    if (scale <= 0)
    {
        out += "0.";
        AppendZeros(out, -scale);
        out += number.digits;
        return;
    }
    if (digitCount <= scale)
    {
        out += number.digits;
        AppendZeros(out, scale - digitCount);
        return;
    }
    out.append(number.digits, 0, static_cast<std::size_t>(scale));
    out += '.';
    out.append(number.digits, static_cast<std::size_t>(scale));
}

void AppendScientific(std::string& out, double value, int decimals, char letter)
{
    const RealText chars(value, std::chars_format::scientific, decimals);
    const std::string_view text = chars.View();
    const auto e = text.find('e');
    out += text.substr(0, e);
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    AppendExponent(out, letter, text[e + 1] == '-' ? -exponent : exponent, 3);
}

template <typename Real>
void AppendReal(std::string& out, Real value, std::string_view format, int generalDigits)
{
    const NumericFormat spec = ParseNumericFormat(format);
    if (std::isnan(value))
    {
        out += "NaN";
        return;
    }
    if (std::isinf(value))
    {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    const int decimals = spec.precision.value_or(defaultDecimals);
    switch (spec.kind)
    {
        case 'G':
            if (spec.precision && *spec.precision > 0)
            {
                AppendGeneral(out, ToSignificand(value, spec.precision), *spec.precision,
                              spec.lower ? 'e' : 'E');
                return;
            }
            [[fallthrough]];
        case 'R':
        {
            const Significand shortest = ToSignificand(value, std::nullopt);
            AppendGeneral(out, shortest, std::max(static_cast<int>(shortest.digits.size()), generalDigits),
                          spec.lower ? 'e' : 'E');
            return;
        }
        case 'F':
            AppendFixed(out, ToFixed(value, decimals), false);
            return;
        case 'N':
            AppendFixed(out, ToFixed(value, decimals), true);
            return;
        case 'P':
            AppendFixed(out, ToFixed(static_cast<double>(value) * 100.0, decimals), true);
            out += " %";
            return;
        case 'E':
            AppendScientific(out, value, spec.precision.value_or(defaultExponentDigits),
                             spec.lower ? 'e' : 'E');
            return;
        default:
            ThrowBadSpecifier();
    }
}

/// Decimal digits of a magnitude.
std::string MagnitudeDigits(std::uint64_t magnitude)
{
    return std::string(IntegerText(magnitude).View());
}

void AppendIntegral(std::string& out, bool negative, std::uint64_t magnitude, std::string_view format)
{
    const NumericFormat spec = ParseNumericFormat(format);
    switch (spec.kind)
    {
        case 'G':
        case 'D':
        {
            const std::string digits = MagnitudeDigits(magnitude);
            if (negative)
            {
                out += '-';
            }
            if (spec.kind == 'D')
            {
                AppendZeros(out, spec.precision.value_or(0) - static_cast<int>(digits.size()));
            }
            out += digits;
            return;
        }
        case 'X':
        {
            // Signed callers hand a negative number over as its two's complement in its own width.
            std::string digits(IntegerText(magnitude, 16).View());
            if (!spec.lower)
            {
                for (char& c : digits)
                {
                    c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
                }
            }
            AppendZeros(out, spec.precision.value_or(0) - static_cast<int>(digits.size()));
            out += digits;
            return;
        }
        case 'F':
        case 'N':
        case 'P':
        {
            FixedText fixed;
            fixed.negative = negative && magnitude != 0;
            fixed.integer = MagnitudeDigits(magnitude);
            if (spec.kind == 'P' && magnitude != 0)
            {
                fixed.integer += "00";
            }
            fixed.decimals.assign(static_cast<std::size_t>(spec.precision.value_or(defaultDecimals)), '0');
            AppendFixed(out, fixed, spec.kind != 'F');
            if (spec.kind == 'P')
            {
                out += " %";
            }
            return;
        }
        case 'E':
        {
            const auto value = static_cast<double>(magnitude);
            AppendScientific(out, negative ? -value : value, spec.precision.value_or(defaultExponentDigits),
                             spec.lower ? 'e' : 'E');
            return;
        }
        default:
            ThrowBadSpecifier();
    }
}

/// UTF-16 units of a UTF-8 text: what an alignment width counts.
std::size_t TextWidth(std::string_view text)
{
    std::size_t width = 0;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0U) != 0x80U)
        {
            width += (byte & 0xF8U) == 0xF0U ? 2 : 1;
        }
    }
    return width;
}

/// One "{...}" item, parsed.
struct FormatItem
{
    std::size_t index = 0;
    int alignment = 0;
    std::string_view format;
    std::size_t end = 0;  // one past the closing '}'
};

bool IsSpace(char c)
{
    return c == ' ';
}

/// Parses the item whose '{' is at `open`; nullopt when it is malformed.
std::optional<FormatItem> ParseItem(std::string_view text, std::size_t open)
{
    constexpr std::size_t maxIndex = 1000000;
    constexpr int maxAlignment = 1000000;
    FormatItem item;
    std::size_t at = open + 1;
    const auto digitAt = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };

    if (!digitAt(at))
    {
        return std::nullopt;
    }
    while (digitAt(at))
    {
        item.index = item.index * 10 + static_cast<std::size_t>(text[at] - '0');
        if (item.index >= maxIndex)
        {
            return std::nullopt;
        }
        ++at;
    }
    while (at < text.size() && IsSpace(text[at]))
    {
        ++at;
    }
    if (at < text.size() && text[at] == ',')
    {
        ++at;
        while (at < text.size() && IsSpace(text[at]))
        {
            ++at;
        }
        const bool leftAlign = at < text.size() && text[at] == '-';
        if (leftAlign)
        {
            ++at;
        }
        if (!digitAt(at))
        {
            return std::nullopt;
        }
        int width = 0;
        while (digitAt(at))
        {
            width = width * 10 + (text[at] - '0');
            if (width >= maxAlignment)
            {
                return std::nullopt;
            }
            ++at;
        }
        item.alignment = leftAlign ? -width : width;
        while (at < text.size() && IsSpace(text[at]))
        {
            ++at;
        }
    }
    if (at < text.size() && text[at] == ':')
    {
        const std::size_t formatStart = ++at;
        while (at < text.size() && text[at] != '}')
        {
            if (text[at] == '{')
            {
                return std::nullopt;
            }
            ++at;
        }
        item.format = text.substr(formatStart, at - formatStart);
    }
    if (at >= text.size() || text[at] != '}')
    {
        return std::nullopt;
    }
    item.end = at + 1;
    return item;
}

void AppendAligned(std::string& out, const FormatArg& arg, const FormatItem& item)
{
    if (item.alignment == 0)
    {
        arg.AppendTo(out, item.format);
        return;
    }
    std::string value;
    arg.AppendTo(value, item.format);
    const auto width = static_cast<std::size_t>(item.alignment < 0 ? -item.alignment : item.alignment);
    const std::size_t used = TextWidth(value);
    const std::size_t padding = used < width ? width - used : 0;
    if (item.alignment > 0)
    {
        out.append(padding, ' ');
    }
    out += value;
    if (item.alignment < 0)
    {
        out.append(padding, ' ');
    }
}

/// The next '{' or '}' from `from`, or npos. (find_first_of searches its set once per character.)
std::size_t FindBrace(std::string_view text, std::size_t from) noexcept
{
    for (std::size_t i = from; i < text.size(); ++i)
    {
        if (text[i] == '{' || text[i] == '}')
        {
            return i;
        }
    }
    return std::string_view::npos;
}

/// The one composite-format scanner; `strict` decides whether a bad item throws or stays as text.
std::string Compose(std::string_view text, FormatArgs args, bool strict)
{
    std::string out;
    out.reserve(text.size() + args.size() * 8);
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t brace = FindBrace(text, at);
        if (brace == std::string_view::npos)
        {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, brace - at);
        const bool doubled = brace + 1 < text.size() && text[brace + 1] == text[brace];
        if (doubled)
        {
            out += text[brace];
            at = brace + 2;
            continue;
        }
        if (text[brace] == '}')
        {
            if (strict)
            {
                throw FormatException(std::string(badFormatText));
            }
            out += '}';
            at = brace + 1;
            continue;
        }
        const std::optional<FormatItem> item = ParseItem(text, brace);
        if (!item)
        {
            if (strict)
            {
                throw FormatException(std::string(badFormatText));
            }
            out += '{';
            at = brace + 1;
            continue;
        }
        if (item->index >= args.size())
        {
            if (strict)
            {
                throw FormatException(std::string(badIndexText));
            }
            out += text.substr(brace, item->end - brace);
        }
        else if (strict)
        {
            AppendAligned(out, args[item->index], *item);
        }
        else
        {
            const std::size_t mark = out.size();
            try
            {
                AppendAligned(out, args[item->index], *item);
            }
            catch (...)
            {
                out.resize(mark);
                out += text.substr(brace, item->end - brace);
            }
        }
        at = item->end;
    }
    return out;
}

}  // namespace

namespace FormatDetail
{

void AppendInteger(std::string& out, std::int64_t value, std::string_view format)
{
    // The magnitude of the most negative value does not fit the signed type; compute it unsigned.
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    AppendIntegral(out, negative, magnitude, format);
}

void AppendUnsigned(std::string& out, std::uint64_t value, std::string_view format)
{
    AppendIntegral(out, false, value, format);
}

void AppendDouble(std::string& out, double value, std::string_view format)
{
    AppendReal(out, value, format, doubleGeneralDigits);
}

void AppendFloat(std::string& out, float value, std::string_view format)
{
    AppendReal(out, value, format, floatGeneralDigits);
}

}  // namespace FormatDetail

std::string FormatList(std::string_view format, FormatArgs args)
{
    return Compose(format, args, true);
}

std::string SafeFormatList(std::string_view format, FormatArgs args) noexcept
{
    return Compose(format, args, false);
}

}  // namespace Vyr
