/*
 * Checks a progress value that glides toward a target over a given time. SetPreProgress stores the
 * target and starts a tween, which recomputes the value each frame from the start value, the
 * target and the frame time, until its span has passed. A cancellation token stands for the
 * running tween: it is replaced or cleared when the tween is superseded, stopped or finished. A
 * tween that runs to its end logs one line, so the Info log tells finished tweens from cancelled
 * ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/progress/LoadProgress.h"
#include "runtime/progress/PreProgress.h"
#include "runtime/progress/ProgressHelper.h"
#include "tests/runtime/ManualFrame.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;
using Client::LoadProgress;

class LoadProgressTest : public testing::Test
{
protected:
    // Returns every Info line of the frame, so the comparisons also fail on an unexpected extra
    // line.
    [[nodiscard]] std::vector<std::string> EndLines() const { return frame.Logged("Info"); }

    // Declared before the progress and therefore destroyed after it, so a tween still running when
    // a test ends can be stopped while the timers exist.
    Testing::ManualFrame frame;
    LoadProgress progress;
};

// Times are in milliseconds relative to a common base; Expected is the resulting value on a scale
// from 0 to 100.
struct TimeProgressCase
{
    std::int64_t StartOffset;
    std::int64_t EndOffset;
    std::int64_t NowOffset;
    double Expected;
};

TEST_F(LoadProgressTest, TimeProgressInterpolatesAndClampsAgainstTheFrameTime)
{
    // Offsets from the frame time of a present-day clock: the fraction must come from the
    // differences, as epoch milliseconds in single precision are off by minutes.
    const TimeProgressCase cases[] = {
        {0, 1000, 500, 50},
        {0, 1000, -100, 0},
        {0, 1000, 1500, 100},
        {0, 0, 0, 100},
        {0, 0, 10, 100},
        {0, 0, -10, 0},
        {0, 3000, 1, 100.0 / 3000},
        {0, 3000, 2999, 100.0 * static_cast<double>(2999.0F / 3000.0F)},
    };
    const std::int64_t now = Testing::ManualFrame::Now();
    for (const TimeProgressCase& c : cases)
    {
        // Shifts the base so that the current frame time lies NowOffset after it. For the first
        // row the span runs from now - 500 to now + 500, which gives 50. For an empty span, the
        // rows with equal offsets expect 100 at or after the end and 0 before it.
        const double value = ProgressHelper::GetCurTimeProgress(0, 100, now - c.NowOffset + c.StartOffset,
                                                                now - c.NowOffset + c.EndOffset);
        EXPECT_NEAR(value, c.Expected, 1e-4) << c.StartOffset << " " << c.EndOffset << " " << c.NowOffset;
    }
    // Halfway through the span, the value is 20 + (40 - 20) * 0.5 = 30.
    EXPECT_DOUBLE_EQ(ProgressHelper::GetCurTimeProgress(20, 40, now - 500, now + 500), 30);
    // A huge span that ends right now. Half of the smallest 64-bit value leaves room for the
    // subtraction, which would overflow with the full minimum.
    EXPECT_DOUBLE_EQ(
        ProgressHelper::GetCurTimeProgress(0, 100, std::numeric_limits<std::int64_t>::min() / 2, now), 100);
}

TEST_F(LoadProgressTest, TweenRisesWithTheFrameTimeAndEndsAtTheTargetAfterItsSpan)
{
    progress.SetPreProgress(40, 3000, "loading");
    EXPECT_EQ(progress.Progress.PrePro, 40);
    EXPECT_EQ(progress.Progress.PreTime, 3000);
    EXPECT_EQ(progress.Progress.PreText, "loading");
    EXPECT_EQ(progress.CurValue, 0) << "moves from the next frame on";
    ASSERT_NE(progress.CancellationToken, nullptr);

    // 750 of 3000 ms is a quarter of the way to 40, hence 10. After 2250 ms it is three quarters,
    // hence 30.
    frame.Step(750ms);
    EXPECT_NEAR(progress.CurValue, 10, 1e-4);
    frame.Step(1500ms);
    EXPECT_NEAR(progress.CurValue, 30, 1e-4);
    frame.Step(750ms);
    EXPECT_DOUBLE_EQ(progress.CurValue, 40);
    EXPECT_TRUE(EndLines().empty()) << "the span has not been passed yet";
    // At exactly 3000 ms the target is reached but the tween is still running; it takes a later
    // frame to end it, write the log line and clear the token.
    frame.Step(16ms);
    EXPECT_DOUBLE_EQ(progress.CurValue, 40);
    EXPECT_EQ(EndLines(), (std::vector<std::string>{"SetNextProgress end nextValue=40,tweenTime=3000"}));
    EXPECT_EQ(progress.CancellationToken, nullptr);
    EXPECT_EQ(frame.timers.Count(), 0U);
}

TEST_F(LoadProgressTest, SameTargetAgainChangesNothingNotEvenTheText)
{
    progress.SetPreProgress(40, 3000, "first");
    frame.Step(1500ms);
    const std::shared_ptr<VyrCancellationToken> token = progress.CancellationToken;
    // The target value is the same, so the call is ignored as a whole. Restarting would have
    // replaced the token and stretched the remaining time.
    progress.SetPreProgress(40, 3000, "second");
    EXPECT_EQ(progress.Progress.PreText, "first");
    EXPECT_EQ(progress.CancellationToken, token) << "the same tween runs on";
    EXPECT_EQ(frame.timers.Count(), 1U);
}

TEST_F(LoadProgressTest, TargetWithoutTimeIsReachedInTheNextFrame)
{
    PreProgress target;
    target.SetProgress(70, 0);
    target.SetProgressText("done");
    progress.SetPreProgress(target);
    EXPECT_EQ(progress.Progress.PreText, "done");
    // With a span of 0 ms, the first frame already lies past the end, so the value arrives and the
    // end is logged in the same step.
    frame.Step(16ms);
    EXPECT_DOUBLE_EQ(progress.CurValue, 70);
    EXPECT_EQ(EndLines().size(), 1U);
}

TEST_F(LoadProgressTest, NewTargetContinuesFromTheCurrentValueAndTheFirstTweenEndsSilently)
{
    progress.SetPreProgress(40, 1000, "");
    frame.Step(500ms);
    ASSERT_NEAR(progress.CurValue, 20, 1e-4);

    progress.SetPreProgress(100, 1000, "");
    // The new tween starts at 20, the value reached so far: 20 + 80 * 0.5 = 60.
    frame.Step(500ms);
    EXPECT_NEAR(progress.CurValue, 60, 1e-4) << "halfway from 20 to 100";
    // One millisecond more than the rest of the span, so this single frame both reaches 100 and
    // ends the tween.
    frame.Step(501ms);
    EXPECT_DOUBLE_EQ(progress.CurValue, 100);
    // There is no line for the target 40, as the replaced tween was cancelled before its end.
    EXPECT_EQ(EndLines(), (std::vector<std::string>{"SetNextProgress end nextValue=100,tweenTime=1000"}));
    EXPECT_EQ(frame.timers.Count(), 0U);
}

TEST_F(LoadProgressTest, AfterDestoryTheValueStandsAndNothingIsLogged)
{
    progress.SetPreProgress(40, 1000, "");
    frame.Step(500ms);
    progress.Destory();
    EXPECT_EQ(progress.CancellationToken, nullptr);
    EXPECT_EQ(frame.timers.Count(), 0U);
    // Long enough for the tween to have finished had it still been running; the value stays at 40
    // * 0.5 = 20.
    frame.Step(1000ms);
    EXPECT_NEAR(progress.CurValue, 20, 1e-4);
    EXPECT_TRUE(EndLines().empty());
}

TEST_F(LoadProgressTest, SetProgressSetsTheTargetWithoutATween)
{
    progress.SetPreProgress(40, 1000, "");
    progress.SetProgress(55);
    EXPECT_EQ(progress.Progress.PrePro, 55);
    // The time of the earlier target is reset along with its value, while the current value stays
    // at 0 because no frame has run.
    EXPECT_EQ(progress.Progress.PreTime, 0);
    EXPECT_EQ(progress.CurValue, 0);
}

TEST_F(LoadProgressTest, ProgressDestroyedMidTweenIsNeverTouchedAgain)
{
    // Held by pointer so that it can be destroyed in the middle of a tween while the frame and its
    // timers go on.
    auto owned = std::make_unique<LoadProgress>();
    owned->SetPreProgress(40, 1000, "");
    frame.Step(100ms);
    owned.reset();
    // Goes well past the 1000 ms span, so a tween left running would have to resume and write its
    // end line here.
    frame.Step(2000ms);
    EXPECT_EQ(frame.timers.Count(), 0U);
    EXPECT_TRUE(EndLines().empty());
}

}  // namespace
}  // namespace Vyr
