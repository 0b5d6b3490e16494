/*
 * Formats a date-time by splitting it once into calendar fields and then walking a pattern from
 * left to right. A one-letter pattern is first swapped for its spelled-out form, so both kinds run
 * through FormatCustom. That loop hands quoted text to AppendQuoted and runs of one letter to
 * AppendSpecifier, and copies what neither takes. The helpers append to one output string that is
 * local to the call, so an exception leaves no partial result with the caller.
 */
#include "platform/logs/DateTimeFormat.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

// Indexed by Month - 1, since months count from 1; DayNames below is indexed by the weekday
// directly, with Sunday first.
constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
// Seven digits are the full resolution of Reading::Ticks, which counts ten-millionths of a second.
constexpr int MaxFractionDigits = 7;

struct Reading
{
    int Year = 0;
    unsigned Month = 0;    // 1-12
    unsigned Day = 0;      // 1-31
    unsigned Weekday = 0;  // 0 is Sunday
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    std::int64_t Ticks = 0;  // within the second, 0-9999999
};

// Rounds down to the day instead of toward zero, so that moments before 1970 read correctly: one
// second before the epoch gives 31 December 1969 with 23:59:59 in the day, not a negative time on
// 1 January.
Reading Split(DateTime value)
{
    using namespace std::chrono;
    const auto day = floor<days>(value);
    const year_month_day date{day};
    const auto inDay = value - day;
    Reading reading;
    reading.Year = static_cast<int>(date.year());
    reading.Month = static_cast<unsigned>(date.month());
    reading.Day = static_cast<unsigned>(date.day());
    reading.Weekday = weekday{day}.c_encoding();
    reading.Hour = static_cast<int>(duration_cast<hours>(inDay).count());
    reading.Minute = static_cast<int>(duration_cast<minutes>(inDay).count() % 60);
    reading.Second = static_cast<int>(duration_cast<seconds>(inDay).count() % 60);
    reading.Ticks = (inDay % seconds{1}).count();
    return reading;
}

// The sign is written ahead of the padding and does not count toward the width: -5 with width 4
// gives "-0005". The width is a minimum, so 2024 with width 2 is still "2024".
void AppendPadded(std::string& out, std::int64_t value, int width)
{
    if (value < 0)
    {
        out += '-';
        value = -value;
    }
    fmt::format_to(std::back_inserter(out), "{:0{}}", value, width);
}

// A single-letter pattern, spelled out in the invariant culture.
std::string_view Standard(char letter)
{
    // The results are custom patterns and go back through FormatCustom, so their letters follow
    // the same rules as a caller's pattern.
    switch (letter)
    {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm':
            return "MMMM dd";
        case 'O':
        case 'o':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'R':
        case 'r':
            // The quotes matter here: without them the M of GMT would be read as the month number.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'Y':
        case 'y':
            return "yyyy MMMM";
        default:
            throw FormatException(std::string("Input string was not in a correct format: unknown date-time "
                                              "format \"") +
                                  letter + "\".");
    }
}

// Counts the character at `at` itself, so the result is at least 1 and the caller's loop moves on:
// "yyyy-MM" at 0 gives 4.
std::size_t RepeatCount(std::string_view format, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < format.size() && format[end] == format[at])
    {
        ++end;
    }
    return end - at;
}

// Copies a quoted literal starting at the opening quote; returns the position after the closing one.
std::size_t AppendQuoted(std::string& out, std::string_view format, std::size_t at)
{
    // Only the same kind of quote closes the literal, so a double quote inside single quotes is
    // plain text.
    const char quote = format[at];
    std::size_t i = at + 1;
    while (i < format.size())
    {
        const char c = format[i];
        if (c == quote)
        {
            return i + 1;
        }
        if (c == '\\')
        {
            // A backslash as the last character has nothing to escape; leaving the loop ends in
            // the same error as a missing quote.
            if (i + 1 >= format.size())
            {
                break;
            }
            out += format[i + 1];
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    throw FormatException("Cannot find a matching quote character for the character '" +
                          std::string(1, quote) + "'.");
}

void AppendFraction(std::string& out, const Reading& reading, char letter, std::size_t count)
{
    if (count > MaxFractionDigits)
    {
        throw FormatException("Input string was not in a correct format: more than seven fraction digits.");
    }
    // Drops the digits that were not asked for, one division each, without rounding: 1239999 ticks
    // with three digits are divided four times and give 123.
    std::int64_t fraction = reading.Ticks;
    for (std::size_t i = count; i < MaxFractionDigits; ++i)
    {
        fraction /= 10;
    }
    std::string digits;
    // The padding restores leading zeros: 500000 ticks (0.05 s) with two digits become 5 and are
    // written "05".
    AppendPadded(digits, fraction, static_cast<int>(count));
    if (letter == 'F')
    {
        // The letter F drops trailing zeros: "120" becomes "12", and "000" becomes nothing.
        while (!digits.empty() && digits.back() == '0')
        {
            digits.pop_back();
        }
        // An empty fraction takes its decimal point with it.
        if (digits.empty() && !out.empty() && out.back() == '.')
        {
            out.pop_back();
        }
    }
    out += digits;
}

// Writes the specifier `letter` repeated `count` times; false when the letter is no specifier.
bool AppendSpecifier(std::string& out, const Reading& reading, char letter, std::size_t count)
{
    // Longer runs of the hour, minute, second forms write no more than two digits: "HHHH" gives
    // the same as "HH", and the caller still skips the whole run.
    const int twoAtMost = count >= 2 ? 2 : 1;
    switch (letter)
    {
        case 'd':
            if (count <= 2)
            {
                AppendPadded(out, reading.Day, static_cast<int>(count));
            }
            else
            {
                const std::string_view name = DayNames[reading.Weekday];
                // One or two letters give the number, three the short name, four or more the full
                // one: 5, 05, Tue, Tuesday.
                out += count == 3 ? name.substr(0, 3) : name;
            }
            return true;
        case 'f':
        case 'F':
            AppendFraction(out, reading, letter, count);
            return true;
        case 'g':
            out += "A.D.";
            return true;
        case 'h':
            // On the 12-hour clock both 0 and 12 are written as 12, and 13 becomes 1.
            AppendPadded(out, reading.Hour % 12 == 0 ? 12 : reading.Hour % 12, twoAtMost);
            return true;
        case 'H':
            AppendPadded(out, reading.Hour, twoAtMost);
            return true;
        case 'K':
            // The count is ignored, so a run of K writes a single Z.
            out += 'Z';
            return true;
        case 'm':
            AppendPadded(out, reading.Minute, twoAtMost);
            return true;
        case 'M':
            if (count <= 2)
            {
                AppendPadded(out, reading.Month, static_cast<int>(count));
            }
            else
            {
                const std::string_view name = MonthNames[reading.Month - 1];
                out += count == 3 ? name.substr(0, 3) : name;
            }
            return true;
        case 's':
            AppendPadded(out, reading.Second, twoAtMost);
            return true;
        case 't':
            out += count == 1 ? (reading.Hour < 12 ? "A" : "P") : (reading.Hour < 12 ? "AM" : "PM");
            return true;
        case 'y':
            if (count <= 2)
            {
                // For 2005, "yy" gives "05" and "y" gives "5"; from three letters on, the whole
                // year is written, padded to the run's length.
                AppendPadded(out, std::abs(reading.Year) % 100, static_cast<int>(count));
            }
            else
            {
                AppendPadded(out, reading.Year, static_cast<int>(count));
            }
            return true;
        case 'z':
            // The reading is a UTC value: its offset is zero.
            out += count == 1 ? "+0" : count == 2 ? "+00" : "+00:00";
            return true;
        default:
            // Nothing has been appended at this point, so the caller can copy the character
            // itself.
            return false;
    }
}

std::string FormatCustom(const Reading& reading, std::string_view format)
{
    std::string out;
    std::size_t i = 0;
    while (i < format.size())
    {
        const char c = format[i];
        if (c == '\'' || c == '"')
        {
            i = AppendQuoted(out, format, i);
            continue;
        }
        if (c == '\\' || c == '%')
        {
            // Both signs need a character after them, and "%%" is refused as well, because a
            // percent sign cannot be its own specifier.
            if (i + 1 >= format.size() || (c == '%' && format[i + 1] == '%'))
            {
                throw FormatException("Input string was not in a correct format: a pattern ends in \"" +
                                      std::string(1, c) + "\".");
            }
            // An escape writes the next character as it is; a percent sign makes it a lone specifier.
            if (c == '\\' || !AppendSpecifier(out, reading, format[i + 1], 1))
            {
                out += format[i + 1];
            }
            i += 2;
            continue;
        }
        // The whole run is measured first because its length selects the form: "MMMM" is one month
        // name, not four numbers.
        const std::size_t count = RepeatCount(format, i);
        if (AppendSpecifier(out, reading, c, count))
        {
            i += count;
        }
        else
        {
            // Copies one character of the run; the next round handles the rest in the same way.
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string FormatDateTime(DateTime value, std::string_view format)
{
    const Reading reading = Split(value);
    if (format.empty())
    {
        return FormatCustom(reading, Standard('G'));
    }
    // A lone letter is never read as a custom specifier. For 5 March 2024, "d" gives "03/05/2024",
    // while "%d" is two characters long, takes the custom path and gives "5".
    if (format.size() == 1)
    {
        return FormatCustom(reading, Standard(format[0]));
    }
    return FormatCustom(reading, format);
}

}  // namespace Vyr
