/*
 * Runs the logo window's start action against a local content server and a manual clock, checking
 * that it ends normally whether the version description is good, malformed or absent. Off Android
 * the action requests the description, on Android it sends no request. The remaining tests cover
 * the window's immediate tasks, its image helper and the life of its shared instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "host/ui/ImageLoader.h"
#include "loader/launcher/LogoWindow.h"
#include "tests/loader/launcher/LauncherWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr::Client
{
namespace
{

using Testing::LauncherUi;
using Testing::TaskOutcome;

class LogoWindowThreadTest : public ::testing::Test
{
protected:
    // Starts the task and steps frames until it finishes or a confirm box opens. Stopping at a box
    // keeps an action that waits for a click from using up the whole frame limit, so callers still
    // have to check Done themselves.
    std::shared_ptr<TaskOutcome<void>> Run(VyrTask task)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(std::move(task), outcome);
        EXPECT_TRUE(
            world.RunUntil([&] { return outcome->Done || world.Ui().IsOpen(LauncherUi::ConfirmBox); }));
        return outcome;
    }

    Testing::LauncherWorld world;
    // Declared after the world, so it is obtained once the singletons exist and released before
    // they are torn down.
    std::shared_ptr<LogoWindow> window = LogoWindow::Instance();
};

// No frame is stepped here, so the task has to be complete when Show returns.
TEST_F(LogoWindowThreadTest, ShowCompletesAtOnceAndShowsNothing)
{
    const auto outcome = std::make_shared<TaskOutcome<void>>();
    Testing::Detail::Observe(window->Show(), outcome);
    EXPECT_TRUE(outcome->Done);
    EXPECT_TRUE(world.Ui().Windows().empty());
}

TEST_F(LogoWindowThreadTest, EveryClientMayEnter)
{
    const auto outcome = std::make_shared<TaskOutcome<bool>>();
    Testing::Detail::Observe(window->CheckIp(), outcome);
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(outcome->Value, std::optional<bool>(true));
}

struct ActionCase
{
    // Becomes the suffix of the generated test name, so it must be unique and made of characters
    // GoogleTest accepts there.
    const char* Name;
    std::optional<std::string> Description;  // none: no server has it
    bool Logged;                             // an error is logged
};

class LogoStartActionThreadTest : public LogoWindowThreadTest,
                                  public ::testing::WithParamInterface<ActionCase>
{
};

// Both IExpand1 values, 0 and 3, lead to entry without a box or an error. A missing or malformed
// description differs only in logging an error; the action still ends without a fault.
TEST_P(LogoStartActionThreadTest, OffAndroidTheDescriptionIsReadAndTheClientEnters)
{
    const ActionCase& item = GetParam();
    if (item.Description.has_value())
    {
        world.server.Serve("/version.json", {.Body = *item.Description});
    }
    const auto outcome = Run(window->StartAction());
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(outcome->Fault, nullptr) << "failures end the action normally";
    EXPECT_TRUE(world.Logged("CheckVersion version.json"));
    // Holds for the unreachable case as well, since the server records requests for a path it does
    // not serve.
    EXPECT_FALSE(world.server.RequestsFor("/version.json").empty());
    EXPECT_FALSE(world.Ui().IsOpen(LauncherUi::ConfirmBox)) << "the address check admits every client";
    EXPECT_FALSE(world.driver.Engine().QuitRequested());
    EXPECT_EQ(!world.ConsoleLines(Engine::ConsoleEntryKind::Error).empty(), item.Logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogoStartActionThreadTest,
                         ::testing::Values(ActionCase{"NoCheckAsked", R"({"IExpand1":0})", false},
                                           ActionCase{"CheckAsked", R"({"IExpand1":3})", false},
                                           ActionCase{"Unreachable", std::nullopt, true},
                                           ActionCase{"Malformed", "{", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LogoWindowThreadTest, OnAndroidTheActionFetchesNothing)
{
    // Switches the SDK to Android for this test and back when it goes out of scope, before the
    // world is torn down.
    const Testing::AndroidSdk sdk;
    const auto outcome = Run(window->StartAction());
    ASSERT_TRUE(outcome->Done);
    EXPECT_TRUE(world.Logged("CheckVersion version.json"));
    EXPECT_TRUE(world.server.Requests().empty());
}

TEST_F(LogoWindowThreadTest, SetImageShowsATextureAndIgnoresNone)
{
    Ui::ImageLoader loader("logo");
    const auto texture = std::make_shared<const Engine::Texture2D>(2, 2);
    LogoWindow::SetImage(loader, texture);
    EXPECT_EQ(loader.Texture(), texture);
    // A null texture leaves the earlier picture in place and does not clear it.
    LogoWindow::SetImage(loader, nullptr);
    EXPECT_EQ(loader.Texture(), texture);
}

TEST_F(LogoWindowThreadTest, CloseEndsTheInstanceAndMayBeCalledAgain)
{
    window->Close();
    window->Close();
    window->OnDetroy();
    // The old window is still held by the fixture, so the new instance cannot share its address
    // and the comparison is meaningful.
    const auto next = LogoWindow::Instance();
    EXPECT_NE(next, window);
    EXPECT_EQ(LogoWindow::Instance(), next);
}

}  // namespace
}  // namespace Vyr::Client
