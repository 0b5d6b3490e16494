/*
 * Covers the clocks behind the process-wide Clock::Current: a manual one that moves by Advance and
 * Set, scopes that swap the current clock and restore the previous one, and the system clock.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/time/Clock.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;

TEST(ClockTest, ManualClockMovesOnlyWhenTold)
{
    ManualClock clock;
    EXPECT_EQ(clock.UtcNow(), ManualClock::DefaultStart);
    EXPECT_EQ(clock.UtcNow(), clock.UtcNow());

    clock.Advance(1500ms);
    // A TimeSpan tick is 100 ns, so 1500 ms is 15,000,000 ticks. Going back 2 s then leaves -500
    // ms, or -5,000,000 ticks.
    EXPECT_EQ(clock.UtcNow() - ManualClock::DefaultStart, TimeSpan{15'000'000});
    clock.Advance(-2s);
    EXPECT_EQ(clock.UtcNow() - ManualClock::DefaultStart, -TimeSpan{5'000'000});

    const DateTime moment{std::chrono::sys_days{std::chrono::year{2030} / 6 / 1}};
    clock.Set(moment);
    EXPECT_EQ(clock.UtcNow(), moment);
}

TEST(ClockTest, ScopesReplaceTheProcessClockAndRestoreTheOneBefore)
{
    const IClock* system = &Clock::Current();
    ManualClock outer;
    ManualClock inner(ManualClock::DefaultStart + 1h);
    {
        const ClockScope useOuter(outer);
        EXPECT_EQ(&Clock::Current(), &outer);
        {
            const ClockScope useInner(inner);
            EXPECT_EQ(Clock::Current().UtcNow(), ManualClock::DefaultStart + 1h);
        }
        EXPECT_EQ(&Clock::Current(), &outer);
    }
    EXPECT_EQ(&Clock::Current(), system);
}

TEST(ClockTest, SystemClockReadsTheWallClock)
{
    const SystemClock clock;
    const auto before = std::chrono::system_clock::now();
    const DateTime now = clock.UtcNow();
    const auto after = std::chrono::system_clock::now();
    // The system clock may be finer than a tick, so the bounds are rounded outwards to keep
    // rounding from failing the comparison.
    EXPECT_LE(std::chrono::floor<TimeSpan>(before), now);
    EXPECT_LE(now, std::chrono::ceil<TimeSpan>(after));
}

}  // namespace
}  // namespace Vyr
