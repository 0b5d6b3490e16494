#pragma once

#include <cstdint>

namespace Vyr
{

/// What a timer does when it comes due.
enum class TimerClass : std::int32_t
{
    None = 0,           ///< unset: a recycled timer
    OnceTimer = 1,      ///< call the invoke handler once
    OnceWaitTimer = 2,  ///< complete a waiting task once
    RepeatedTimer = 3,  ///< call the invoke handler every period
};

}  // namespace Vyr
