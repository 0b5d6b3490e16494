#pragma once

#include <cstdint>

namespace Vyr::Client
{

/// How the start window shows the two phases of unpacking an archive on one bar of the archive's
/// size: the unscrambling fills the first tenth, the unzipping the other nine. Each product is
/// taken in double precision and cut toward zero.
namespace UnpackProgress
{

/// The bar's byte count when `current` bytes of the archive are unscrambled.
[[nodiscard]] constexpr std::int64_t Unscrambled(std::int64_t current) noexcept
{
    return static_cast<std::int64_t>(static_cast<double>(current) * 0.1);
}

/// The bar's byte count when `current` of `total` bytes are unzipped: the whole first tenth
/// and nine tenths of the unzipped part.
[[nodiscard]] constexpr std::int64_t Unzipped(std::int64_t total, std::int64_t current) noexcept
{
    return static_cast<std::int64_t>(static_cast<double>(total) * 0.1) +
           static_cast<std::int64_t>(static_cast<double>(current) * 0.9);
}

}  // namespace UnpackProgress

}  // namespace Vyr::Client
