/*
 * Checks that UISetting writes its design resolution, fit mode, position and default font to the
 * stage of the current Toolkit. Its functions receive no toolkit, so a test has to create one
 * before calling them.
 */
#include <gtest/gtest.h>

#include "host/ui/Toolkit.h"
#include "loader/launcher/UISetting.h"
#include "tests/support/SampleContent.h"

namespace Vyr::Client
{
namespace
{

TEST(UISettingTest, InitSetsTheDesignResolutionOrientationAndStagePosition)
{
    Ui::Toolkit toolkit(Testing::SampleResourcesFolder());
    toolkit.Stage().SetScreenSize(2400, 1080);
    UISetting::Init();
    const Ui::StageSettings& stage = toolkit.Stage();
    EXPECT_TRUE(stage.IgnoreOrientation());
    EXPECT_EQ(stage.DesignResolution(),
              glm::ivec2(UISetting::DesignResolutionWidth, UISetting::DesignResolutionHeight));
    EXPECT_EQ(stage.DesignResolution(), glm::ivec2(1920, 1080));
    EXPECT_EQ(stage.MatchMode(), Ui::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(stage.Position(), glm::vec3(0, 0, -20));
    // The height ratio is 1080/1080 = 1, so the root keeps the screen's 2400 units of width.
    // Fitting by width would scale by 2400/1920 = 1.25 instead.
    EXPECT_EQ(stage.RootSize(), glm::vec2(2400, 1080)) << "a wider screen is fitted by its height";
}

TEST(UISettingTest, InitFontNamesTheDefaultFontWhateverTheAddress)
{
    for (const char* address : {"", "http://127.0.0.1:1/font.ttf"})
    {
        Ui::Toolkit toolkit(Testing::SampleResourcesFolder());
        const VyrTask done = UISetting::InitFont(address);
        ASSERT_TRUE(done.IsCompleted()) << "nothing is fetched";
        done.GetResult();
        EXPECT_EQ(toolkit.Stage().DefaultFont(), "defaultFont");
    }
}

}  // namespace
}  // namespace Vyr::Client
