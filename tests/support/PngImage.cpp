#include "tests/support/PngImage.h"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace Vyr::Testing
{

std::string EncodePng(int width, int height, std::span<const std::uint8_t> pixels, PngPixels kind)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = kind == PngPixels::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0)
    {
        throw std::runtime_error(std::string("cannot size the PNG: ") +
                                 static_cast<const char*>(image.message));
    }
    std::string encoded(size, '\0');
    if (png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr) == 0)
    {
        throw std::runtime_error(std::string("cannot write the PNG: ") +
                                 static_cast<const char*>(image.message));
    }
    encoded.resize(size);
    return encoded;
}

std::string SolidPng(int width, int height, std::array<std::uint8_t, 4> colour,
                     std::array<std::uint8_t, 4> corner)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i)
    {
        const auto& pixel = i == 0 ? corner : colour;
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    return EncodePng(width, height, pixels);
}

}  // namespace Vyr::Testing
