#include "runtime/time/Clock.h"

namespace Vyr
{

namespace
{

const SystemClock systemClock;
// Null means the system clock, so the slot needs no dynamic initialisation before first use.
std::atomic<const IClock*> currentClock{nullptr};

}  // namespace

DateTime SystemClock::UtcNow() const noexcept
{
    return std::chrono::time_point_cast<TimeSpan>(std::chrono::system_clock::now());
}

const IClock& Clock::Current() noexcept
{
    const IClock* clock = currentClock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : systemClock;
}

const IClock* Clock::Exchange(const IClock* clock) noexcept
{
    return currentClock.exchange(clock, std::memory_order_acq_rel);
}

}  // namespace Vyr
