#pragma once

#include <cstdint>

namespace Vyr::HotUpdate
{

/// How the runtime matches supplementary ahead-of-time metadata with the images it already has.
enum class HomologousImageMode : std::uint8_t
{
    /// The metadata must be of exactly the images in the build.
    Consistent = 0,
    /// The metadata may be of a super-set of them.
    SuperSet = 1,
};

}  // namespace Vyr::HotUpdate
