#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Vyr::Engine
{

/// An image fetched or loaded by the engine. The headless engine keeps the encoded PNG bytes and
/// the size read from the image header; it draws nothing, so it never needs the pixels.
class Texture2D
{
public:
    /// Reads the size from a PNG header; nullopt when the bytes are not a PNG image.
    [[nodiscard]] static std::optional<Texture2D> FromPng(std::vector<std::byte> encoded);

    [[nodiscard]] int Width() const noexcept { return width_; }
    [[nodiscard]] int Height() const noexcept { return height_; }
    [[nodiscard]] std::span<const std::byte> EncodedBytes() const noexcept { return encoded_; }

private:
    Texture2D(int width, int height, std::vector<std::byte> encoded);

    int width_;
    int height_;
    std::vector<std::byte> encoded_;
};

}  // namespace Vyr::Engine
