#pragma once

#include <cstdint>

namespace Vyr
{

/// Invoke types of the timer handlers the core itself registers; the game defines its own.
struct TimerCoreInvokeType
{
    static constexpr std::int32_t CoroutineTimeout = 1;
};

}  // namespace Vyr
