/*
 * Checks that reported touches and axis values stay readable until a reset, and that unknown axes
 * and touch indexes throw. The input state is shared by the whole process, so each test resets it
 * first.
 */
#include <gtest/gtest.h>

#include "core/errors/Exception.h"
#include "host/engine/Input.h"

namespace Vyr::Engine
{
namespace
{

TEST(InputTest, TouchesAndAxesStandUntilTheDeviceReportsAgain)
{
    Input::Reset();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::SetTouches({Touch{.fingerId = 4, .phase = TouchPhase::Stationary}});
    Input::SetAxis("Horizontal", 1.0F);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0F);
    // An axis that exists but has not been reported reads as zero, whereas an unknown name throws.
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0F);
    Input::Reset();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0F);
}

TEST(InputTest, WhatTheEngineDoesNotHaveIsRefused)
{
    Input::Reset();
    // With no touches after the reset, even index 0 is out of range.
    EXPECT_THROW((void)Input::GetTouch(0), ArgumentOutOfRangeException);
    EXPECT_THROW((void)Input::GetTouch(-1), ArgumentOutOfRangeException);
    EXPECT_THROW((void)Input::GetAxis("Jump"), ArgumentException);
    EXPECT_THROW(Input::SetAxis("Jump", 1), ArgumentException);
}

}  // namespace
}  // namespace Vyr::Engine
