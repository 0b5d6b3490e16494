#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/errors/Exception.h"
#include "core/text/Format.h"

namespace Vyr
{
namespace
{

struct Named
{
    std::string name;
    [[nodiscard]] std::string ToString() const { return "Named(" + name + ")"; }
};

/// No name table: prints as its number.
enum class Color : std::uint8_t
{
    Red = 1,
    Blue = 11,
};

enum class Direction : std::int32_t
{
    North = 0,
    East = 2,
};

}  // namespace

template <>
struct EnumNames<Direction>
{
    static constexpr EnumEntry<Direction> Entries[] = {{Direction::North, "North"},
                                                       {Direction::East, "East"}};
};

namespace
{

struct Case
{
    std::string expected;
    std::string actual;
};

void ExpectAll(const std::vector<Case>& cases)
{
    for (const auto& [expected, actual] : cases)
    {
        EXPECT_EQ(actual, expected);
    }
}

TEST(FormatTest, PlaceholdersEscapesAndAlignment)
{
    ExpectAll({
        {"a 1 b", Format("a {0} b", 1)},
        {"2 1 2", Format("{1} {0} {1}", 1, 2)},
        {"{literal}", Format("{{literal}}")},
        {"{7}", Format("{{{0}}}", 7)},
        {"   42|", Format("{0,5}|", 42)},
        {"42   |", Format("{0,-5}|", 42)},
        {"  3.14", Format("{0,6:F2}", 3.14159)},
        {"toolong", Format("{0,3}", "toolong")},
        {"   中文", Format("{0,5}", "中文")},
        {"no items", Format("no items")},
        {"1 ,", Format("{0 } ,", 1)},
    });
}

TEST(FormatTest, ValuesPrintTheSystemsWay)
{
    const std::string owned = "owned";
    const char* missing = nullptr;
    const Named named{"x"};
    const Named* none = nullptr;
    ExpectAll({
        {"True False", Format("{0} {1}", true, false)},
        {"owned view c", Format("{0} {1} {2}", owned, std::string_view("view"), 'c')},
        {"[]", Format("[{0}]", missing)},
        {"Named(x) Named(x) []", Format("{0} {1} [{2}]", named, &named, none)},
        {"11 0B", Format("{0} {0:X2}", Color::Blue)},
        {"-9223372036854775808", Format("{0}", std::numeric_limits<std::int64_t>::min())},
        {"18446744073709551615", Format("{0}", std::numeric_limits<std::uint64_t>::max())},
        {"200", Format("{0}", std::uint8_t{200})},
    });
}

TEST(FormatTest, EnumsPrintTheirNameWhenTheyHaveANameTable)
{
    ExpectAll({
        {"East North", Format("{0} {1}", Direction::East, Direction::North)},
        {"East|East  |", Format("{0:G}|{0,-6}|", Direction::East)},
        {"2 02 2", Format("{0:D} {0:X2} {0:d}", Direction::East)},
        {"9", Format("{0}", static_cast<Direction>(9))},
        {"11 11 0B", Format("{0} {0:G} {0:X2}", Color::Blue)},
        {"East", SafeFormat("{0}", Direction::East)},
    });
}

TEST(FormatTest, IntegerFormats)
{
    ExpectAll({
        {"FF ff 0A 00FF", Format("{0:X} {0:x} {1:X2} {0:X4}", 255, 10)},
        {"FFFFFFFF FF", Format("{0:X} {1:X}", -1, std::int8_t{-1})},
        {"007 -007 7", Format("{0:D3} {1:D3} {0:D}", 7, -7)},
        {"1,234,567.00 -1,234.0", Format("{0:N} {1:N1}", 1234567, -1234)},
        {"1234.00 12", Format("{0:F} {1:F0}", 1234, 12)},
        {"0.00 % -100.0 % 12,300 %", Format("{0:P} {1:P1} {2:P0}", 0, -1, 123)},
        {"1.234500E+004", Format("{0:E}", 12345)},
    });
    EXPECT_EQ(Format("{0:P}", 1), "100.00 %");
}

TEST(FormatTest, FloatingPointDefaultIsShortestRoundTrip)
{
    ExpectAll({
        {"0.1", Format("{0}", 0.1)},
        {"1.5", Format("{0}", 1.5)},
        {"-60", Format("{0}", -60.0)},
        {"100000000000000", Format("{0}", 1e14)},
        {"1E+15", Format("{0}", 1e15)},
        {"1234567890123456", Format("{0}", 1234567890123456.0)},
        {"1.2345678901234568E+17", Format("{0}", 123456789012345678.0)},
        {"0.0001", Format("{0}", 0.0001)},
        {"1E-05", Format("{0}", 0.00001)},
        {"0.30000000000000004", Format("{0}", 0.1 + 0.2)},
        {"0", Format("{0}", 0.0)},
        {"-0", Format("{0}", -0.0)},
        {"0.1", Format("{0}", 0.1F)},
        {"1E+07 16777216", Format("{0} {1}", 1e7F, 16777216.0F)},
        {"NaN Infinity -Infinity",
         Format("{0} {1} {2}", std::nan(""), std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity())},
        {"0.1 0.1", Format("{0:R} {0:G}", 0.1)},
        {"1.23E+03 1234.6", Format("{0:G3} {0:G5}", 1234.56)},
    });
}

TEST(FormatTest, FloatingPointFixedFormats)
{
    ExpectAll({
        {"3.14 3.1 3", Format("{0:F2} {0:f1} {0:F0}", 3.14159)},
        {"3.14", Format("{0:F}", 3.14159)},
        // Exact halves round away from zero; values just below a half stay below.
        {"3 -3 0.13 2.67", Format("{0:F0} {1:F0} {2:F2} {3:F2}", 2.5, -2.5, 0.125, 2.675)},
        {"0.3 0.3 -0.3", Format("{0:F1} {1:F1} {2:F1}", 0.25, 0.35, -0.25)},
        {"10.0 1.00 100 -1", Format("{0:F1} {1:F2} {2:F0} {3:F0}", 9.96, 0.999, 99.5, -0.5)},
        {"1,234,567.89 -0.50", Format("{0:N} {1:N}", 1234567.891, -0.5)},
        {"12.35 % 50 %", Format("{0:P} {1:P0}", 0.12345, 0.5)},
        {"1.234560E+003 1.2e+000", Format("{0:E} {1:e1}", 1234.56, 1.23)},
        {"99.4 0.3", Format("{0:F1} {1:F1}", 99.45F, 0.25F)},
    });
}

TEST(FormatTest, MalformedTextThrowsFormatException)
{
    for (const std::string_view text : {"{", "}", "{0", "{a}", "{-1}", "{0,}", "{0:F{}", "x } y", "{ 0}"})
    {
        EXPECT_THROW((void)Format(text, 1), FormatException) << text;
    }
    try
    {
        (void)Format("{1}", 1);
        FAIL() << "an index past the arguments must throw";
    }
    catch (const FormatException& e)
    {
        EXPECT_EQ(e.Message(),
                  "Index (zero based) must be greater than or equal to zero and less than the size of the "
                  "argument list.");
    }
    for (const std::string_view spec : {"{0:Q}", "{0:F100}", "{0:0.00}", "{0:X}"})
    {
        EXPECT_THROW((void)Format(spec, 1.5), FormatException) << spec;
    }
    EXPECT_THROW((void)Format("{0:R}", 1), FormatException);
}

TEST(FormatTest, SafeFormatKeepsWhatItCannotFill)
{
    ExpectAll({
        {"a 1 {1}", SafeFormat("a {0} {1}", 1)},
        {"{ 1 } {0:Q}", SafeFormat("{ {0} } {0:Q}", 1)},
        {"tail {0", SafeFormat("tail {0", 1)},
        {"50%{x}", SafeFormat("{0}%{x}", 50)},
    });
}

}  // namespace
}  // namespace Vyr
