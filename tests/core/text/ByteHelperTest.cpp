#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/ObjectHelper.h"
#include "core/text/ByteHelper.h"

namespace Vyr
{
namespace
{

const std::vector<std::uint8_t> SampleBytes{0x0A, 0xFF};

TEST(ByteHelperTest, ToHexFormsAndFormats)
{
    EXPECT_EQ(ByteHelper::ToHex(std::uint8_t{0x0A}), "0A");
    EXPECT_EQ(ByteHelper::ToHex(SampleBytes), "0AFF");
    EXPECT_EQ(ByteHelper::ToHex(SampleBytes, "x2"), "0aff");
    EXPECT_EQ(ByteHelper::ToHex(SampleBytes, "X2"), "0AFF");
    EXPECT_EQ(ByteHelper::ToHex(SampleBytes, "x"), "aff");
    EXPECT_EQ(ByteHelper::ToHex(SampleBytes, "X4"), "000A00FF");
    EXPECT_EQ(ByteHelper::ToHex(SampleBytes, 1, 1), "FF");
    EXPECT_EQ(ByteHelper::ToHex(std::vector<std::uint8_t>{}), "");
    EXPECT_THROW((void)ByteHelper::ToHex(SampleBytes, "d2"), FormatException);
    EXPECT_THROW((void)ByteHelper::ToHex(SampleBytes, 1, 2), ArgumentException);
    EXPECT_THROW((void)ByteHelper::ToHex(SampleBytes, -1, 1), ArgumentOutOfRangeException);
}

TEST(ByteHelperTest, ToStrDecodesUtf8AndReplacesInvalidBytes)
{
    const std::vector<std::uint8_t> text{'h', 0xE4, 0xBD, 0xA0, 'x'};
    EXPECT_EQ(ByteHelper::ToStr(text), "h\xE4\xBD\xA0x");
    EXPECT_EQ(ByteHelper::Utf8ToStr(text, 1, 3), "\xE4\xBD\xA0");
    EXPECT_EQ(ByteHelper::Utf8ToStr(text, 1, 2), "\xEF\xBF\xBD\xEF\xBF\xBD");  // a cut sequence
    EXPECT_THROW((void)ByteHelper::ToStr(text, 4, 2), ArgumentException);
}

TEST(ByteHelperTest, WriteToStoresLittleEndianAndRefusesOverruns)
{
    std::array<std::uint8_t, 8> bytes{};
    ByteHelper::WriteTo(bytes, 0, std::uint32_t{0x11223344});
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0}));
    ByteHelper::WriteTo(bytes, 6, std::int16_t{-2});
    EXPECT_EQ(bytes[6], 0xFE);
    EXPECT_EQ(bytes[7], 0xFF);
    ByteHelper::WriteTo(bytes, 0, std::int64_t{0x0102030405060708});
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{8, 7, 6, 5, 4, 3, 2, 1}));
    ByteHelper::WriteTo(bytes, 7, std::uint8_t{0xAB});
    EXPECT_EQ(bytes[7], 0xAB);

    EXPECT_THROW(ByteHelper::WriteTo(bytes, 5, std::int32_t{1}), IndexOutOfRangeException);
    EXPECT_THROW(ByteHelper::WriteTo(bytes, -1, std::uint8_t{1}), IndexOutOfRangeException);
    EXPECT_EQ(bytes[5], 3) << "a refused store writes nothing";
}

TEST(ObjectHelperTest, SwapExchangesValues)
{
    std::string a = "a";
    std::string b = "b";
    ObjectHelper::Swap(a, b);
    EXPECT_EQ(a, "b");
    EXPECT_EQ(b, "a");
}

}  // namespace
}  // namespace Vyr
