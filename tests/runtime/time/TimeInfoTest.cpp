/*
 * Tests how TimeInfo turns the current clock into frame times, live times and calendar readings,
 * and how the static TimeHelper functions reach it through the registered instance. The fixture
 * puts a manual clock in place, builds a TimeInfo on it and registers it; tests then advance the
 * clock and call Update to begin a new frame. The TimeHelperTest cases run without the fixture, so
 * they start with no instance registered.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/errors/Exception.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "tests/support/LocalTimeZone.h"

namespace Vyr
{
namespace
{

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr DateTime UnixEpoch{};

class TimeInfoTest : public ::testing::Test
{
public:
    // Registering makes info the instance that TimeHelper reads. The destructor must withdraw it,
    // or Instance would point at a dead object and the test that expects null would fail.
    TimeInfoTest() { info.Register(); }
    ~TimeInfoTest() override { info.Destroy(); }
    TimeInfoTest(const TimeInfoTest&) = delete;
    TimeInfoTest& operator=(const TimeInfoTest&) = delete;
    TimeInfoTest(TimeInfoTest&&) = delete;
    TimeInfoTest& operator=(TimeInfoTest&&) = delete;

protected:
    [[nodiscard]] static std::int64_t Milliseconds(DateTime time)
    {
        return duration_cast<milliseconds>(time.time_since_epoch()).count();
    }

    // The order matters: TimeInfo reads the current clock while it is constructed, so the manual
    // clock and its scope have to exist first.
    ManualClock clock;
    ClockScope useClock{clock};
    TimeInfo info;
};

TEST_F(TimeInfoTest, ConstructionTakesOneFrameTimeAndUpdateMeasuresTheFrame)
{
    EXPECT_EQ(info.FrameTime, Milliseconds(ManualClock::DefaultStart));
    EXPECT_EQ(info.LastFrameTime, info.FrameTime);
    EXPECT_EQ(info.AddFrameTime, 0);
    EXPECT_EQ(info.realyFrameTime, info.FrameTime);
    EXPECT_EQ(info.realyLastFrameTime, info.FrameTime);
    EXPECT_EQ(info.realyAddFrameTime, 0);

    clock.Advance(40ms);
    info.Update();
    EXPECT_EQ(info.AddFrameTime, 40);
    EXPECT_EQ(info.LastFrameTime, Milliseconds(ManualClock::DefaultStart));
    EXPECT_EQ(info.FrameTime, Milliseconds(ManualClock::DefaultStart) + 40);
    // Update moves FrameTime on by 40 but leaves this field at its starting value.
    EXPECT_EQ(info.realyFrameTime, Milliseconds(ManualClock::DefaultStart));
}

TEST_F(TimeInfoTest, FrameTimeStandsStillWithinAFrameWhileTheClockRuns)
{
    info.Update();
    const std::int64_t frame = TimeHelper::ClientFrameTime();
    const std::int64_t before = TimeHelper::ClientNow();
    // No Update follows, so the frame time must hold still while ClientNow moves by the full 7 ms.
    clock.Advance(7ms);
    EXPECT_EQ(TimeHelper::ClientFrameTime(), frame);
    EXPECT_EQ(TimeHelper::ClientNow(), before + 7);
}

TEST_F(TimeInfoTest, ServerTimesCarryTheOffset)
{
    // The offset is server minus client, so a negative value puts the server behind. It has to
    // hold both for the frame time and for the live time.
    info.ServerMinusClientTime = -12'345;
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.Advance(16ms);
        info.Update();
        EXPECT_EQ(TimeHelper::ServerFrameTime() - TimeHelper::ClientFrameTime(), -12'345);
        EXPECT_EQ(TimeHelper::ServerNow() - TimeHelper::ClientNow(), -12'345);
    }
}

TEST_F(TimeInfoTest, HelpersReadTheRegisteredInstance)
{
    clock.Advance(25ms);
    info.Update();
    EXPECT_EQ(TimeHelper::ClientFrameTime(), info.FrameTime);
    EXPECT_EQ(TimeHelper::LastClientFrameTime(), info.LastFrameTime);
    EXPECT_EQ(TimeHelper::GetAddFrameTime(), 25);
}

TEST_F(TimeInfoTest, ClientTimeTruncatesTowardZero)
{
    struct Case
    {
        TimeSpan sinceEpoch;
        std::int64_t milliseconds;
        std::int64_t seconds;
    };
    // Ticks are 100 ns: 19,990,000 is 1999 ms and cuts to 1 s, while 9,999 is just short of 1 ms
    // and gives 0. The third case is -1.5 ms, which becomes -1, where rounding down would give -2.
    const Case cases[] = {
        {TimeSpan{19'990'000}, 1999, 1},
        {TimeSpan{9'999}, 0, 0},
        {TimeSpan{-15'000}, -1, 0},
        {TimeSpan{-20'000'000}, -2000, -2},
    };
    for (const Case& c : cases)
    {
        clock.Set(UnixEpoch + c.sinceEpoch);
        EXPECT_EQ(TimeHelper::ClientNow(), c.milliseconds) << c.sinceEpoch.count();
        EXPECT_EQ(TimeHelper::ClientNowSeconds(), c.seconds) << c.sinceEpoch.count();
    }
}

TEST_F(TimeInfoTest, TimeZoneShiftsTheCalendarReadingOnly)
{
    const std::int64_t now = info.ClientNow();
    info.TimeZone(8);
    EXPECT_EQ(info.TimeZone(), 8);

    // Zero is the Unix epoch, which at eight hours east reads 08:00 on 1 January 1970. Transition
    // takes the same shift off again.
    const DateTime reading = info.ToDateTime(0);
    const auto day = floor<days>(reading);
    EXPECT_EQ(year_month_day{day}, year{1970} / January / 1);
    EXPECT_EQ(hh_mm_ss{reading - day}.hours(), 8h);
    EXPECT_EQ(info.Transition(reading), 0);
    EXPECT_EQ(info.ClientNow(), now);

    const std::int64_t stamp = 1'767'225'600'123;  // 2026-01-01 00:00:00.123 UTC
    EXPECT_EQ(info.Transition(info.ToDateTime(stamp)), stamp);
    info.TimeZone(-5);
    // Both readings carry the same -5 h shift, so it cancels out and the difference is the stamp
    // itself.
    EXPECT_EQ(info.ToDateTime(stamp) - info.ToDateTime(0), milliseconds{stamp});
    EXPECT_EQ(info.ToDateTime(0), UnixEpoch - 5h);
}

TEST(TimeHelperTest, ConstantsAndSpans)
{
    EXPECT_EQ(TimeHelper::OneDay, 86'400'000);
    EXPECT_EQ(TimeHelper::Hour, 3'600'000);
    EXPECT_EQ(TimeHelper::Minute, 60'000);
    EXPECT_EQ(TimeHelper::DaySec, 86'400);
    EXPECT_EQ(TimeHelper::HourSec, 3'600);
    EXPECT_EQ(TimeHelper::MinuteSec, 60);
    // Spans are given in 100 ns ticks, so ten million of them make one second.
    EXPECT_EQ(TimeHelper::GetTimeSpan(10'000'000), 1s);
    EXPECT_EQ(TimeHelper::GetTimeSpanFormat(5), TimeHelper::GetTimeSpan(5));
}

TEST(TimeHelperTest, RefusesToReadTimeWithoutTimeInfo)
{
    // Makes sure no earlier test left an instance behind, since the throws below depend on there
    // being none.
    ASSERT_EQ(TimeInfo::Instance(), nullptr);
    EXPECT_THROW((void)TimeHelper::ClientNow(), InvalidOperationException);
    EXPECT_THROW((void)TimeHelper::ClientFrameTime(), InvalidOperationException);
}

TEST(TimeHelperTest, DateTimeNowReadsTheDeviceTimeZoneNotTheConfiguredOne)
{
    ManualClock clock;
    const ClockScope useClock(clock);
    const Testing::LocalTimeZone zone("UTC-3");  // POSIX: three hours east of UTC
    TimeInfo info;
    info.Register();
    // Set to a different zone on purpose: a result 8 h ahead would show that the configured zone
    // was used in place of the device's 3 h.
    info.TimeZone(8);
    EXPECT_EQ(TimeHelper::DateTimeNow(), ManualClock::DefaultStart + 3h);
    info.Destroy();
}

}  // namespace
}  // namespace Vyr
