#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/java/JavaValue.h"
#include "loader/launcher/StartWindow.h"
#include "tests/loader/launcher/LauncherWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr::Client
{
namespace
{

using Testing::TaskOutcome;

constexpr const char* kWindow = "Start_Window";

class StartWindowChecksThreadTest : public ::testing::Test
{
protected:
    StartWindowChecksThreadTest() { window->Show(); }

    /// Runs `task` until it ends or `frames` frames have passed.
    std::shared_ptr<TaskOutcome<void>> Run(VyrTask task, int frames = 400)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(std::move(task), outcome);
        (void)world.RunUntil([&] { return outcome->Done; }, frames);
        return outcome;
    }

    Testing::LauncherWorld world;
    std::shared_ptr<StartWindow> window = StartWindow::Instance();
};

TEST_F(StartWindowChecksThreadTest, OffAndroidThePermissionCheckEndsAtOnce)
{
    const std::int64_t frames = world.driver.Engine().FrameCount();
    const auto outcome = Run(window->CheckPermission(), 50);
    EXPECT_TRUE(outcome->Done) << "no SDK could ever grant the permissions off Android";
    EXPECT_EQ(world.driver.Engine().FrameCount(), frames);
    EXPECT_EQ(world.Ui().Text(kWindow, "text"), "[CheckPermission]");
}

TEST_F(StartWindowChecksThreadTest, OnAndroidThePermissionCheckWaitsWhileTheSdkSaysNo)
{
    const Testing::AndroidSdk sdk;
    sdk.java->OnCall(std::string(SdkManager::PlatManager), "CheckPermissionIsOpen",
                     [](const auto& /*call*/) { return Java::JavaValue(false); });
    const auto outcome = Run(window->CheckPermission(), 50);
    EXPECT_FALSE(outcome->Done);
}

TEST_F(StartWindowChecksThreadTest, ThePermissionCheckAsksOnceAFrameUntilTheSdkSaysYes)
{
    const Testing::AndroidSdk sdk;
    int asked = 0;
    sdk.java->OnCall(std::string(SdkManager::PlatManager), "CheckPermissionIsOpen",
                     [&asked](const auto& /*call*/) { return Java::JavaValue(++asked >= 4); });
    const std::int64_t frames = world.driver.Engine().FrameCount();
    const auto outcome = Run(window->CheckPermission());
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(world.driver.Engine().FrameCount() - frames, 3) << "one frame between the questions";
}

struct ReviewCase
{
    const char* Name;
    std::int32_t ShenHeType;
    std::optional<std::string> ReviewNumber;  // none: not served
    bool ExpectFetch;
    bool ExpectReview;
};

class ReviewModeThreadTest : public StartWindowChecksThreadTest,
                             public ::testing::WithParamInterface<ReviewCase>
{
};

// The application's version is 100.
TEST_P(ReviewModeThreadTest, ReviewModeIsOnWhenTheVersionReachesThePublishedNumber)
{
    const ReviewCase& item = GetParam();
    const Testing::AndroidSdk sdk;
    world.package.Info->ShenHeType = item.ShenHeType;
    world.package.Info->ShenHeCDNUrl = world.server.Url("review.txt");
    world.server.Serve("/review.txt", item.ReviewNumber.has_value()
                                          ? Testing::PathScript{.Body = *item.ReviewNumber}
                                          : Testing::PathScript{.Body = "", .Status = 404});
    const bool remoteCheck = item.ShenHeType == 2 || item.ShenHeType == 3;
    world.package.IsSheHe = remoteCheck;  // the remote check decides it afresh

    const auto outcome = Run(window->CheckSheHe());
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(outcome->Fault, nullptr) << outcome->FaultMessage();
    EXPECT_EQ(world.server.RequestsFor("/review.txt").size(), item.ExpectFetch ? 1U : 0U);
    const bool review = item.ExpectReview;
    EXPECT_EQ(world.package.IsSheHe, review);
    EXPECT_EQ(world.Ui().IsShown(kWindow, "lb_version"), !review);
    EXPECT_EQ(sdk.PlatCalls("SetSheHeState"),
              std::vector<std::string>{"SetSheHeState(" + std::to_string(item.ShenHeType) + ", " +
                                       (review ? "true" : "false") + ")"});
    if (item.ExpectFetch)
    {
        EXPECT_EQ(world.Ui().Text(kWindow, "text"), "[VerCheckIng].");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviewModeThreadTest,
                         ::testing::Values(ReviewCase{"Type2AtTheNumber", 2, "100", true, true},
                                           ReviewCase{"Type3BelowTheNumber", 3, "101", true, false},
                                           ReviewCase{"Type3AboveTheNumber", 3, " 42\n", true, true},
                                           ReviewCase{"NegativeNumber", 2, "-5", true, true},
                                           ReviewCase{"NotANumber", 2, "review", true, false},
                                           ReviewCase{"TooLargeANumber", 2, "4294967296", true, false},
                                           ReviewCase{"AbsoluteAddressFails", 3, std::nullopt, true, false},
                                           ReviewCase{"Type1", 1, "0", false, false},
                                           ReviewCase{"Type0", 0, "0", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartWindowChecksThreadTest, ARelativeReviewAddressThatNoServerHasFailsTheStep)
{
    world.package.Info->ShenHeType = 2;
    world.package.Info->ShenHeCDNUrl = "review.txt";
    const auto outcome = Run(window->CheckSheHe());
    ASSERT_TRUE(outcome->Done);
    EXPECT_NE(outcome->Fault, nullptr);
    EXPECT_NE(outcome->FaultMessage().find("http error ex:"), std::string::npos) << outcome->FaultMessage();
    EXPECT_EQ(world.server.RequestsFor("/review.txt").size(), 2U) << "each content server was asked";
}

TEST_F(StartWindowChecksThreadTest, ARelativeReviewAddressIsServedByTheContentServers)
{
    world.package.Info->ShenHeType = 2;
    world.package.Info->ShenHeCDNUrl = "review.txt";
    world.server.Serve(0, "/review.txt", {.Body = "", .Status = 500});
    world.server.Serve(1, "/review.txt", {.Body = "90"});
    const auto outcome = Run(window->CheckSheHe());
    ASSERT_TRUE(outcome->Done);
    EXPECT_TRUE(world.package.IsSheHe);
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "lb_version"));
}

TEST_F(StartWindowChecksThreadTest, AReviewTypeWithoutAnAddressFailsTheStep)
{
    world.package.Info->ShenHeType = 3;
    world.package.Info->ShenHeCDNUrl.reset();
    const auto outcome = Run(window->CheckSheHe());
    ASSERT_TRUE(outcome->Done);
    EXPECT_NE(outcome->FaultMessage().find("ShenHeCDNUrl"), std::string::npos);
}

}  // namespace
}  // namespace Vyr::Client
