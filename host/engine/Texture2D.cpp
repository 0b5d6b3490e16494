/*
 * Makes RGBA textures, either blank at a given size or decoded from PNG bytes, and reads single
 * pixels back. Both PNG entry points go through one decoder that yields a complete image or
 * nothing, so a texture never takes on half-decoded data. A bad size or pixel position throws,
 * while bad image bytes come back as an empty result or false.
 */
#include "host/engine/Texture2D.h"

#include <png.h>

#include <memory>
#include <string>
#include <utility>

#include "core/errors/Exception.h"

namespace Vyr::Engine
{

namespace
{

constexpr std::size_t kChannels = 4;

void CheckSize(int width, int height)
{
    if (width < 1 || height < 1 || width > Texture2D::MaxSize || height > Texture2D::MaxSize)
    {
        throw ArgumentOutOfRangeException(
            "a texture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels: both sides must lie between 1 and " + std::to_string(Texture2D::MaxSize));
    }
}

struct DecodedImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// libpng's simplified reader: it checks every chunk's CRC and the image data's integrity and
// turns any palette, grey or 16-bit image into 8-bit RGBA.
std::optional<DecodedImage> Decode(std::span<const std::byte> encoded)
{
    if (encoded.empty())
    {
        return std::nullopt;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const auto release = [](png_image* open) { png_image_free(open); };
    // Frees libpng's read state on every way out, including the early return for an oversized
    // image and an exception from the resize.
    const std::unique_ptr<png_image, decltype(release)> guard(&image, release);
    if (png_image_begin_read_from_memory(&image, encoded.data(), encoded.size()) == 0)
    {
        return std::nullopt;
    }
    // At this point only the header has been read, so an oversized image is turned away before its
    // pixels are allocated.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(Texture2D::MaxSize) ||
        image.height > static_cast<png_uint_32>(Texture2D::MaxSize))
    {
        return std::nullopt;
    }
    // Must be set before the buffer is sized, because PNG_IMAGE_SIZE computes from the format: 2 x
    // 3 pixels of RGBA give 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    decoded.pixels.resize(PNG_IMAGE_SIZE(image));
    // The row stride of 0 means tightly packed rows, which the index arithmetic in PixelAt relies
    // on.
    if (png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr) == 0)
    {
        return std::nullopt;
    }
    return decoded;
}

}  // namespace

Texture2D::Texture2D(int width, int height) : width_(width), height_(height)
{
    // Runs before the resize, as a negative side cast to size_t would ask for an enormous buffer.
    CheckSize(width, height);
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels);
}

// Does not check that size and pixels agree; FromPng passes it what Decode produced, where they
// do.
Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
}

std::optional<Texture2D> Texture2D::FromPng(std::span<const std::byte> encoded)
{
    auto decoded = Decode(encoded);
    if (!decoded)
    {
        return std::nullopt;
    }
    return Texture2D(decoded->width, decoded->height, std::move(decoded->pixels));
}

bool Texture2D::LoadImage(std::span<const std::byte> encoded)
{
    auto decoded = Decode(encoded);
    if (!decoded)
    {
        return false;
    }
    // Reached only after a full decode, so a failed load leaves size and pixels untouched. Spans
    // taken from Pixels() earlier no longer refer to this texture's pixels.
    width_ = decoded->width;
    height_ = decoded->height;
    pixels_ = std::move(decoded->pixels);
    return true;
}

std::array<std::uint8_t, 4> Texture2D::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
    {
        throw ArgumentOutOfRangeException("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                          ") of a texture of " + std::to_string(width_) + " x " +
                                          std::to_string(height_));
    }
    // Rows lie one after another, so in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
        kChannels;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

}  // namespace Vyr::Engine
