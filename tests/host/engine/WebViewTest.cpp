#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/engine/GameObject.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/WebView.h"

namespace Vyr::Engine
{
namespace
{

TEST(WebViewTest, TheViewLoadsItsAddressWhenItStartsAndShowsWhenAskedTo)
{
    ManualClockDriver driver;
    auto& quiet = driver.Engine().CreateGameObject("quiet").AddComponent<WebView>();
    quiet.Url = "https://a.example/";
    auto& shown = driver.Engine().CreateGameObject("shown").AddComponent<WebView>();
    shown.Url = "https://b.example/";
    shown.ShowOnStart = true;
    driver.StepFrame();
    EXPECT_EQ(quiet.LoadedUrls(), std::vector<std::string>{"https://a.example/"});
    EXPECT_FALSE(quiet.IsShowing());
    EXPECT_TRUE(shown.IsShowing());

    shown.Load("https://b.example/next");
    EXPECT_EQ(shown.LoadedUrls().back(), "https://b.example/next");
    shown.Close();
    EXPECT_FALSE(shown.IsShowing());
    driver.StepFrame();
    ASSERT_EQ(driver.Engine().GameObjects().size(), 1U);
    EXPECT_EQ(driver.Engine().GameObjects()[0]->Name(), "quiet");
}

}  // namespace
}  // namespace Vyr::Engine
