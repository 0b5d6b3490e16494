#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/AssetSystem.h"
#include "host/assets/PackageBuilder.h"
#include "host/java/JavaValue.h"
#include "loader/assets/FileOffsetEncryption.h"
#include "loader/launcher/CheckVersionComponent.h"
#include "loader/launcher/LauncherApplication.h"
#include "loader/launcher/StartWindow.h"
#include "tests/host/assets/AssetTestPackages.h"
#include "tests/loader/launcher/LauncherWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr::Client
{
namespace
{

namespace fs = std::filesystem;
using Testing::LauncherUi;
using Testing::PathScript;
using Testing::TaskOutcome;

constexpr const char* kWindow = "Start_Window";
constexpr const char* kBox = LauncherUi::ConfirmBox;

VyrTask Completed()
{
    co_return;
}

/// The start window's whole road on the Android SDK road (permissions granted): "BasePackage"
/// version 12 (three bundles: "config.txt", "logo.png" tagged "ui", "aot" tagged "code") on
/// both content servers under "files/" and "ver12/", a version description at "version.json"
/// that names them and asks for resource version 12 with "BasePackage" to update, an
/// application at resource version 10, and a code loader that reports the end at once.
class StartSequenceThreadTest : public ::testing::Test
{
public:
    StartSequenceThreadTest()
    {
        Assets::AssetSystem::Destroy();
        Assets::AssetSystem::SetCacheRoot(folder / "cache");
        Assets::AssetSystem::SetBuildinRoot(folder / "buildin");
        Testing::WriteSampleSource(folder.Path() / "source");
        FileOffsetEncryption encryption;
        manifest =
            Assets::PackageBuilder::Build({"BasePackage", "12", folder / "source", Testing::SampleTags(),
                                           folder / "out", &encryption, nullptr});
        for (const auto& entry : fs::directory_iterator(folder.Path() / "out"))
        {
            const std::string name = entry.path().filename().string();
            world.server.Serve((name.ends_with(".bundle") ? "/files/" : "/ver12/") + name,
                               PathScript{.Body = Testing::ReadTextFile(entry.path())});
        }
        description.ResCDNUrls = std::vector<std::string>{Base(0), Base(1)};
        description.BuildinFilesResUrl = "/files";
        description.ResUrl = "/ver";
        description.ResVer = 12;
        description.UpdatePackages = std::vector<std::string>{"BasePackage"};
        ServeDescription();
        world.package.Info->ResVer = 10;

        sdk.java->OnCall(std::string(SdkManager::PlatManager), "CheckPermissionIsOpen",
                         [](const auto& /*call*/) { return Java::JavaValue(true); });
        StartWindowRoads roads;
        roads.LoadCode = [] { return Completed(); };
        roads.StartCode = [] {};
        roads.EndCode = [] {};
        roads.GetLoadProgress = []
        {
            PreProgress done;
            done.SetProgress(100, 0);
            return done;
        };
        StartWindow::SetRoads(std::move(roads));
        window->Show();
    }
    ~StartSequenceThreadTest() override { Assets::AssetSystem::Destroy(); }
    StartSequenceThreadTest(const StartSequenceThreadTest&) = delete;
    StartSequenceThreadTest& operator=(const StartSequenceThreadTest&) = delete;
    StartSequenceThreadTest(StartSequenceThreadTest&&) = delete;
    StartSequenceThreadTest& operator=(StartSequenceThreadTest&&) = delete;

protected:
    [[nodiscard]] std::string Base(int mirror) const
    {
        std::string base = world.server.BaseUrl(mirror);
        base.pop_back();  // the asset-package addresses add "/" and the file name
        return base;
    }
    void ServeDescription()
    {
        world.server.Serve("/version.json", {.Body = JsonHelper::ToJson(description)});
    }
    [[nodiscard]] std::string BundlePath(const std::string& bundle) const
    {
        return "/files/" + manifest.FindBundle(bundle)->FileName();
    }
    [[nodiscard]] std::vector<std::int32_t> MarkSteps() const
    {
        std::vector<std::int32_t> steps;
        for (const auto& mark : world.Marks())
        {
            steps.push_back(mark.Step * 100 + mark.Step2);
        }
        return steps;
    }
    std::shared_ptr<TaskOutcome<void>> Run(VyrTask task, int frames = 3000)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(std::move(task), outcome);
        EXPECT_TRUE(world.RunUntil([&] { return outcome->Done; }, frames));
        return outcome;
    }
    /// The version check and the asset-package initialisation, as the sequence runs them first.
    void CheckAndInitialise()
    {
        ASSERT_EQ(Run(window->CheckVersion())->Fault, nullptr);
        const auto init = Run(window->InitRes());
        ASSERT_EQ(init->Fault, nullptr) << init->FaultMessage();
        ASSERT_FALSE(world.Ui().IsOpen(kBox));
    }

    Testing::LauncherWorld world;
    const Testing::AndroidSdk sdk;
    CheckVersionComponent& check = Game::AddSingleton<CheckVersionComponent>();
    Testing::TempFolder folder;
    Assets::PackageManifest manifest;
    RemoteVersionInfo description;
    std::shared_ptr<StartWindow> window = StartWindow::Instance();
};

TEST_F(StartSequenceThreadTest, TheWholeSequenceRunsItsStepsInOrderAndRetriesTheVersionAfterItsBox)
{
    world.server.Serve("/version.json", {.Body = "{"});
    window->Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.Ui().IsOpen(kBox); }));
    EXPECT_EQ(world.Ui().Text(kBox, "title"), "[VerCheckError]") << "the version check's own retry box";
    EXPECT_EQ(window->Step, StartStep::CheckVersion);
    EXPECT_EQ(world.Ui().Text(kWindow, "text"), "[VerCheckIng]");

    ServeDescription();
    world.Ui().Click(kBox, "sure");
    ASSERT_TRUE(world.RunUntil([&] { return window->Step == StartStep::Finish; }, 3000));
    ASSERT_TRUE(world.RunUntil([&] { return world.Marks().size() >= 13U; }, 20));
    EXPECT_EQ(MarkSteps(), (std::vector<std::int32_t>{5200, 5400, 5600, 5800, 5802, 6600, 6602, 6800, 7000,
                                                      7002, 7004, 7006, 7200}));
    EXPECT_FALSE(world.Ui().IsOpen(kBox));
    EXPECT_FALSE(world.driver.Engine().QuitRequested());
    for (const char* bundle : {"config.txt", "logo.png", "aot"})
    {
        EXPECT_FALSE(world.server.RequestsFor(BundlePath(bundle)).empty()) << bundle << " was downloaded";
    }
    EXPECT_TRUE(world.Ui().IsShown(kWindow, "lb_version")) << "no review mode";
    EXPECT_TRUE(world.Ui().IsOpen(kWindow)) << "the window stays up after loading";
}

TEST_F(StartSequenceThreadTest, TheDownloadShowsEveryPackageAsOneAndTheLastTaggedEntryChoosesTheFiles)
{
    description.PackagesTagInfos = std::vector<PackagesTagInfo>(3);
    (*description.PackagesTagInfos)[0].Package = "BasePackage";
    (*description.PackagesTagInfos)[0].Tags = std::vector<std::string>{"code"};
    (*description.PackagesTagInfos)[1].Package = "BasePackage";
    (*description.PackagesTagInfos)[1].Tags = std::vector<std::string>{"ui"};
    (*description.PackagesTagInfos)[2].Package = "BasePackage";
    (*description.PackagesTagInfos)[2].Tags = std::vector<std::string>{};
    description.UpdatePackages = std::vector<std::string>{"BasePackage", "Nothing"};
    ServeDescription();
    CheckAndInitialise();
    world.server.ClearRequests();

    const auto outcome = Run(window->UpdateRes());
    ASSERT_EQ(outcome->Fault, nullptr) << outcome->FaultMessage();
    EXPECT_EQ(window->Step, StartStep::UpdateRes);
    EXPECT_FALSE(world.server.RequestsFor(BundlePath("logo.png")).empty());
    EXPECT_TRUE(world.server.RequestsFor(BundlePath("aot")).empty()) << "only the \"ui\" tag";
    EXPECT_TRUE(world.server.RequestsFor(BundlePath("config.txt")).empty());
    const std::string text = world.Ui().Text(kWindow, "text");
    EXPECT_TRUE(text.starts_with("  [DownloadIng] 1/1 0.1/0.1MB(")) << text;
    EXPECT_DOUBLE_EQ(world.Ui().Bar(kWindow, "pro"), 100);
    EXPECT_TRUE(world.Ui().IsShown(kWindow, "pro"));
}

struct NoDownloadCase
{
    const char* Name;
    bool IsUpdate;
    std::int32_t LocalResVer;
};

class NoDownloadThreadTest : public StartSequenceThreadTest,
                             public ::testing::WithParamInterface<NoDownloadCase>
{
};

TEST_P(NoDownloadThreadTest, NothingIsDownloadedWithoutUpdatesOrWithTheRemoteVersionAtHand)
{
    world.package.Info->IsUpdate = GetParam().IsUpdate;
    world.package.Info->ResVer = GetParam().LocalResVer;
    CheckAndInitialise();
    world.server.ClearRequests();
    const auto outcome = Run(window->UpdateRes());
    ASSERT_EQ(outcome->Fault, nullptr);
    EXPECT_EQ(world.Ui().Text(kWindow, "text"), "[ResVerInit]");
    EXPECT_FALSE(world.Ui().IsShown(kWindow, "pro"));
    EXPECT_TRUE(world.server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDownloadThreadTest,
                         ::testing::Values(NoDownloadCase{"UpdatesOff", false, 10},
                                           NoDownloadCase{"SameVersion", true, 12}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartSequenceThreadTest, AFailedDownloadFailsTheStepAndTheSequenceEndsInTheErrorBox)
{
    const Assets::PackageBundle& aot = *manifest.FindBundle("aot");
    world.server.Serve(BundlePath("aot"), PathScript{.Body = std::string(aot.FileSize, 'x')});
    window->Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.Ui().IsOpen(kBox); }, 3000));
    EXPECT_EQ(world.Ui().Text(kBox, "title"), "error");
    const std::string content = world.Ui().Text(kBox, "content/lb_desc");
    EXPECT_NE(content.find("BasePackage"), std::string::npos) << content;
    EXPECT_EQ(content.find('\n'), std::string::npos);
    const auto marks = MarkSteps();
    EXPECT_EQ(marks.back(), 6800) << "no code is loaded from an incomplete download";
    world.Ui().Click(kBox, "sure");
    EXPECT_TRUE(world.driver.Engine().QuitRequested());
    EXPECT_EQ(world.driver.Engine().ExitCode(), LauncherApplication::FailedExitCode);
}

}  // namespace
}  // namespace Vyr::Client
