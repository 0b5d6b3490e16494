#pragma once

#include <cstdint>

namespace Vyr
{

/// Which side of the network a service talks to.
enum class ServiceType : std::int32_t
{
    Outer = 0,
    Inner = 1,
};

}  // namespace Vyr
