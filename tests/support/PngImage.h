#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace Vyr::Testing
{

/// What each pixel handed to EncodePng holds.
enum class PngPixels : std::uint8_t
{
    Rgba,  ///< 4 bytes: red, green, blue, alpha
    Grey,  ///< 1 byte
};

/// A PNG file of `width` × `height` pixels (rows from the top), written by libpng.
[[nodiscard]] std::string EncodePng(int width, int height, std::span<const std::uint8_t> pixels,
                                    PngPixels kind = PngPixels::Rgba);

/// A PNG file of one colour; the top-left pixel is `corner` so that tests can tell the rows'
/// order.
[[nodiscard]] std::string SolidPng(int width, int height, std::array<std::uint8_t, 4> colour,
                                   std::array<std::uint8_t, 4> corner);
[[nodiscard]] inline std::string SolidPng(int width, int height, std::array<std::uint8_t, 4> colour)
{
    return SolidPng(width, height, colour, colour);
}

}  // namespace Vyr::Testing
