/*
 * Runs the start window inside a simulated launcher and checks what a player would see:
 * background, version, logo, progress text and bar, error box and closing. Tests call the window
 * directly, then advance frames by hand through the world, because the waiting steps only go on
 * when a frame passes. Results are read from the UI, from the ordered step marks and from the log.
 * The loading tests swap the window's roads for a fake loader that records its calls, while two
 * others use the default roads and an empty set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/java/JavaValue.h"
#include "loader/code/CodeLoader.h"
#include "loader/launcher/LauncherApplication.h"
#include "loader/launcher/StartImageFiles.h"
#include "loader/launcher/StartWindow.h"
#include "tests/loader/launcher/LauncherWorld.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/PngImage.h"

namespace Vyr::Client
{
namespace
{

using namespace std::chrono_literals;
using Testing::LauncherUi;
using Testing::TaskOutcome;

constexpr const char* kWindow = "Start_Window";
constexpr const char* kBox = LauncherUi::ConfirmBox;

class StartWindowThreadTest : public ::testing::Test
{
protected:
    // The task moves into the observer and its end is written to the shared outcome. Nothing here
    // advances frames, so a test must do that itself before it can expect Done to be set.
    std::shared_ptr<TaskOutcome<void>> Observe(VyrTask task)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(std::move(task), outcome);
        return outcome;
    }
    [[nodiscard]] std::string Text() const { return world.Ui().Text(kWindow, "text"); }
    [[nodiscard]] double Bar() const { return world.Ui().Bar(kWindow, "pro"); }
    // Packs both parts of a mark into one number so that a whole sequence compares as one vector:
    // Step 70 with Step2 2 becomes 7002. The packing is unambiguous as long as Step2 stays below
    // 100.
    [[nodiscard]] std::vector<std::int32_t> MarkSteps() const
    {
        std::vector<std::int32_t> steps;
        for (const auto& mark : world.Marks())
        {
            steps.push_back(mark.Step * 100 + mark.Step2);
        }
        return steps;
    }

    // Members are built in this order and destroyed in reverse, so the world exists before
    // Instance() is called and outlives the fixture's reference to the window.
    Testing::LauncherWorld world;
    std::shared_ptr<StartWindow> window = StartWindow::Instance();
};

// Show, the display helpers and Start.

TEST_F(StartWindowThreadTest, ShowPutsTheWindowUpWithBarVersionAndLogoHidden)
{
    // Leftover results are planted here so that the checks below can tell a Show that clears them
    // from one that leaves them alone.
    window->baseZipFileInfo.IsSuccese = true;
    window->expandZipFileInfo.ZipFileInfo = ZipFileInfo{};
    window->Show();
    EXPECT_FALSE(window->baseZipFileInfo.IsSuccese) << "the archive result slots are cleared";
    EXPECT_FALSE(window->expandZipFileInfo.ZipFileInfo.has_value());
    ASSERT_TRUE(world.Ui().IsOpen(kWindow));
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "pro"));
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "lb_version"));
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "logo"));
    EXPECT_EQ(world.Ui().Image(kWindow, "bg"), nullptr) << "no image in the folder and none packaged";

    window->Show();
    EXPECT_EQ(world.Ui().Count(kWindow), 1) << "a second Show reuses the window";
}

TEST_F(StartWindowThreadTest, TheBackgroundComesFromTheImageFolderElseFromThePackage)
{
    const std::filesystem::path packaged =
        std::filesystem::path(Engine::Application::StreamingAssetsPath()) / "startbg.png";
    std::filesystem::create_directories(packaged.parent_path());
    // The packaged image is 4 wide and the one in the folder is 8 wide, so the width alone tells
    // which file was shown.
    Testing::WriteTextFile(packaged, Testing::SolidPng(4, 2, {1, 2, 3, 255}));
    window->Show();
    auto shown = world.Ui().Image(kWindow, "bg");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 4) << "the packaged image";

    std::filesystem::create_directories(StartImageFiles::Folder());
    Testing::WriteTextFile(StartImageFiles::PathOf(StartImageFiles::BackgroundFile),
                           Testing::SolidPng(8, 3, {9, 9, 9, 255}));
    window->Show();
    shown = world.Ui().Image(kWindow, "bg");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 8) << "the refreshed image in the folder wins";

    // The file now exists but holds no image. The pointer comparison below demands the very same
    // image object, so a failed decode may not clear or replace the background.
    Testing::WriteTextFile(StartImageFiles::PathOf(StartImageFiles::BackgroundFile), "no image");
    window->Show();
    EXPECT_EQ(world.Ui().Image(kWindow, "bg"), shown) << "an image that does not decode changes nothing";
}

TEST_F(StartWindowThreadTest, StartMarksShowsTheVersionAndLogoAndRunsTheSequence)
{
    const Testing::AndroidSdk sdk;
    // A permanent "no" holds the sequence in its first step, which keeps the text and the marks
    // fixed while they are checked.
    sdk.java->OnCall(std::string(SdkManager::PlatManager), "CheckPermissionIsOpen",
                     [](const auto& /*call*/) { return Java::JavaValue(false); });
    world.package.Info->ResVer = 7;
    world.package.Info->IsLogoShow = true;
    window->Show();
    // Set to another step first, so that the None expected below must come from Start. No frame is
    // advanced before the checks: whatever they expect has to happen within the call to Start.
    window->Step = StartStep::Load;
    window->Start();
    EXPECT_EQ(window->Step, StartStep::None);
    EXPECT_EQ(world.Ui().Text(kWindow, "lb_version"),
              "Ver:" + std::to_string(Package::CodeVersion) + ".100.7");
    EXPECT_TRUE(world.Ui().IsShown(kWindow, "logo"));
    EXPECT_EQ(Text(), "[CheckPermission]") << "the first step runs (and waits while the SDK says no)";
    // Two marks and no third one: the sequence has not gone beyond the permission step.
    EXPECT_EQ(MarkSteps(), (std::vector<std::int32_t>{5200, 5400}));
}

TEST_F(StartWindowThreadTest, TheLogoStaysHiddenWhenTheConfigurationSaysSo)
{
    world.package.Info->IsLogoShow = false;
    window->Show();
    window->TryReLoadLogo();
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "logo"));
}

TEST_F(StartWindowThreadTest, DisplayHelpersOnAWindowNeverShownLogInsteadOfThrowing)
{
    // Show has not run in this test, so the helpers have no open window to write to. An exception
    // leaving one of these calls would fail the test.
    window->SetVer();
    window->TryReLoadLogo();
    world.package.Info.reset();
    window->SetVer();
    EXPECT_TRUE(world.Logged("Vyr.NullReferenceException")) << "the missing configuration is logged";
}

// The progress display.

struct ByteProgressCase
{
    const char* Name;
    StartStep Step;
    std::int64_t Total;
    // Total stands before Current, the same order as the arguments of OnDownloadProgress.
    std::int64_t Current;
    const char* Text;  // "" for unchanged
    double Bar;        // < 0 for unchanged
};

class ByteProgressThreadTest : public StartWindowThreadTest,
                               public ::testing::WithParamInterface<ByteProgressCase>
{
};

TEST_P(ByteProgressThreadTest, TheStepChoosesTheTextAndTheBarFollowsTheBytes)
{
    const ByteProgressCase& item = GetParam();
    window->Show();
    // Taken after Show, so the cases marked as unchanged are compared with what Show itself left
    // on display.
    const std::string before = Text();
    const double barBefore = Bar();
    window->Step = item.Step;
    window->OnDownloadProgress(item.Total, item.Current);
    EXPECT_EQ(Text(), item.Text[0] == '\0' ? before : std::string(item.Text));
    // The bar is a percentage computed by division, hence a tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(Bar(), item.Bar < 0 ? barBefore : item.Bar, 1e-4);
}

constexpr std::int64_t MB = 1048576;

// Worked values: 1.5 of 10 MB gives a bar of 15. Overshoot reports 5 of 2 MB and is held at
// 2.0/2.0MB and 100. With a total of 0 the text shows 0.1/0.1MB and the bar counts as full. The
// last three cases use steps in which the byte report must leave both text and bar alone. The
// names end up in the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteProgressThreadTest,
    ::testing::Values(
        ByteProgressCase{"InitZipRes", StartStep::InitZipRes, 4 * MB, MB, "  [ZipResVerInit]", 25},
        ByteProgressCase{"UpdateZipRes", StartStep::UpdateZipRes, 4 * MB, 2 * MB,
                         "  [DownloadZipIng] 2.0/4.0MB(0.0MB/s)", 50},
        ByteProgressCase{"UnpackZip", StartStep::UnpackZip, 10 * MB, 3 * MB / 2, "  [UnPuckIng] 1.5/10.0MB",
                         15},
        ByteProgressCase{"Overshoot", StartStep::UnpackZip, 2 * MB, 5 * MB, "  [UnPuckIng] 2.0/2.0MB", 100},
        ByteProgressCase{"NoBytesAtAll", StartStep::UnpackZip, 0, 0, "  [UnPuckIng] 0.1/0.1MB", 100},
        ByteProgressCase{"WhileLoading", StartStep::Load, 4 * MB, MB, "", -1},
        ByteProgressCase{"WhileCheckingTheVersion", StartStep::CheckVersion, 4 * MB, MB, "", -1},
        ByteProgressCase{"WhileDownloadingPackages", StartStep::UpdateRes, 4 * MB, MB, "", -1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartWindowThreadTest, FileProgressShowsCountsSizesAndSpeedOnlyWhileTheAssetPackagesWork)
{
    window->Show();
    window->Step = StartStep::InitRes;
    // The arguments are file total, files done, byte total and bytes done. In InitRes only the bar
    // moves, to 25 for 1 of 4 files; the text carries no numbers.
    window->OnDownloadProgress(4, 1, 8 * MB, 2 * MB);
    EXPECT_EQ(Text(), "  [ResVerInit]");
    EXPECT_DOUBLE_EQ(Bar(), 25);

    window->Step = StartStep::UpdateRes;
    window->OnDownloadProgress(4, 1, 8 * MB, 2 * MB);
    EXPECT_EQ(Text(), "  [DownloadIng] 1/4 2.0/8.0MB(0.0MB/s)");
    EXPECT_DOUBLE_EQ(Bar(), 25) << "the bar counts files";
    // More bytes than the total are shown as the total, so 9 of 8 MB reads 8.0/8.0MB.
    window->OnDownloadProgress(0, 0, 8 * MB, 9 * MB);
    EXPECT_EQ(Text(), "  [DownloadIng] 0/0 8.0/8.0MB(0.0MB/s)");
    EXPECT_DOUBLE_EQ(Bar(), 100) << "no files to count is done";

    // UnpackZip belongs to the two-argument byte report. The four-argument one ignores it, so the
    // text of the preceding call has to remain.
    window->Step = StartStep::UnpackZip;
    window->OnDownloadProgress(4, 2, 8 * MB, 4 * MB);
    EXPECT_EQ(Text(), "  [DownloadIng] 0/0 8.0/8.0MB(0.0MB/s)") << "unchanged outside the package steps";
}

TEST_F(StartWindowThreadTest, TheSpeedIsSampledAtMostOnceASecond)
{
    window->Show();
    window->Step = StartStep::UpdateZipRes;
    window->OnDownloadProgress(10 * MB, MB);  // the first sample: nothing before it
    EXPECT_EQ(Text(), "  [DownloadZipIng] 1.0/10.0MB(0.0MB/s)");
    // Only 0.6 s have passed since the sample at 1 MB, so the old speed is kept although the byte
    // count in the text moves on.
    world.Frames(1, 600ms);
    window->OnDownloadProgress(10 * MB, 3 * MB);
    EXPECT_EQ(Text(), "  [DownloadZipIng] 3.0/10.0MB(0.0MB/s)") << "within the second: the last sample";
    // Now 1.2 s have passed and a new sample is taken: 4 MB - 1 MB = 3 MB. The text shows that
    // difference as it is, not divided by the 1.2 s.
    world.Frames(1, 600ms);
    window->OnDownloadProgress(10 * MB, 4 * MB);
    EXPECT_EQ(Text(), "  [DownloadZipIng] 4.0/10.0MB(3.0MB/s)") << "1.2 s later: the bytes since the sample";
    // The new sample restarts the second, so 0.1 s later the jump to 9 MB changes the count but
    // not the speed.
    world.Frames(1, 100ms);
    window->OnDownloadProgress(10 * MB, 9 * MB);
    EXPECT_EQ(Text(), "  [DownloadZipIng] 9.0/10.0MB(3.0MB/s)");
}

TEST_F(StartWindowThreadTest, TheArchiveReportIsLogged)
{
    ZipFileInfo zip;
    zip.Name = "res_3.zip";
    zip.UpdateType = 1;
    zip.ZipFileType = 0;
    window->OnDownloadOver(true, zip);
    // The expected text stops right after "ResUpdateType=", so how the type itself is printed is
    // not pinned down here.
    EXPECT_TRUE(world.Logged("UpdateExpand Finish isSuccess = True zip=res_3.zip ResUpdateType="));
}

// Loading the code.

VyrTask Completed()
{
    // There is nothing to await, so the fake LoadCode adds no waiting of its own.
    co_return;
}

/// A code loader that records its calls and reports the progress it is given.
struct FakeCodeLoader
{
    // Filled in call order by the four roads; the tests compare the whole list, so an extra or
    // swapped call shows up.
    std::vector<std::string> calls;
    std::vector<PreProgress> progress;  // handed out in order, the last one for ever
    // Index of the next reading and also the number of readings so far, because it keeps counting
    // past the end of the progress list.
    std::size_t read = 0;
    std::int64_t frameOfStart = 0;
    std::int64_t frameOfEnd = 0;

    // The lambdas hold this loader by pointer and the engine by reference, so both must outlive
    // any use of the roads. The tests keep the loader in a local variable until they end.
    StartWindowRoads Roads(Engine::HeadlessEngine& engine)
    {
        StartWindowRoads roads;
        roads.LoadCode = [this]
        {
            calls.emplace_back("LoadDllAsync");
            return Completed();
        };
        roads.StartCode = [this, &engine]
        {
            calls.emplace_back("StartAsync");
            frameOfStart = engine.FrameCount();
        };
        roads.EndCode = [this, &engine]
        {
            calls.emplace_back("EndAsync");
            frameOfEnd = engine.FrameCount();
        };
        roads.GetLoadProgress = [this]
        {
            calls.emplace_back("GetLoadProgress");
            // The index stops at the last entry: with two entries, readings 0, 1 and 2 return
            // entries 0, 1 and 1. The list must not be empty, since size() - 1 would wrap around
            // for 0.
            PreProgress answer = progress[std::min(read, progress.size() - 1)];
            ++read;
            return answer;
        };
        return roads;
    }
};

PreProgress Target(std::int32_t pro, std::int32_t time, std::string text)
{
    PreProgress progress;
    progress.SetProgress(pro, time);
    progress.SetProgressText(std::move(text));
    return progress;
}

TEST_F(StartWindowThreadTest, LoadEntersTheCodeEndsItAndFollowsItsProgressToTheEnd)
{
    FakeCodeLoader loader;
    loader.progress = {Target(60, 100, " a"), Target(100, 100, " b")};
    // The roads must be in place before Load is called, because Load calls LoadCode through them.
    StartWindow::SetRoads(loader.Roads(world.driver.Engine()));
    window->Show();
    const auto outcome = Observe(window->Load());
    // Load runs up to its first wait before it returns, so the step and the bar are already
    // visible without a frame.
    EXPECT_EQ(window->Step, StartStep::Load);
    EXPECT_TRUE(world.Ui().IsShown(kWindow, "pro"));
    ASSERT_TRUE(world.RunUntil([&] { return outcome->Done; }, 100));
    EXPECT_EQ(outcome->Fault, nullptr) << outcome->FaultMessage();
    // The first reading aims at 60 and keeps Load waiting; the second aims at 100 and is the last
    // one needed.
    EXPECT_EQ(loader.calls, (std::vector<std::string>{"LoadDllAsync", "StartAsync", "EndAsync",
                                                      "GetLoadProgress", "GetLoadProgress"}));
    EXPECT_EQ(loader.frameOfEnd - loader.frameOfStart, 1) << "one frame between the entry's start and end";
    EXPECT_EQ(window->Step, StartStep::Finish);
    EXPECT_EQ(MarkSteps(), (std::vector<std::int32_t>{7002, 7004, 7006}));
    EXPECT_TRUE(world.Logged("加载完成"));

    // The loading text follows the bar to 100, then stops.
    ASSERT_TRUE(world.RunUntil([&] { return world.Logged("WaitLoad out"); }, 200));
    EXPECT_GE(window->loadProgress.CurValue, 100);
    // Only the beginning is compared, because loading dots may follow the text of the last target.
    EXPECT_TRUE(Text().starts_with("[LoadIng] b")) << Text();
}

TEST_F(StartWindowThreadTest, AnEntryThatReportsTheEndAtOnceEndsTheWait)
{
    FakeCodeLoader loader;
    // A target of 100 with time 0 is at its end on the first reading, so Load asks for the
    // progress just once.
    loader.progress = {Target(100, 0, "")};
    StartWindow::SetRoads(loader.Roads(world.driver.Engine()));
    world.package.IsSheHe = true;
    window->Show();
    const auto outcome = Observe(window->Load());
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "pro")) << "no loading bar in review mode";
    ASSERT_TRUE(world.RunUntil([&] { return outcome->Done; }, 20));
    EXPECT_EQ(loader.read, 1U);
    ASSERT_TRUE(world.RunUntil([&] { return world.Logged("WaitLoad out"); }, 20))
        << "the first reading reached the bar, so the loading text ends too";
}

TEST_F(StartWindowThreadTest, TheLoadingDotsGrowEveryTwentyFramesAndKeepThreeAfterTheRestart)
{
    window->Show();
    const std::string text = PackageLan::GetText("LoadIng");
    const auto outcome = Observe(window->WaitLoad());
    std::vector<std::string> suffixes;
    for (int pass = 1; pass <= 85; ++pass)
    {
        // Calling WaitLoad has already run the first pass, so pass 1 advances no frame and
        // suffixes[n - 1] belongs to pass n.
        if (pass > 1)
        {
            world.Frames(1);
        }
        suffixes.push_back(Text().substr(text.size()));
    }
    EXPECT_EQ(suffixes[19], "") << "pass 20";
    EXPECT_EQ(suffixes[20], ".") << "pass 21";
    EXPECT_EQ(suffixes[40], "..");
    EXPECT_EQ(suffixes[60], "...");
    // The counter is 0 in pass 1, so it is 20, 40 and 60 in passes 21, 41 and 61. It is back at 0
    // in pass 62, where no dot text is due and the three dots stay until pass 82.
    EXPECT_EQ(suffixes[61], "...") << "the counter restarts at pass 62, the dots stay";
    EXPECT_EQ(suffixes[80], "...");
    EXPECT_EQ(suffixes[81], ".") << "pass 82: the counter reaches 20 again";
    EXPECT_FALSE(outcome->Done);
    // No Load runs here to move the bar, so its end is set by hand. The loop notices it in its
    // next pass, hence the single frame.
    window->loadProgress.CurValue = 100;
    world.Frames(1);
    EXPECT_TRUE(outcome->Done);
}

TEST_F(StartWindowThreadTest, ACancelledTokenStopsTheLoadingText)
{
    window->Show();
    window->CancellationToken = std::make_shared<VyrCancellationToken>();
    const auto outcome = Observe(window->WaitLoad());
    world.Frames(2);
    window->CancellationToken->Cancel();
    // Cancelling is noticed when the loop runs again, so a frame has to pass before the check.
    world.Frames(1);
    EXPECT_TRUE(outcome->Done);
}

TEST_F(StartWindowThreadTest, LoadRegistersTheRealCodeLoaderWhichFailsWithoutItsPackage)
{
    window->Show();
    // This test sets no roads, so Load goes through the default ones to the real code loader.
    const auto outcome = Observe(window->Load());
    ASSERT_TRUE(world.RunUntil([&] { return outcome->Done; }, 50));
    EXPECT_NE(CodeLoader::Instance(), nullptr) << "the step registers the code loader";
    EXPECT_NE(outcome->FaultMessage().find("HotDll_Model.dll"), std::string::npos) << outcome->FaultMessage();
    const auto marks = MarkSteps();
    ASSERT_FALSE(marks.empty());
    // Mark 7002 is made before the code is loaded and therefore survives the failure; 7004 must be
    // absent because the fault ends Load first.
    EXPECT_EQ(marks.front(), 7002);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 7004), 0) << "the entry is not ended";
    EXPECT_NE(window->Step, StartStep::Finish);
}

TEST_F(StartWindowThreadTest, ARoadLeftUnsetFailsTheLoadingStep)
{
    // With empty roads the first one needed is LoadCode. The failure must arrive as a fault of the
    // task that names the missing road.
    StartWindow::SetRoads({});
    window->Show();
    const auto outcome = Observe(window->Load());
    ASSERT_TRUE(world.RunUntil([&] { return outcome->Done; }, 10));
    EXPECT_NE(outcome->FaultMessage().find("LoadCode"), std::string::npos) << outcome->FaultMessage();
}

// The sequence and its failure.

TEST_F(StartWindowThreadTest, AFailingStepShowsAShortErrorBoxLogsTheDetailAndQuits)
{
    const Testing::AndroidSdk sdk;
    // Permission is granted at once so that the sequence gets past its first step and reaches the
    // one that fails.
    sdk.java->OnCall(std::string(SdkManager::PlatManager), "CheckPermissionIsOpen",
                     [](const auto& /*call*/) { return Java::JavaValue(true); });
    world.package.Info->ShenHeType = 2;
    world.package.Info->ShenHeCDNUrl = "review.txt";  // relative, and no content server has it
    window->Show();
    window->Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.Ui().IsOpen(kBox); }));
    EXPECT_EQ(world.Ui().Text(kBox, "title"), "error");
    const std::string content = world.Ui().Text(kBox, "content/lb_desc");
    EXPECT_NE(content.find("http error ex:"), std::string::npos) << content;
    EXPECT_EQ(content.find('\n'), std::string::npos) << "the box shows a short text";
    EXPECT_EQ(world.Ui().Page(kBox, "mode"), 1);
    const auto errors = world.ConsoleLines(Engine::ConsoleEntryKind::Error);
    bool detailed = false;
    // Box and log report the same failure at different lengths. The box text may have no line
    // break, so an error entry that has one is taken as the full text.
    for (const auto& entry : world.console.Entries())
    {
        detailed |= entry.Kind == Engine::ConsoleEntryKind::Error &&
                    entry.Text.find("http error ex:") != std::string::npos &&
                    entry.Text.find('\n') != std::string::npos;
    }
    EXPECT_TRUE(detailed) << "the log holds the whole text with its stack";
    EXPECT_EQ(MarkSteps(), (std::vector<std::int32_t>{5200, 5400, 5600})) << "no later step ran";
    EXPECT_FALSE(world.driver.Engine().QuitRequested());

    // Showing the box does not quit by itself; the click on "sure" does, and it sets the exit code
    // for a failed start.
    world.Ui().Click(kBox, "sure");
    EXPECT_TRUE(world.driver.Engine().QuitRequested());
    EXPECT_EQ(world.driver.Engine().ExitCode(), LauncherApplication::FailedExitCode);
}

// The window's lifetime.

TEST_F(StartWindowThreadTest, AWindowClosedWhileAStepWaitsLivesUntilTheStepEnds)
{
    const Testing::AndroidSdk sdk;
    // Captured by reference, so the test can change the answer while the step is still asking.
    bool granted = false;
    sdk.java->OnCall(std::string(SdkManager::PlatManager), "CheckPermissionIsOpen",
                     [&granted](const auto& /*call*/) { return Java::JavaValue(granted); });
    window->Show();
    const auto outcome = Observe(window->CheckPermission());
    const std::weak_ptr<StartWindow> weak = window;
    window->Close();
    // After this the fixture no longer owns the window, so whatever keeps it alive must belong to
    // the running step.
    window.reset();
    EXPECT_FALSE(world.Ui().IsOpen(kWindow));
    world.Frames(3);
    EXPECT_FALSE(weak.expired()) << "the waiting step holds it";
    granted = true;
    // The step asks again in the next frame, ends and lets go of the window. That the weak pointer
    // then expires also shows that Instance() does not keep a closed window alive.
    world.Frames(1);
    EXPECT_TRUE(outcome->Done);
    EXPECT_TRUE(weak.expired());

    const auto fresh = StartWindow::Instance();
    fresh->Show();
    EXPECT_EQ(world.Ui().Count(kWindow), 1) << "the next instance is a new window";
}

TEST_F(StartWindowThreadTest, ProgressReportedToAClosedWindowGoesNowhere)
{
    window->Show();
    // UnpackZip is a step in which a byte report normally writes to the window, so the step is not
    // what keeps the first call silent.
    window->Step = StartStep::UnpackZip;
    window->Close();
    window->OnDownloadProgress(std::int64_t{10}, std::int64_t{5});
    window->OnDownloadProgress(1, 1, 10, 5);
    EXPECT_FALSE(world.Ui().IsOpen(kWindow));
}

}  // namespace
}  // namespace Vyr::Client
