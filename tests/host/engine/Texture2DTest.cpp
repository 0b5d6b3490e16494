#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/Texture2D.h"
#include "tests/support/PngImage.h"

namespace Vyr::Engine
{
namespace
{

using Pixel = std::array<std::uint8_t, 4>;
using Testing::SolidPng;

std::span<const std::byte> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

TEST(Texture2DTest, PngImagesDecodeToRgbaRowsFromTheTop)
{
    const auto texture = Texture2D::FromPng(Bytes(SolidPng(3, 2, {200, 100, 50, 25}, {1, 2, 3, 4})));
    ASSERT_TRUE(texture.has_value());
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels().size(), 3U * 2U * 4U);
    EXPECT_EQ(texture->PixelAt(0, 0), (Pixel{1, 2, 3, 4}));
    EXPECT_EQ(texture->PixelAt(2, 1), (Pixel{200, 100, 50, 25}));
    EXPECT_THROW((void)texture->PixelAt(3, 0), ArgumentOutOfRangeException);

    // Other pixel formats come out as RGBA too.
    const std::vector<std::uint8_t> level(4, 128);
    const auto grey = Texture2D::FromPng(Bytes(Testing::EncodePng(2, 2, level, Testing::PngPixels::Grey)));
    ASSERT_TRUE(grey.has_value());
    EXPECT_EQ(grey->PixelAt(1, 1), (Pixel{128, 128, 128, 255}));
}

TEST(Texture2DTest, LoadImageTakesTheImagesSizeOrLeavesTheTextureAsItWas)
{
    Texture2D texture(2, 2);
    EXPECT_EQ(texture.PixelAt(1, 1), (Pixel{0, 0, 0, 0}));
    ASSERT_TRUE(texture.LoadImage(Bytes(SolidPng(4, 1, {9, 9, 9, 9}))));
    EXPECT_EQ(texture.Width(), 4);
    EXPECT_EQ(texture.Height(), 1);

    const std::string good = SolidPng(5, 5, {7, 7, 7, 7});
    // Damage in the image data; libpng lets damaged ancillary chunks pass, as they do no harm.
    std::string flipped = good;
    flipped[good.find("IDAT") + 6] ^= 0x20;
    const std::string cases[] = {
        "",
        "not an image at all",
        good.substr(0, good.size() / 2),
        good.substr(0, 33),
        flipped,
        SolidPng(Texture2D::MaxSize + 1, 1, {1, 1, 1, 1}),
    };
    for (const auto& bytes : cases)
    {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(texture.LoadImage(Bytes(bytes)));
        EXPECT_EQ(texture.Width(), 4);
        EXPECT_EQ(texture.PixelAt(3, 0), (Pixel{9, 9, 9, 9}));
        EXPECT_FALSE(Texture2D::FromPng(Bytes(bytes)).has_value());
    }
}

TEST(Texture2DTest, ATextureNeedsASizeTheEngineCanHold)
{
    EXPECT_THROW(Texture2D(0, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(Texture2D(4, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(Texture2D(Texture2D::MaxSize + 1, 1), ArgumentOutOfRangeException);
    EXPECT_EQ(Texture2D(Texture2D::MaxSize, 1).Width(), Texture2D::MaxSize);
}

}  // namespace
}  // namespace Vyr::Engine
