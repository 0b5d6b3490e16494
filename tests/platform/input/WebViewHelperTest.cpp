/*
 * Checks the three ways WebViewHelper opens a page: two put an engine web view into the scene, and
 * one passes the address on to the platform SDK. Views are started by stepping the world's clock
 * by hand, so a test must step a frame before it can look at loaded addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/Exception.h"
#include "host/engine/GameObject.h"
#include "platform/input/WebViewHelper.h"
#include "tests/platform/sdk/SdkWorld.h"

namespace Vyr::Client
{
namespace
{

const Engine::Rect Area{10, 20, 300, 400};

TEST(WebViewHelperTest, ShowWebUIOpensTheAddressInANewViewOverTheArea)
{
    Testing::SdkWorld world(false);
    Engine::WebView& view = WebViewHelper::ShowWebUI("https://notice.example/today", Area);
    EXPECT_EQ(view.Owner().Name(), "WebView");
    EXPECT_TRUE(view.Owner().ActiveSelf());
    EXPECT_EQ(view.Frame(), Area);
    EXPECT_TRUE(view.EmbeddedToolbar);
    EXPECT_EQ(view.Toolbar, Engine::WebView::ToolbarPosition::Top);
    EXPECT_FALSE(view.IsShowing()) << "it starts with the next frame";

    world.driver.StepFrame();
    EXPECT_EQ(view.LoadedUrls(), std::vector<std::string>{"https://notice.example/today"});
    EXPECT_TRUE(view.IsShowing());

    view.Close();
    // Closing takes effect by the next frame, when the object that owned the view is gone as well.
    world.driver.StepFrame();
    EXPECT_TRUE(world.driver.Engine().GameObjects().empty());
}

TEST(WebViewHelperTest, ShowWebOpensOnlyWebAddresses)
{
    Testing::SdkWorld world(false);
    // A scheme in capitals is accepted, and the address is loaded exactly as given, space
    // included.
    WebViewHelper::ShowWeb("HTTP://Example.com/a b", Area);
    // Besides other schemes, this covers a web scheme with nothing after it, an address without a
    // scheme and an empty one.
    for (const char* url : {"file:///data/data/app/shared_prefs.xml", "javascript:alert(1)",
                            "ftp://example.com/", "http://", "example.com", ""})
    {
        EXPECT_THROW(WebViewHelper::ShowWeb(url, Area), ArgumentException) << url;
    }
    world.driver.StepFrame();
    const auto objects = world.driver.Engine().GameObjects();
    // A single object shows that the refused addresses left no view behind.
    ASSERT_EQ(objects.size(), 1U);
    EXPECT_EQ(objects[0]->GetComponent<Engine::WebView>()->LoadedUrls(),
              std::vector<std::string>{"HTTP://Example.com/a b"});
}

TEST(WebViewHelperTest, OpenWebUIAsksThePlatformSdk)
{
    Testing::SdkWorld world(true);
    (void)world.Sdk();
    // Drops the calls recorded while the SDK was set up, so the comparison holds only what
    // OpenWebUI causes.
    world.ForgetCalls();
    WebViewHelper::OpenWebUI("https://help.example/", Area);
    EXPECT_EQ(world.JavaCalls(),
              (std::vector<std::string>{"new com.velmor.game.PlatManager()",
                                        "com.velmor.game.PlatManager.OpenWebUI(\"https://help.example/\")"}));
}

}  // namespace
}  // namespace Vyr::Client
