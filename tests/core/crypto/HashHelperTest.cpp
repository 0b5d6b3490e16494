/*
 * Pins exact results of the MD5 and string hash helpers, so a change in byte order or text
 * encoding shows up as a different constant. The digest of "abc" is asked for through text, a
 * stream and a file, which ties the three entry points together. The string hash is built up from
 * one unit to a surrogate pair, and Mode is then checked as a remainder of that hash.
 */
#include <gtest/gtest.h>

#include "core/crypto/MD5Helper.h"
#include "core/crypto/StringHashHelper.h"
#include "core/io/MemoryStream.h"
#include "core/text/StringHelper.h"
#include "tests/support/TempFolder.h"

namespace Vyr
{
namespace
{

TEST(MD5HelperTest, DigestsAsLowercaseHex)
{
    EXPECT_EQ(MD5Helper::GenerateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Helper::GenerateMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");

    MemoryStream stream(StringHelper::ToUtf8("xxabc"));
    stream.SetPosition(2);
    EXPECT_EQ(MD5Helper::GenerateMD5(stream), "900150983cd24fb0d6963f7d28e17f72") << "from the position on";

    Testing::TempFolder folder;
    Testing::WriteTextFile(folder.Path() / "f", "abc");
    EXPECT_EQ(MD5Helper::FileMD5(folder / "f"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_THROW((void)MD5Helper::FileMD5(folder / "missing"), IOException);
}

TEST(MD5HelperTest, GenerateIntIdReadsTheFirstEightBytes)
{
    // The first byte is the lowest one: 01 to 08 give 0x0807060504030201, and "tail" adds nothing.
    EXPECT_EQ(MD5Helper::GenerateIntID("\x01\x02\x03\x04\x05\x06\x07\x08tail"), 0x0807060504030201);
    EXPECT_EQ(MD5Helper::GenerateIntID("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), -1);
    // Five bytes cannot fill the eight that are read, so the call throws instead of padding.
    EXPECT_THROW((void)MD5Helper::GenerateIntID("short"), ArgumentException);
}

TEST(StringHashHelperTest, HashesUtf16Units)
{
    EXPECT_EQ(StringHashHelper::GetLongHashCode(""), 0);
    EXPECT_EQ(StringHashHelper::GetLongHashCode("A"), 65);
    // Each unit takes two steps, hash * 1313 + high byte, then hash * 1313 + low byte. The second
    // A moves 65 up twice and adds 0 and 65, giving 112058050.
    EXPECT_EQ(StringHashHelper::GetLongHashCode("AA"), 65LL * 1313 * 1313 + 65);
    // U+4F60: high byte 0x4F, then low byte 0x60.
    EXPECT_EQ(StringHashHelper::GetLongHashCode("\xE4\xBD\xA0"), 0x4F * 1313 + 0x60);
    // A character outside the basic plane counts as its two surrogate units.
    std::int64_t expected = 0;
    for (const std::uint64_t unit : {0xD83DU, 0xDE00U})
    {
        expected = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(expected) * 1313 + (unit >> 8U)) * 1313 + (unit & 0xFFU));
    }
    EXPECT_EQ(StringHashHelper::GetLongHashCode("\xF0\x9F\x98\x80"), expected);
    // Long texts wrap around without trapping.
    EXPECT_NE(StringHashHelper::GetLongHashCode(std::string(100, 'z')), 0);
}

TEST(StringHashHelperTest, ModeBucketsTheUnsignedHash)
{
    EXPECT_EQ(StringHashHelper::Mode("anything", 1), 0);
    EXPECT_EQ(StringHashHelper::Mode("A", 10), 5);
    // Taken as unsigned because a wrapped hash can be negative, and a signed remainder could then
    // be a negative bucket.
    const auto hash = static_cast<std::uint64_t>(StringHashHelper::GetLongHashCode(std::string(40, 'q')));
    EXPECT_EQ(StringHashHelper::Mode(std::string(40, 'q'), 97), static_cast<int>(hash % 97));
    try
    {
        (void)StringHashHelper::Mode("text", 0);
        FAIL();
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), "string mode < 0: text 0");
    }
    EXPECT_THROW((void)StringHashHelper::Mode("text", -3), Exception);
}

}  // namespace
}  // namespace Vyr
