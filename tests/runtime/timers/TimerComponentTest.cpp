/*
 * Drives TimerComponent through a manual frame whose Step advances the clock and runs one update.
 * Timers come in two kinds: waits, which resume a coroutine or complete a task, and timers that
 * call a registered handler chosen by its invoke type. The handlers report into a Seen object that
 * the fixture publishes through a global pointer, and the tests compare what was recorded.
 * Cancellation, removal, pooling, closing and extreme times are covered as well, and the last test
 * calls a handler directly without a component.
 */
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "core/reflection/Assembly.h"
#include "core/reflection/TypeRegistration.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/timers/ATimer.h"
#include "runtime/timers/VyrCancelationTokenHelper.h"
#include "tasks/VyrTaskHelper.h"
#include "tasks/VyrVoid.h"
#include "tests/runtime/ManualFrame.h"

// Timer handlers of the test: registered types, so they live outside an anonymous namespace.
namespace Vyr::TimerTest
{

// Invoke types of the test's handlers.
constexpr std::int32_t Record = 10;      // records (type, frame time, int argument)
constexpr std::int32_t RemoveSelf = 11;  // removes the timer whose id its std::int64_t* argument holds
constexpr std::int32_t AddDueNow = 12;   // adds a once timer that is already due
constexpr std::int32_t Throw = 13;       // fails

// One handler run. The defaulted equality lets a test compare a whole sequence of runs, times
// included.
struct Call
{
    std::int32_t Type;
    std::int64_t FrameTime;
    int Argument;

    bool operator==(const Call&) const = default;
};

/// What the handlers did, for the running test.
struct Seen
{
    std::vector<Call> Calls;
    std::vector<bool> RemovedSelf;
};
// The handlers are not constructed by the tests, so they reach the running test through this
// pointer. The fixture sets it in SetUp and clears it in TearDown; a recording handler run outside
// that span would dereference null.
inline Seen* seen = nullptr;

class RecordTimer final : public ATimer<int>
{
protected:
    void Run(int t) override { seen->Calls.push_back(Call{Record, TimeHelper::ClientFrameTime(), t}); }
};

class RemoveSelfTimer final : public ATimer<std::int64_t*>
{
protected:
    void Run(std::int64_t* t) override
    {
        // Read when the handler runs, so a test may fill in the id after creating the timer. The
        // copy keeps Remove, which zeroes its argument, from changing the test's variable.
        std::int64_t id = *t;
        seen->RemovedSelf.push_back(TimerComponent::Instance()->Remove(id));
    }
};

class AddDueNowTimer final : public ATimer<int>
{
protected:
    void Run(int /*t*/) override
    {
        // The due time equals the current frame time, so the new timer is due while the update
        // that runs this handler is still going on.
        TimerComponent::Instance()->NewOnceTimer(TimeHelper::ClientFrameTime(), Record, 99);
    }
};

class ThrowTimer final : public ATimer<int>
{
protected:
    void Run(int /*t*/) override { throw Exception("handler failed"); }
};

// Not registered as a type: its test calls Handle itself and reads back what Run was given.
class PointerTimer final : public ATimer<const int*>
{
public:
    std::vector<const int*> received;

protected:
    void Run(const int* t) override { received.push_back(t); }
};

}  // namespace Vyr::TimerTest

VYR_DEFINE_ASSEMBLY("Vyr.TimerComponentTest")

VYR_REGISTER_TYPE(Vyr::TimerTest::RecordTimer, "Vyr.TimerTest.RecordTimer")
{
    // Ties the handler to its number; a timer created with type 10 ends up in RecordTimer.
    type.Attribute<Vyr::InvokeAttribute>(Vyr::TimerTest::Record);
}
VYR_REGISTER_TYPE(Vyr::TimerTest::RemoveSelfTimer, "Vyr.TimerTest.RemoveSelfTimer")
{
    type.Attribute<Vyr::InvokeAttribute>(Vyr::TimerTest::RemoveSelf);
}
VYR_REGISTER_TYPE(Vyr::TimerTest::AddDueNowTimer, "Vyr.TimerTest.AddDueNowTimer")
{
    type.Attribute<Vyr::InvokeAttribute>(Vyr::TimerTest::AddDueNow);
}
VYR_REGISTER_TYPE(Vyr::TimerTest::ThrowTimer, "Vyr.TimerTest.ThrowTimer")
{
    type.Attribute<Vyr::InvokeAttribute>(Vyr::TimerTest::Throw);
}

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;
using namespace TimerTest;
using Testing::FrameWitness;

// The handlers the frame knows. Type 42 is deliberately absent from them, which the
// missing-handler tests rely on.
TypeMap Handlers()
{
    TypeMap types;
    types.Set(TypeOf<RecordTimer>());
    types.Set(TypeOf<RemoveSelfTimer>());
    types.Set(TypeOf<AddDueNowTimer>());
    types.Set(TypeOf<ThrowTimer>());
    return types;
}

class TimerComponentTest : public testing::Test
{
protected:
    void SetUp() override { TimerTest::seen = &handled; }
    void TearDown() override { TimerTest::seen = nullptr; }

    // The int arguments in the order the handlers ran, for tests that do not care about frame
    // times.
    [[nodiscard]] std::vector<int> Arguments() const
    {
        std::vector<int> arguments;
        for (const Call& call : calls)
        {
            arguments.push_back(call.Argument);
        }
        return arguments;
    }

    // Must stay above the two references, which bind to its members. In the same way frame must
    // come before timers.
    Seen handled;
    std::vector<Call>& calls = handled.Calls;
    std::vector<bool>& removedSelf = handled.RemovedSelf;
    Testing::ManualFrame frame{Handlers()};
    TimerComponent& timers = frame.timers;
};

// Detached by its callers, so the component and the vector have to outlive the wait. The tag is
// added on resumption, so the vector shows the order in which waits ended.
VyrVoid WaitAndRecord(TimerComponent* timers, std::int64_t time, std::vector<int>* order, int tag)
{
    co_await timers->WaitAsync(time);
    order->push_back(tag);
}

// done is set whether the wait ended by time or by cancellation, since both resume normally. The
// witness keeps alive equal to the number of frames that still exist, which reveals a frame
// destroyed without resuming.
VyrVoid WaitWithToken(TimerComponent* timers, std::int64_t time, VyrCancellationToken* token, bool* done,
                      int* alive)
{
    const FrameWitness witness(alive);
    co_await timers->WaitAsync(time, token);
    *done = true;
}

TEST_F(TimerComponentTest, WaitOfZeroCompletesInsideTheCallAndAddsNoTimer)
{
    const VyrTask wait = timers.WaitAsync(0);
    EXPECT_TRUE(wait.IsCompleted());
    wait.GetResult();
    EXPECT_EQ(timers.Count(), 0U);
}

TEST_F(TimerComponentTest, WaitOfOneEndsInALaterFrame)
{
    const VyrTask wait = timers.WaitAsync(1);
    // Runs an update without moving time, so a wait of 1 ms is not yet due.
    frame.Step(0ms);
    EXPECT_FALSE(wait.IsCompleted()) << "the frame time has not moved";
    frame.Step(1ms);
    EXPECT_TRUE(wait.IsCompleted());
    wait.GetResult();
    EXPECT_EQ(timers.Count(), 0U);
}

TEST_F(TimerComponentTest, WaitFrameEndsAtTheFirstUpdateOfALaterFrame)
{
    const VyrTask wait = timers.WaitFrameAsync();
    EXPECT_FALSE(wait.IsCompleted());
    frame.Step(16ms);
    EXPECT_TRUE(wait.IsCompleted());
    wait.GetResult();
}

TEST_F(TimerComponentTest, WaitTillCompletesAtOnceForATimeNotLaterThanTheFrameTime)
{
    // Covers both the exact frame time and a time already past; neither may leave a timer behind.
    for (const std::int64_t till : {Testing::ManualFrame::Now(), Testing::ManualFrame::Now() - 500})
    {
        const VyrTask wait = timers.WaitTillAsync(till);
        EXPECT_TRUE(wait.IsCompleted());
        wait.GetResult();
    }
    EXPECT_EQ(timers.Count(), 0U);

    const VyrTask later = timers.WaitTillAsync(Testing::ManualFrame::Now() + 250);
    frame.Step(249ms);
    EXPECT_FALSE(later.IsCompleted());
    frame.Step(1ms);
    EXPECT_TRUE(later.IsCompleted());
    later.GetResult();
}

TEST_F(TimerComponentTest, NegativeWaitEndsAtTheNextUpdate)
{
    // Unlike a wait of zero, a negative one does not complete inside the call. It becomes a timer
    // that is already due and ends at the next update, even if time stands still.
    const VyrTask wait = timers.WaitAsync(-5);
    EXPECT_FALSE(wait.IsCompleted());
    frame.Step(0ms);
    EXPECT_TRUE(wait.IsCompleted());
    wait.GetResult();
}

TEST_F(TimerComponentTest, DueTimersRunInOrderOfDueTimeThenOfAddition)
{
    std::vector<int> order;
    WaitAndRecord(&timers, 30, &order, 1).Coroutine();
    WaitAndRecord(&timers, 10, &order, 2).Coroutine();
    WaitAndRecord(&timers, 20, &order, 3).Coroutine();
    WaitAndRecord(&timers, 10, &order, 4).Coroutine();
    timers.NewOnceTimer(Testing::ManualFrame::Now() + 20, Record, 5);
    timers.NewOnceTimer(Testing::ManualFrame::Now() + 5, Record, 6);

    // One long step makes all six due together. By due time they are 6 at 5 ms, 2 and 4 at 10, 3
    // and 5 at 20, and 1 at 30. Waits and handlers record into separate lists, so the order
    // between 3 and 5 is not checked.
    frame.Step(100ms);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(Arguments(), (std::vector<int>{6, 5}));
    EXPECT_EQ(timers.Count(), 0U);
}

TEST_F(TimerComponentTest, CancelledWaitResumesNormallyAtOnceAndLeavesNoTimer)
{
    VyrCancellationToken token;
    bool done = false;
    int alive = 0;
    WaitWithToken(&timers, 1000, &token, &done, &alive).Coroutine();
    ASSERT_EQ(timers.Count(), 1U);

    // No Step comes in between: the coroutine runs to its end inside this call, so its frame is
    // gone when the call returns.
    token.Cancel();
    EXPECT_TRUE(done) << "resumed inside Cancel";
    EXPECT_TRUE(VyrTaskHelper::IsCancel(&token));
    EXPECT_EQ(timers.Count(), 0U);
    EXPECT_EQ(alive, 0);

    // A second Cancel, and then a step past the original 1000 ms, must find nothing left to
    // resume.
    token.Cancel();
    frame.Step(2000ms);
    EXPECT_EQ(timers.Count(), 0U);
}

TEST_F(TimerComponentTest, TokenOfAWaitThatEndedByTimeNoLongerReachesTheComponent)
{
    VyrCancellationToken token;
    bool done = false;
    int alive = 0;
    WaitWithToken(&timers, 10, &token, &done, &alive).Coroutine();
    frame.Step(10ms);
    ASSERT_TRUE(done);

    // Gives a leftover link from the token something to hit: if cancelling still reached the
    // component, this wait could be the one to suffer.
    const VyrTask other = timers.WaitAsync(1000);
    token.Cancel();
    EXPECT_EQ(timers.Count(), 1U) << "the unrelated wait is untouched";
    EXPECT_FALSE(other.IsCompleted());
    other.Abandon();
}

TEST_F(TimerComponentTest, WaitWithAnAlreadyCancelledTokenEndsAtOnceWithoutATimer)
{
    VyrCancellationToken token;
    token.Cancel();
    const VyrTask wait = timers.WaitAsync(1000, &token);
    EXPECT_TRUE(wait.IsCompleted());
    // An already cancelled token ends the wait normally, so reading its result must not throw.
    EXPECT_NO_THROW(wait.GetResult());
    EXPECT_EQ(timers.Count(), 0U);
}

TEST_F(TimerComponentTest, RepeatedTimerRefusesPeriodsBelowOneHundredMilliseconds)
{
    // An id of 0 means that no timer was created. 99 is refused and logged, while 100 is the
    // smallest period accepted.
    EXPECT_EQ(timers.NewRepeatedTimer(99, Record, 0), 0);
    EXPECT_EQ(frame.Logged("Error"), (std::vector<std::string>{"time too small: 99"}));
    EXPECT_EQ(timers.Count(), 0U);
    EXPECT_NE(timers.NewRepeatedTimer(100, Record, 0), 0);
}

TEST_F(TimerComponentTest, RepeatedTimerCountsEachPeriodFromTheFrameItLastRanIn)
{
    const std::int64_t start = Testing::ManualFrame::Now();
    timers.NewRepeatedTimer(100, Record, 7);
    frame.Step(100ms);  // due at +100
    frame.Step(50ms);
    frame.Step(50ms);   // due at +200
    frame.Step(130ms);  // due at +300, run at +330
    // Now at +429. The late run at +330 set the next due time to +430, so nothing runs here, and a
    // schedule counted from the start would already have run again at +400.
    frame.Step(99ms);
    frame.Step(1ms);  // due at +430
    EXPECT_EQ(calls, (std::vector<Call>{{Record, start + 100, 7},
                                        {Record, start + 200, 7},
                                        {Record, start + 330, 7},
                                        {Record, start + 430, 7}}));
}

TEST_F(TimerComponentTest, FrameTimerRunsAtEveryUpdate)
{
    timers.NewFrameTimer(Record, 3);
    // Frame timers do not depend on elapsed time, so even a step of zero counts as a run.
    frame.Step(0ms);
    frame.Step(16ms);
    frame.Step(16ms);
    EXPECT_EQ(Arguments(), (std::vector<int>{3, 3, 3}));
}

TEST_F(TimerComponentTest, OnceTimerInThePastIsLoggedAndRunsAtTheNextUpdate)
{
    const std::int64_t past = Testing::ManualFrame::Now() - 50;
    timers.NewOnceTimer(past, Record, 1);
    EXPECT_EQ(frame.Logged("Error"),
              (std::vector<std::string>{"new once time too small: " + std::to_string(past)}));
    // The error is only a report: the timer was added all the same and, being overdue, runs
    // without time moving. The later long step shows that it does not repeat.
    frame.Step(0ms);
    EXPECT_EQ(Arguments(), (std::vector<int>{1}));
    frame.Step(1000ms);
    EXPECT_EQ(calls.size(), 1U) << "once";
}

TEST_F(TimerComponentTest, HandlerThatRemovesItsOwnRepeatedTimerStopsIt)
{
    std::int64_t id = 0;
    // The timer gets the address of id before id has its value. That works because the handler
    // reads it during Step, after the assignment.
    id = timers.NewRepeatedTimer(100, RemoveSelf, &id);
    frame.Step(100ms);
    // The period has passed again, yet removedSelf holds a single entry, so the handler was not
    // called a second time.
    frame.Step(100ms);
    EXPECT_EQ(removedSelf, (std::vector<bool>{true}));
    EXPECT_EQ(timers.Count(), 0U);
}

TEST_F(TimerComponentTest, OnceTimerHandlerThatRemovesItsOwnIdGetsFalse)
{
    std::int64_t id = 0;
    id = timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, RemoveSelf, &id);
    // A once timer has already left the component when its handler runs, so removing its own id
    // finds nothing. A repeated timer is still there and gets true.
    frame.Step(10ms);
    EXPECT_EQ(removedSelf, (std::vector<bool>{false}));
}

TEST_F(TimerComponentTest, TimerAddedByAHandlerRunsAtTheNextUpdateEvenWhenDue)
{
    timers.NewOnceTimer(Testing::ManualFrame::Now(), AddDueNow, 0);
    // Runs the adding handler only. Work added during an update waits for the next one, so a
    // handler that keeps adding due timers cannot hold a single update forever.
    frame.Step(0ms);
    EXPECT_TRUE(calls.empty());
    frame.Step(0ms);
    EXPECT_EQ(Arguments(), (std::vector<int>{99}));
}

TEST_F(TimerComponentTest, ThrowingHandlerIsLoggedAndTheOtherDueTimersStillRun)
{
    std::vector<int> order;
    timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, Throw, 0);
    timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, 42, 0);  // no handler
    timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, Record, 1);
    WaitAndRecord(&timers, 10, &order, 2).Coroutine();

    // All four are due at once. The throwing handler and the type without a handler log one error
    // each, and the two behind them still run.
    frame.Step(10ms);
    EXPECT_EQ(Arguments(), (std::vector<int>{1}));
    EXPECT_EQ(order, (std::vector<int>{2}));
    EXPECT_EQ(frame.Logged("Error").size(), 2U);
    EXPECT_EQ(timers.Count(), 0U);

    frame.Step(10ms);
    EXPECT_EQ(frame.Logged("Error").size(), 2U) << "nothing is left over for a later update";
}

TEST_F(TimerComponentTest, TimerWithoutAHandlerFailsInTheEventSystemAndIsLogged)
{
    timers.NewOnceTimer(Testing::ManualFrame::Now(), 42, 0);
    frame.Step(0ms);
    ASSERT_EQ(frame.Logged("Error").size(), 1U);
    // The log text carries the callback type and the number 42, enough to find the timer that had
    // no handler.
    EXPECT_NE(frame.Logged("Error")[0].find("Invoke error: TimerCallback 42"), std::string::npos)
        << frame.Logged("Error")[0];
}

TEST_F(TimerComponentTest, IdsStartAtOneAndAreNeverReused)
{
    std::int64_t first = timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, Record, 0);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(timers.Remove(first));
    EXPECT_EQ(first, 0) << "the caller's id is cleared";
    // Id 1 is free again after the removal, but numbering goes on at 2, so an old id cannot come
    // to name a newer timer.
    EXPECT_EQ(timers.NewFrameTimer(Record, 0), 2);
    EXPECT_EQ(timers.NewRepeatedTimer(100, Record, 0), 3);
}

TEST_F(TimerComponentTest, RemoveOfZeroUnknownOrFinishedIdsReturnsFalse)
{
    std::int64_t zero = 0;
    std::int64_t unknown = 77;
    std::int64_t finished = timers.NewOnceTimer(Testing::ManualFrame::Now(), Record, 0);
    // Runs the first timer and thereby finishes its id; this is also the single call counted at
    // the end.
    frame.Step(0ms);
    const std::int64_t live = timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, Record, 0);

    EXPECT_FALSE(timers.Remove(zero));
    EXPECT_FALSE(timers.Remove(unknown));
    // The caller's variable is zeroed even when no such timer exists, here from 77.
    EXPECT_EQ(unknown, 0);
    EXPECT_FALSE(timers.Remove(finished));
    EXPECT_EQ(timers.Count(), 1U);
    // Remove takes a variable it can clear, so the const id is copied first.
    std::int64_t liveId = live;
    EXPECT_TRUE(timers.Remove(liveId));
    frame.Step(10ms);
    EXPECT_EQ(calls.size(), 1U) << "only the timer that ran before";
}

TEST_F(TimerComponentTest, RemovedTimerDueInTheSameUpdateDoesNotRun)
{
    std::int64_t second = 0;
    // Added first, so it runs first among timers due at the same time. It removes the second one,
    // which is already due in this very update, and that one must then be skipped.
    timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, RemoveSelf, &second);
    second = timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, Record, 1);
    frame.Step(10ms);
    EXPECT_EQ(removedSelf, (std::vector<bool>{true}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(TimerComponentTest, TimersArePooledAndComeBackCleared)
{
    std::int64_t id = timers.NewOnceTimer(Testing::ManualFrame::Now() + 10, Record, 5);
    ASSERT_TRUE(timers.Remove(id));
    // Removing the timer returned its action to the pool, so the Fetch below gets that same object
    // back and can inspect it.
    EXPECT_EQ(frame.pool.Count(typeid(TimerAction)), 1U);
    const std::unique_ptr<TimerAction> recycled = frame.pool.Fetch<TimerAction>();
    EXPECT_EQ(recycled->Id, 0);
    EXPECT_EQ(recycled->TimerClass, TimerClass::None);
    // The argument 5 must be gone, or a pooled action would hold on to its last argument for as
    // long as it lay idle.
    EXPECT_FALSE(recycled->Object.has_value());
    EXPECT_EQ(recycled->StartTime, 0);
    EXPECT_EQ(recycled->Time, 0);
    EXPECT_EQ(recycled->Type, 0);
}

TEST_F(TimerComponentTest, ClosingDestroysTheCoroutinesStillWaiting)
{
    VyrCancellationToken token;
    bool done = false;
    int alive = 0;
    WaitWithToken(&timers, 1000, &token, &done, &alive).Coroutine();
    // A null token is allowed and means that the wait cannot be cancelled.
    WaitWithToken(&timers, 5000, nullptr, &done, &alive).Coroutine();
    timers.NewRepeatedTimer(100, Record, 0);
    ASSERT_EQ(alive, 2);

    // Both coroutines are still suspended. Their frames are destroyed without being resumed, so
    // alive falls to 0 while done stays false.
    timers.Destroy();
    EXPECT_EQ(alive, 0) << "the frames were destroyed, not leaked";
    EXPECT_FALSE(done);
    EXPECT_EQ(timers.Count(), 0U);
    token.Cancel();  // the destroyed wait left the token
    EXPECT_FALSE(done);
}

TEST_F(TimerComponentTest, ExtremeDelaysNeitherWrapNorFire)
{
    // Adding the largest value to the current time would overflow. The wait must stay pending
    // instead of wrapping round to a time in the past.
    const VyrTask forever = timers.WaitAsync(std::numeric_limits<std::int64_t>::max());
    // The smallest value lies as far in the past as possible and is treated like any overdue
    // timer: it runs once, at the next update.
    timers.NewOnceTimer(std::numeric_limits<std::int64_t>::min(), Record, 1);
    frame.Step(1000ms);
    EXPECT_FALSE(forever.IsCompleted());
    EXPECT_EQ(Arguments(), (std::vector<int>{1}));
    forever.Abandon();
}

TEST_F(TimerComponentTest, CancelAfterCancelsOnceTheDelayHasPassed)
{
    VyrCancellationToken token;
    VyrCancelationTokenHelper::CancelAfter(&token, 500).Coroutine();
    // One millisecond short of the 500, so the token must still be live; the next step reaches the
    // limit exactly.
    frame.Step(499ms);
    EXPECT_FALSE(token.IsDispose());
    frame.Step(1ms);
    EXPECT_TRUE(token.IsDispose());
}

TEST_F(TimerComponentTest, CancelAfterLeavesATokenCancelledMeanwhileAlone)
{
    VyrCancellationToken cancelled;
    cancelled.Cancel();
    // With nothing left to cancel, the call completes at once and adds no timer.
    const VyrTask immediate = VyrCancelationTokenHelper::CancelAfter(&cancelled, 500);
    EXPECT_TRUE(immediate.IsCompleted());
    immediate.GetResult();
    EXPECT_EQ(timers.Count(), 0U);

    VyrCancellationToken token;
    int cancels = 0;
    // Counts how often the token is cancelled. The explicit Cancel makes it 1, and it must still
    // be 1 once the 500 ms have passed.
    auto count = [&cancels] { ++cancels; };
    token.Add(count);
    const VyrTask later = VyrCancelationTokenHelper::CancelAfter(&token, 500);
    token.Cancel();
    frame.Step(500ms);
    EXPECT_TRUE(later.IsCompleted());
    later.GetResult();
    EXPECT_EQ(cancels, 1);
}

TEST_F(TimerComponentTest, ATokenMayGoAwayBeforeTheWaitsAndTheTimedCancelOnIt)
{
    auto token = std::make_unique<VyrCancellationToken>();
    const VyrTask wait = timers.WaitAsync(1000, token.get());
    const VyrTask cancelLater = VyrCancelationTokenHelper::CancelAfter(token.get(), 500);
    // Both operations were given a raw pointer to this token and are still pending. Destroying it
    // must leave them able to finish without touching it, and must not count as a cancellation.
    token.reset();
    frame.Step(500ms);
    EXPECT_TRUE(cancelLater.IsCompleted()) << "a gone token is not cancelled, and nothing touches it";
    cancelLater.GetResult();
    EXPECT_FALSE(wait.IsCompleted()) << "a destroyed token cancels nothing";
    // Brings the total to 1000 ms, so the wait ends by its own time as if it had had no token.
    frame.Step(500ms);
    EXPECT_TRUE(wait.IsCompleted());
    wait.GetResult();
}

TEST(ATimerTest, HandlerReceivesItsArgumentOrNothingWhenTheTypeDiffers)
{
    const int value = 5;
    PointerTimer timer;
    // The address of a const int has exactly the type the handler expects, so it arrives
    // unchanged.
    timer.Handle(TimerCallback{&value});
    // A stored string does not match, and the callback after it holds no argument. Run is still
    // called both times, with a null pointer, so a handler taking a pointer has to be ready for
    // null.
    timer.Handle(TimerCallback{std::string("not a pointer")});
    timer.Handle(TimerCallback{});
    EXPECT_EQ(timer.received, (std::vector<const int*>{&value, nullptr, nullptr}));
}

}  // namespace
}  // namespace Vyr
