#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/engine/EngineObject.h"

namespace Vyr::Engine
{

/// An image of the engine: width × height pixels of 8-bit red, green, blue and alpha, rows from
/// the top. Images come in as PNG (`LoadImage`, `FromPng`), decoded by libpng.
class Texture2D : public EngineObject
{
public:
    /// The largest width or height the engine makes or decodes (256 MiB of pixels at most);
    /// larger images are refused before any pixel memory is taken.
    static constexpr int MaxSize = 8192;

    /// A texture of the given size, every pixel transparent black. Throws
    /// ArgumentOutOfRangeException for a size outside 1 to MaxSize.
    Texture2D(int width, int height);

    /// The decoded image; nullopt when the bytes are not a PNG image that decodes.
    [[nodiscard]] static std::optional<Texture2D> FromPng(std::span<const std::byte> encoded);

    /// Decodes a PNG image into the texture, which takes the image's size. Returns false, and
    /// leaves the texture as it was, when the bytes are not a PNG image that decodes (damaged,
    /// cut short, or larger than MaxSize).
    bool LoadImage(std::span<const std::byte> encoded);

    [[nodiscard]] int Width() const noexcept { return width_; }
    [[nodiscard]] int Height() const noexcept { return height_; }
    /// Red, green, blue, alpha of each pixel, row after row from the top.
    [[nodiscard]] std::span<const std::uint8_t> Pixels() const noexcept { return pixels_; }
    /// The pixel at column x, row y (from the top), as red, green, blue, alpha.
    [[nodiscard]] std::array<std::uint8_t, 4> PixelAt(int x, int y) const;

private:
    Texture2D(int width, int height, std::vector<std::uint8_t> pixels);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace Vyr::Engine
