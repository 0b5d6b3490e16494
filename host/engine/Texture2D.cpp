#include "host/engine/Texture2D.h"

#include <array>
#include <limits>
#include <utility>

namespace Vyr::Engine
{

namespace
{

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Signature (8), IHDR length (4) and type (4), then width (4) and height (4), big-endian.
constexpr std::size_t kHeaderSize = 24;

std::uint32_t ReadBigEndian32(std::span<const std::byte> bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        value = (value << 8U) | std::to_integer<std::uint32_t>(bytes[offset + i]);
    }
    return value;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<std::byte> encoded)
    : width_(width), height_(height), encoded_(std::move(encoded))
{
}

std::optional<Texture2D> Texture2D::FromPng(std::vector<std::byte> encoded)
{
    const std::span<const std::byte> bytes(encoded);
    if (bytes.size() < kHeaderSize)
    {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kPngSignature.size(); ++i)
    {
        if (std::to_integer<std::uint8_t>(bytes[i]) != kPngSignature[i])
        {
            return std::nullopt;
        }
    }
    constexpr std::uint32_t kIhdr = 0x49484452;  // "IHDR"
    if (ReadBigEndian32(bytes, 12) != kIhdr)
    {
        return std::nullopt;
    }
    const std::uint32_t width = ReadBigEndian32(bytes, 16);
    const std::uint32_t height = ReadBigEndian32(bytes, 20);
    constexpr auto kMax = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > kMax || height > kMax)
    {
        return std::nullopt;
    }
    return Texture2D(static_cast<int>(width), static_cast<int>(height), std::move(encoded));
}

}  // namespace Vyr::Engine
