/*
 * Checks FormatDateTime against tables of patterns and expected texts: custom patterns built from
 * fields, one-letter standard patterns, and patterns that must throw. Two fixed moments serve as
 * input, one in the afternoon with a fraction of a second and one just after midnight without, so
 * that 12-hour and optional-fraction fields show both of their forms.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/errors/Exception.h"
#include "platform/logs/DateTimeFormat.h"

namespace Vyr
{
namespace
{

using namespace std::chrono;

// 2026-03-07 (a Saturday) 15:04:05.1234567
const DateTime Afternoon =
    DateTime{sys_days{year{2026} / 3 / 7}} + hours{15} + minutes{4} + seconds{5} + TimeSpan{1'234'567};
// 2009-01-02 (a Friday) 00:00:09, a whole second
const DateTime Midnight = DateTime{sys_days{year{2009} / 1 / 2}} + seconds{9};

// One table row, shared by the two tests that compare texts.
struct Case
{
    DateTime Value;
    const char* Pattern = "";
    const char* Expected = "";
};

TEST(DateTimeFormatTest, CustomPatternsReadTheFieldsInTheInvariantCulture)
{
    // Some rows hold special cases. Hour 0 reads as 12 with "h", and "FFF" on a whole second
    // vanishes together with the dot before it. Quoted text and a letter after a backslash are
    // copied, while "%d" means the day field alone, giving 7 and not the standard short date.
    // Characters that aren't fields, such as the last one in the final row, pass through
    // unchanged.
    const Case cases[] = {
        {Afternoon, "yyyy.MM.dd.HH:mm:ss", "2026.03.07.15:04:05"},
        {Afternoon, "yyyy-MM-dd HH:mm:ss", "2026-03-07 15:04:05"},
        {Afternoon, "y yy yyy yyyyy", "26 26 2026 02026"},
        {Afternoon, "M MM MMM MMMM", "3 03 Mar March"},
        {Afternoon, "d dd ddd dddd", "7 07 Sat Saturday"},
        {Afternoon, "h hh H HH t tt", "3 03 15 15 P PM"},
        {Midnight, "h hh H HH tt", "12 12 0 00 AM"},
        {Afternoon, "m mm s ss", "4 04 5 05"},
        {Afternoon, "f ff fff fffffff", "1 12 123 1234567"},
        {Afternoon, "ss.FFF", "05.123"},
        {Midnight, "ss.FFF", "09"},
        {Afternoon, R"('yyyy' "MM" \d %d)", "yyyy MM d 7"},
        {Afternoon, "K z zz zzz g", "Z +0 +00 +00:00 A.D."},
        {Afternoon, "HH::mm//年", "15::04//年"},
    };
    for (const Case& c : cases)
    {
        // The pattern is added to the message because it tells which row failed.
        EXPECT_EQ(FormatDateTime(c.Value, c.Pattern), c.Expected) << c.Pattern;
    }
}

TEST(DateTimeFormatTest, OneLetterPatternsAreTheStandardOnes)
{
    // A single letter selects a whole layout here: "d" gives the full date, where the same letter
    // inside a longer pattern gives just the day. An empty pattern gives the same text as "G".
    const Case cases[] = {
        {Afternoon, "d", "03/07/2026"},
        {Afternoon, "D", "Saturday, 07 March 2026"},
        {Afternoon, "f", "Saturday, 07 March 2026 15:04"},
        {Afternoon, "F", "Saturday, 07 March 2026 15:04:05"},
        {Afternoon, "g", "03/07/2026 15:04"},
        {Afternoon, "G", "03/07/2026 15:04:05"},
        {Afternoon, "", "03/07/2026 15:04:05"},
        {Afternoon, "M", "March 07"},
        {Afternoon, "o", "2026-03-07T15:04:05.1234567Z"},
        {Afternoon, "R", "Sat, 07 Mar 2026 15:04:05 GMT"},
        {Afternoon, "s", "2026-03-07T15:04:05"},
        {Afternoon, "t", "15:04"},
        {Afternoon, "T", "15:04:05"},
        {Afternoon, "u", "2026-03-07 15:04:05Z"},
        {Afternoon, "y", "2026 March"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FormatDateTime(c.Value, c.Pattern), c.Expected) << c.Pattern;
    }
}

TEST(DateTimeFormatTest, PatternsItCannotReadAreRefused)
{
    // In order: an unknown single letter, a quote that is never closed, a backslash and a percent
    // sign with nothing after them, and nine fraction digits, where seven are accepted above.
    for (const char* pattern : {"q", "'open", "HH\\", "%", "fffffffff"})
    {
        EXPECT_THROW((void)FormatDateTime(Afternoon, pattern), FormatException) << pattern;
    }
}

}  // namespace
}  // namespace Vyr
