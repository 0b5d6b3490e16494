#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/ui/Button.h"
#include "host/ui/ImageLoader.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/RichTextField.h"
#include "host/ui/TextField.h"
#include "host/ui/Toolkit.h"
#include "tests/support/SampleContent.h"

namespace Vyr::Client
{
namespace
{

// The launcher's package "Start" in the sample content holds every part the launcher windows bind.
class StartPackageTest : public ::testing::Test
{
protected:
    StartPackageTest() { toolkit.AddPackage("UI/Start"); }

    Ui::Toolkit toolkit{Testing::SampleResourcesFolder()};
};

TEST_F(StartPackageTest, TheStartWindowHasItsBarTextsAndImages)
{
    const auto window = toolkit.CreateObject("Start", "Start_Window");
    EXPECT_NE(window->Get<Ui::ProgressBar>("pro"), nullptr);
    EXPECT_EQ(window->Get<Ui::ProgressBar>("pro")->Max(), 100.0);
    EXPECT_NE(window->Get<Ui::TextField>("text"), nullptr);
    EXPECT_NE(window->Get<Ui::TextField>("lb_version"), nullptr);
    EXPECT_NE(window->Get<Ui::ImageLoader>("bg"), nullptr);
    EXPECT_NE(window->Get<Ui::ImageLoader>("logo"), nullptr);
    EXPECT_FALSE(window->IsBox());
}

TEST_F(StartPackageTest, TheLogoWindowExists)
{
    const auto window = toolkit.CreateObject("Start", "Logo_Window");
    EXPECT_NE(window->Get<Ui::ImageLoader>("logo"), nullptr);
}

TEST_F(StartPackageTest, TheConfirmBoxShowsBothButtonsOnPageZeroAndTheSureButtonOnPageOne)
{
    const auto box = toolkit.CreateObject("Start", "ConfirmBoxStart_MsgBox");
    toolkit.Root().AddChild(box);
    EXPECT_TRUE(box->IsBox());
    EXPECT_NE(box->Get<Ui::TextField>("title"), nullptr);
    EXPECT_NE(box->Get<Ui::Component>("content")->Get<Ui::RichTextField>("lb_desc"), nullptr);
    const auto sure = box->Get<Ui::Button>("sure");
    const auto cancel = box->Get<Ui::Button>("cancer");
    EXPECT_EQ(sure->Role(), Ui::ButtonRole::Confirm);
    EXPECT_EQ(cancel->Role(), Ui::ButtonRole::Cancel);

    const auto mode = box->GetController("mode");
    ASSERT_EQ(mode->PageCount(), 2);
    const std::vector<std::pair<int, bool>> pages{{0, true}, {1, false}};
    for (const auto& [page, cancelShown] : pages)
    {
        mode->SetSelectedIndex(page);
        EXPECT_TRUE(sure->IsShown()) << page;
        EXPECT_EQ(cancel->IsShown(), cancelShown) << page;
    }
}

}  // namespace
}  // namespace Vyr::Client
