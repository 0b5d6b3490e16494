/*
 * Checks that WXVideoHelper creates no video here, and that its button callbacks do no more than
 * write to the console.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/engine/Console.h"
#include "host/engine/ManualClockDriver.h"
#include "platform/input/WXVideoHelper.h"

namespace Vyr::Client
{
namespace
{

using Engine::ConsoleEntry;
using Engine::ConsoleEntryKind;

TEST(WXVideoHelperTest, NoVideoIsMadeAndNoCallbackRuns)
{
    int called = 0;
    // The three callbacks share one counter by reference, so a call to any of them would show up
    // in the final check.
    const auto count = [&called] { ++called; };
    auto video =
        WXVideoHelper::CreateVideo({0, 0, 640, 360}, "https://v.example/a.mp4", "{}", count, count, count);
    // The result is ready at once, without running any frame, and is an empty string.
    ASSERT_TRUE(video.IsCompleted());
    EXPECT_EQ(video.GetResult(), "");
    EXPECT_EQ(called, 0);
}

TEST(WXVideoHelperTest, ButtonClicksAreLogged)
{
    Engine::ManualClockDriver driver;
    const Engine::ConsoleCapture console;
    WXVideoHelper::OnNativeButtonClick("v-1");
    auto& handler = driver.Engine()
                        .CreateGameObject("Buttons")
                        .AddComponent<WXVideoHelper::WXNativeButtonCallbackHandler>();
    handler.OnNativeButtonClick("v-2");
    WXVideoHelper::DestroyWXNativeButton("b-1");
    // Three calls leave two entries, because destroying a button logs nothing. The static function
    // and the component's handler word their messages differently.
    EXPECT_EQ(console.Entries(),
              (std::vector<ConsoleEntry>{{ConsoleEntryKind::Log, "原生按钮被点击，视频ID：v-1"},
                                         {ConsoleEntryKind::Log, "原生按钮点击回调，视频ID：v-2"}}));
}

}  // namespace
}  // namespace Vyr::Client
