#include <gtest/gtest.h>

#include <vector>

#include "core/text/StringHelper.h"
#include "core/text/Utf16.h"

namespace Vyr
{
namespace
{

TEST(StringHelperTest, UnicodeToGBReplacesEscapes)
{
    struct Case
    {
        std::string Input;
        std::string Expected;
    };
    const std::vector<Case> cases{
        {"plain text", "plain text"},
        {"\\u4f60\\u597D!", "\xE4\xBD\xA0\xE5\xA5\xBD!"},
        {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},  // an escaped pair is one character
        {"\\ud83d x", "\xEF\xBF\xBD x"},         // a lone surrogate is replaced
        {"\\u00", "\\u00"},                      // too short to be an escape
        {"\\u00-1", "\\u00-1"},                  // not four word characters
        {"caf\xC3\xA9 \\u0041", "caf\xC3\xA9 A"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringHelper::UnicodeToGB(c.Input), c.Expected) << c.Input;
    }
    EXPECT_THROW((void)StringHelper::UnicodeToGB("\\uzzzz"), FormatException);
}

TEST(StringHelperTest, HexToBytesParsesPairsAndRefusesBadDigits)
{
    EXPECT_EQ(StringHelper::HexToBytes("0aFF"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
    EXPECT_TRUE(StringHelper::HexToBytes("").empty());
    try
    {
        (void)StringHelper::HexToBytes("abc");
        FAIL() << "an odd digit count must fail";
    }
    catch (const ArgumentException& e)
    {
        EXPECT_EQ(e.Message(), "The binary key cannot have an odd number of digits: abc");
    }
    EXPECT_THROW((void)StringHelper::HexToBytes("0g"), FormatException);
}

TEST(StringHelperTest, ByteFormsAreUtf8)
{
    const std::vector<std::uint8_t> expected{0xE4, 0xBD, 0xA0, 'a'};
    EXPECT_EQ(StringHelper::ToBytes("\xE4\xBD\xA0"
                                    "a"),
              expected);
    EXPECT_EQ(StringHelper::ToByteArray("\xE4\xBD\xA0"
                                        "a"),
              expected);
    EXPECT_EQ(StringHelper::ToUtf8("\xE4\xBD\xA0"
                                   "a"),
              expected);
}

TEST(StringHelperTest, ListAndArrayTexts)
{
    EXPECT_EQ(StringHelper::ListToString(std::vector<std::string>{"a", "b", "c"}), "a,b,c,");
    EXPECT_EQ(StringHelper::ListToString(std::vector<int>{}), "");
    EXPECT_EQ(StringHelper::ArrayToString(std::vector<int>{1, 2, 3}), " [1, 2, 3]");
    EXPECT_EQ(StringHelper::ArrayToString(std::vector<int>{}), " []");
    EXPECT_EQ(StringHelper::ArrayToString(std::vector<bool>{true, false}), " [True, False]");
    EXPECT_EQ(StringHelper::ArrayToString(static_cast<const std::vector<int>*>(nullptr)), "");
    EXPECT_EQ(StringHelper::ArrayToString(std::vector<int>{1, 2, 3}, 1, 2), " [2, 3]");
    EXPECT_THROW((void)StringHelper::ArrayToString(std::vector<int>{1}, 1, 1), ArgumentException);
}

TEST(StringHelperTest, FmtIsCompositeFormatting)
{
    EXPECT_EQ(StringHelper::Fmt("{0} of {1:F2}, {2}", 3, 1.5, true), "3 of 1.50, True");
    EXPECT_THROW((void)StringHelper::Fmt("{1}", 1), FormatException);
}

TEST(Utf16Test, RoundTripsAndReplacesInvalidInput)
{
    const std::string text = "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80";
    const std::u16string units = ToUtf16(text);
    EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0x4F60, 0xD83D, 0xDE00}));
    EXPECT_EQ(FromUtf16(units), text);
    EXPECT_EQ(ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD})) << "overlong forms are not accepted";
    EXPECT_EQ(ToUtf16("\xED\xA0\x80"), (std::u16string{0xFFFD, 0xFFFD, 0xFFFD}))
        << "encoded surrogates are not";
    EXPECT_EQ(FromUtf16(std::u16string{0xDC00, u'x'}), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace Vyr
