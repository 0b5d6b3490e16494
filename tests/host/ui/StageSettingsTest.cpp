/*
 * Checks how a design resolution is fitted to a screen, giving a scale factor and the size of the
 * root in design units. A table of screens runs through one parameterized test with a fixed 1920
 * by 1080 design. Two further tests cover the settings before a design is given and the refusal of
 * sizes that are not positive.
 */
#include <gtest/gtest.h>

#include "core/errors/Exception.h"
#include "host/ui/StageSettings.h"

namespace Vyr::Ui
{
namespace
{

struct Fit
{
    glm::ivec2 screen;
    ScreenMatchMode mode;
    bool ignoreOrientation;
    // Screen pixels per design unit, so root is the screen size divided by this.
    float scale;
    glm::vec2 root;
};

class StageSettingsFitTest : public ::testing::TestWithParam<Fit>
{
};

TEST_P(StageSettingsFitTest, FitsTheDesignToTheScreen)
{
    StageSettings stage;
    // By index: glm keeps the named components in unions.
    stage.SetScreenSize(GetParam().screen[0], GetParam().screen[1]);
    stage.SetIgnoreOrientation(GetParam().ignoreOrientation);
    // For a 2400 by 1080 screen matched by width, the scale is 2400 / 1920 = 1.25 and the root
    // height 1080 / 1.25 = 864.
    stage.SetContentScale(1920, 1080, GetParam().mode);
    EXPECT_FLOAT_EQ(stage.ScaleFactor(), GetParam().scale);
    EXPECT_FLOAT_EQ(stage.RootSize()[0], GetParam().root[0]);
    EXPECT_FLOAT_EQ(stage.RootSize()[1], GetParam().root[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StageSettingsFitTest,
    ::testing::Values(
        // The design's own screen, a wider one (height decides), a taller one (width decides).
        Fit{{1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, true, 1.0F, {1920, 1080}},
        Fit{{2400, 1080}, ScreenMatchMode::MatchWidthOrHeight, true, 1.0F, {2400, 1080}},
        Fit{{1920, 1440}, ScreenMatchMode::MatchWidthOrHeight, true, 1.0F, {1920, 1440}},
        Fit{{960, 540}, ScreenMatchMode::MatchWidthOrHeight, true, 0.5F, {1920, 1080}},
        Fit{{2400, 1080}, ScreenMatchMode::MatchWidth, true, 1.25F, {1920, 864}},
        Fit{{2400, 1080}, ScreenMatchMode::MatchHeight, true, 1.0F, {2400, 1080}},
        // A portrait screen: ignoring orientation keeps the landscape design; otherwise it turns.
        Fit{{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, true, 0.5625F, {1920, 3413.3333F}},
        Fit{{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, false, 1.0F, {1080, 1920}}));

TEST(StageSettingsTest, WithoutADesignAPixelIsAPixel)
{
    StageSettings stage;
    EXPECT_EQ(stage.DesignResolution(), glm::ivec2(0, 0));
    EXPECT_FLOAT_EQ(stage.ScaleFactor(), 1.0F);
    // With a scale of 1 the root equals the default screen size.
    EXPECT_EQ(stage.RootSize(), glm::vec2(1920, 1080));
    EXPECT_EQ(stage.DefaultFont(), "");
    EXPECT_EQ(stage.Position(), glm::vec3(0, 0, 0));
}

TEST(StageSettingsTest, RefusesEmptySizes)
{
    StageSettings stage;
    EXPECT_THROW(stage.SetScreenSize(0, 1080), ArgumentOutOfRangeException);
    EXPECT_THROW(stage.SetContentScale(1920, -1, ScreenMatchMode::MatchWidth), ArgumentOutOfRangeException);
    // A refused call must leave the earlier values whole, including the valid half of the pair.
    EXPECT_EQ(stage.ScreenSize(), glm::ivec2(1920, 1080));
    EXPECT_EQ(stage.DesignResolution(), glm::ivec2(0, 0));
}

}  // namespace
}  // namespace Vyr::Ui
