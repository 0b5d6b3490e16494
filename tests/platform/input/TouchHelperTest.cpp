/*
 * Checks how TouchHelper turns the engine's touches into its own records, in two ways: as a list
 * of fixed length and one by one by index. The engine's input is static state, so the fixture
 * resets it on both sides of each test. Tests set the touches of a frame and then ask the helper
 * again, since the list is refilled by the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/engine/Input.h"
#include "platform/input/TouchHelper.h"

namespace Vyr::Client
{
namespace
{

using Engine::Input;
using Engine::Touch;
using Engine::TouchPhase;

class TouchHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // The horizontal position follows from the id, so finger 3 is at 30 and a record can be traced
    // to its finger.
    static Touch Finger(int id, TouchPhase phase)
    {
        return {.fingerId = id,
                .position = {10.0F * static_cast<float>(id), 20.0F},
                .deltaPosition = {1.5F, -2.0F},
                .deltaTime = 0.25F,
                .phase = phase};
    }
};

TEST_F(TouchHelperTest, TheListHoldsThisFramesTouchesFromTheFrontAndEmptyRecordsAfter)
{
    const std::vector<TouchInputInfo>& none = TouchHelper::GetTouchs();
    // Without touches the list still has its 10 records, all of them empty.
    EXPECT_EQ(none, std::vector<TouchInputInfo>(10));

    Input::SetTouches({Finger(3, TouchPhase::Began), Finger(7, TouchPhase::Moved)});
    const std::vector<TouchInputInfo>& two = TouchHelper::GetTouchs();
    // Both references name the same list, so a caller that keeps one sees its contents change with
    // the next call.
    EXPECT_EQ(&two, &none) << "one list, reused";
    ASSERT_EQ(two.size(), 10U);
    EXPECT_EQ(two[0], (TouchInputInfo{TouchInputPhase::Began, {30.0F, 20.0F}, 3, {1.5F, -2.0F}, 0.25}));
    EXPECT_EQ(two[1].touchId, 7);
    EXPECT_EQ(two[1].phase, TouchInputPhase::Moved);
    for (std::size_t i = 2; i < 10; ++i)
    {
        EXPECT_EQ(two[i], TouchInputInfo{});
    }

    // Slot 1 held finger 7 a moment ago. With one touch left, the unused slots must be emptied
    // again and not merely skipped.
    Input::SetTouches({Finger(1, TouchPhase::Ended)});
    EXPECT_EQ(TouchHelper::GetTouchs()[1], TouchInputInfo{}) << "an earlier frame's touch is gone";
}

TEST_F(TouchHelperTest, PhasesMapByNameAndStationaryIsFive)
{
    Input::SetTouches({Finger(0, TouchPhase::Began), Finger(1, TouchPhase::Moved),
                       Finger(2, TouchPhase::Stationary), Finger(3, TouchPhase::Ended),
                       Finger(4, TouchPhase::Canceled)});
    const std::vector<TouchInputPhase> expected = {TouchInputPhase::Began, TouchInputPhase::Moved,
                                                   TouchInputPhase::Stationary, TouchInputPhase::Ended,
                                                   TouchInputPhase::Canceled};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(TouchHelper::GetTouch(i).phase, expected[static_cast<std::size_t>(i)]);
    }
    // The number itself is pinned as well as the name, so reordering the enumerators would fail
    // here.
    EXPECT_EQ(static_cast<int>(TouchHelper::GetTouch(2).phase), 5);
}

TEST_F(TouchHelperTest, ATouchThatIsNotThereIsTheEmptyRecord)
{
    Input::SetTouches(
        {Finger(0, TouchPhase::Began), Finger(1, TouchPhase::Began), Finger(2, TouchPhase::Began)});
    EXPECT_EQ(TouchHelper::GetTouch(5), TouchInputInfo{});
    // With three touches the last valid index is 2, so 3 is the first one past the end. Indexes
    // too high and below zero give the same empty record.
    EXPECT_EQ(TouchHelper::GetTouch(3), TouchInputInfo{});
    EXPECT_EQ(TouchHelper::GetTouch(-1), TouchInputInfo{});
}

TEST_F(TouchHelperTest, TouchesPastTheTenthAreLeftOut)
{
    std::vector<Touch> twelve;
    twelve.reserve(12);
    for (int i = 0; i < 12; ++i)
    {
        twelve.push_back(Finger(i, TouchPhase::Moved));
    }
    Input::SetTouches(twelve);
    const auto& touchs = TouchHelper::GetTouchs();
    ASSERT_EQ(touchs.size(), 10U);
    // Fingers 0 to 11 are down and the list keeps the first ten, ending with id 9. The index
    // lookup isn't bound by that length and still finds id 11.
    EXPECT_EQ(touchs[9].touchId, 9);
    EXPECT_EQ(TouchHelper::GetTouch(11).touchId, 11) << "one by one every touch is there";
}

TEST_F(TouchHelperTest, TheScrollDeltaIsTheWheelAxis)
{
    EXPECT_EQ(TouchHelper::GetScrollDelta(), 0.0F);
    Input::SetAxis("Mouse ScrollWheel", -0.5F);
    EXPECT_EQ(TouchHelper::GetScrollDelta(), -0.5F);
    // The returned task is already complete, so there is nothing to wait for.
    EXPECT_TRUE(TouchHelper::RegisterInputEvents().IsCompleted());
    EXPECT_FALSE(TouchHelper::IsInputSystem);
}

}  // namespace
}  // namespace Vyr::Client
