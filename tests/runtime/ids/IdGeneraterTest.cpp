/*
 * Checks the ids that the generator builds from a second count, the process number and a counter,
 * with a clock that the tests move by hand. The fixture registers the options and the time
 * information; each test then creates the generator and plays frames with NextFrame. The cases
 * cover counters that fill up within a second, a clock that goes back, values outside their bit
 * range and a second count of zero. Ids are compared by their unpacked parts, and warnings and
 * errors through the captured log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Options.h"
#include "core/errors/Exception.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/ids/IdStruct.h"
#include "runtime/ids/InstanceIdStruct.h"
#include "runtime/ids/UnitIdStruct.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeInfo.h"
#include "tests/support/GameReset.h"
#include "tests/support/LocalTimeZone.h"
#include "tests/support/LogCapture.h"

namespace Vyr
{
namespace
{

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr DateTime Epoch2020{sys_days{year{2020} / January / 1}};
// 2026-03-01 00:00:00 UTC: 2251 days after 2020 began, 59 days after 2026 began.
constexpr DateTime Start{sys_days{year{2026} / March / 1}};
// A day has 86,400 seconds. Ids and unit ids count from the start of 2020, instance ids from the
// start of the current year, so the tests need both values.
constexpr std::uint32_t StartSince2020 = 2251 * 86'400;
constexpr std::uint32_t StartSinceThisYear = 59 * 86'400;

class IdGeneraterTest : public ::testing::Test
{
protected:
    // The generator is left out here, because some tests must set the clock or remove the time
    // information before it is created.
    IdGeneraterTest()
    {
        Game::AddSingleton<Options>().Process = 3;
        Game::AddSingleton<TimeInfo>();
    }

    // Registers a new singleton on each call, so a test calls it once and keeps the reference.
    IdGenerater& Generator() { return Game::AddSingleton<IdGenerater>(); }

    // The next frame, `span` later.
    void NextFrame(TimeSpan span)
    {
        // The clock moves before the update, so the frame already runs with the new time. A
        // negative span sets the clock back.
        clock.Advance(span);
        Game::Update();
    }

    [[nodiscard]] std::vector<std::string> Entries(std::string_view operation) const
    {
        return log.Lines(operation);
    }

    Testing::LocalTimeZone utc{"UTC"};
    // Declared before the scope that refers to it, and therefore destroyed after it.
    ManualClock clock{Start};
    ClockScope useClock{clock};
    Testing::GameReset reset;
    Testing::LogCapture log;
};

TEST_F(IdGeneraterTest, IdsOfOneFrameShareTheirSecondAndCountUp)
{
    IdGenerater& ids = Generator();
    NextFrame(1s);
    const IdStruct first(ids.GenerateId());
    const IdStruct second(ids.GenerateId());
    EXPECT_EQ(first, IdStruct(StartSince2020 + 1, 3, 0));
    EXPECT_EQ(second, IdStruct(StartSince2020 + 1, 3, 1));

    // The clock is now 2.5 seconds past the start. Only whole seconds count, so the id carries
    // second 2, and the counter starts again at zero.
    NextFrame(1500ms);
    EXPECT_EQ(IdStruct(ids.GenerateId()), IdStruct(StartSince2020 + 2, 3, 0));
}

TEST_F(IdGeneraterTest, AFullSecondBorrowsTheNextOne)
{
    IdGenerater& ids = Generator();
    NextFrame(1s);
    const std::uint32_t second = StartSince2020 + 1;
    IdStruct last(0, 0, 0);
    // Takes the values 0 to 65,534 of one second without an error; the next id is the first that
    // has to borrow.
    for (int i = 0; i < 65'535; ++i)
    {
        last = IdStruct(ids.GenerateId());
    }
    EXPECT_EQ(last, IdStruct(second, 3, 65'534));
    EXPECT_TRUE(Entries("Error").empty());

    EXPECT_EQ(IdStruct(ids.GenerateId()), IdStruct(second + 1, 3, 0));
    EXPECT_EQ(Entries("Error"),
              std::vector<std::string>{"id count per sec overflow: " + std::to_string(second) + " " +
                                       std::to_string(second + 1)});
    EXPECT_EQ(IdStruct(ids.GenerateId()), IdStruct(second + 1, 3, 1));

    // The borrowed second is not handed out again when the clock reaches it.
    NextFrame(1s);
    // The clock has now reached the borrowed second, which has already given out 0 and 1, so the
    // counter goes on with 2.
    EXPECT_EQ(IdStruct(ids.GenerateId()), IdStruct(second + 1, 3, 2));
}

TEST_F(IdGeneraterTest, InstanceIdsCountSecondsOfThisYearAndHold262143PerSecond)
{
    IdGenerater& ids = Generator();
    NextFrame(1s);
    const std::uint32_t second = StartSinceThisYear + 1;
    EXPECT_EQ(InstanceIdStruct(ids.GenerateInstanceId()), InstanceIdStruct(second, 3, 0));
    InstanceIdStruct last(0, 0);
    // Starts at 1 because the check above has already taken value 0. Together that makes 262,143
    // ids, the last with value 262,142.
    for (int i = 1; i < IdGenerater::Mask18bit; ++i)
    {
        last = InstanceIdStruct(ids.GenerateInstanceId());
    }
    EXPECT_EQ(last, InstanceIdStruct(second, 3, 262'142));
    EXPECT_EQ(InstanceIdStruct(ids.GenerateInstanceId()), InstanceIdStruct(second + 1, 3, 0));
    EXPECT_EQ(Entries("Error"),
              std::vector<std::string>{"instanceid count per sec overflow: " + std::to_string(second) + " " +
                                       std::to_string(second + 1)});
}

TEST_F(IdGeneraterTest, UnitIdsCarryTheirZoneAndRefuseZonesOutsideTenBits)
{
    IdGenerater& ids = Generator();
    NextFrame(1s);
    const std::int64_t unit = ids.GenerateUnitId(1000);
    EXPECT_EQ(UnitIdStruct::GetUnitZone(unit), 1000);
    EXPECT_EQ(UnitIdStruct(unit), UnitIdStruct(1000, 3, StartSince2020 + 1, 0));

    struct Refused
    {
        std::int32_t zone;
        std::string message;
    };
    // Ten bits hold 0 to 1023, so 1024 is the first zone too large; 1025 and -1 lie further out on
    // either side.
    for (const Refused& refused : {Refused{1024, "zone > MaxZone: 1024"},
                                   Refused{1025, "zone > MaxZone: 1025"}, Refused{-1, "zone < 0: -1"}})
    {
        try
        {
            (void)ids.GenerateUnitId(refused.zone);
            // Does not end the test, so the remaining zones are still tried.
            ADD_FAILURE() << "zone " << refused.zone << " was accepted";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), refused.message);
        }
    }
    // The refusals left the counter alone.
    EXPECT_EQ(UnitIdStruct(ids.GenerateUnitId(7)).Value, 1);
}

TEST_F(IdGeneraterTest, AClockSetBackDoesNotRepeatIds)
{
    IdGenerater& ids = Generator();
    NextFrame(10s);
    const IdStruct before(ids.GenerateId());
    NextFrame(-5s);
    const IdStruct after(ids.GenerateId());
    // The clock is at 5 seconds, but the id keeps second 10 and only the counter moves on.
    EXPECT_EQ(after.Time, before.Time);
    EXPECT_EQ(after.Value, before.Value + 1);
}

TEST_F(IdGeneraterTest, AProcessNumberOutsideEighteenBitsIsRefused)
{
    IdGenerater& ids = Generator();
    // The first number that needs a nineteenth bit. It is set after the generator was created, so
    // the check has to happen when an id is made.
    Options::Instance()->Process = IdGenerater::Mask18bit + 1;
    EXPECT_THROW((void)ids.GenerateId(), InvalidOperationException);
    Options::Instance()->Process = -1;
    EXPECT_THROW((void)ids.GenerateInstanceId(), InvalidOperationException);
}

TEST_F(IdGeneraterTest, ASecondCountOfZeroIsWarnedAndStartsAtOne)
{
    // Half a second after 2020 began both counts are still zero, as 2020 is also the current year
    // here. The empty span below moves nothing; it only plays a frame, so the generator is created
    // with this time.
    clock.Set(Epoch2020 + 500ms);
    NextFrame(TimeSpan{});
    IdGenerater& ids = Generator();
    EXPECT_EQ(Entries("Warning"),
              (std::vector<std::string>{"lastInstanceIdTime less than 0: 0", "lastIdTime less than 0: 0",
                                        "lastUnitIdTime less than 0: 0"}));
    EXPECT_EQ(IdStruct(ids.GenerateId()).Time, 1U);
}

TEST_F(IdGeneraterTest, NeedsTheTimeInformation)
{
    TimeInfo::Instance()->Destroy();
    EXPECT_THROW(Generator(), InvalidOperationException);
}

}  // namespace
}  // namespace Vyr
