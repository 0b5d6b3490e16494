#pragma once

#include <cstdint>

namespace Vyr
{

/// The kinds of coroutine lock. A lock type indexes a fixed table, so it lies in 0 to Max - 1.
struct CoroutineLockType
{
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t Location = 1;
    static constexpr std::int32_t ActorLocationSender = 2;
    static constexpr std::int32_t Mailbox = 3;
    static constexpr std::int32_t UnitId = 4;
    static constexpr std::int32_t DB = 5;
    static constexpr std::int32_t Resources = 6;
    static constexpr std::int32_t ResourcesLoader = 7;
    static constexpr std::int32_t UIWin = 8;

    /// The number of lock types.
    static constexpr std::int32_t Max = 100;
};

}  // namespace Vyr
