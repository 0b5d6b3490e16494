#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Options.h"
#include "core/errors/Exception.h"
#include "core/logging/Logger.h"
#include "host/engine/Application.h"
#include "host/engine/Console.h"
#include "host/engine/GameObject.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/RuntimePlatform.h"
#include "host/ui/Toolkit.h"
#include "host/ui/UiInspector.h"
#include "loader/boot/Init.h"
#include "loader/boot/StartUpFailure.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/RemoteVersion.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "loader/launcher/LauncherApplication.h"
#include "platform/console/ConsoleLogger.h"
#include "platform/logs/FileLog.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "runtime/ids/IdGenerater.h"
#include "runtime/locks/CoroutineLockComponent.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrVoid.h"
#include "tests/support/GameReset.h"
#include "tests/support/SampleContent.h"
#include "tests/support/TempFolder.h"

namespace Vyr
{
namespace
{

namespace fs = std::filesystem;
using Engine::ConsoleEntryKind;
using Testing::WriteTextFile;

constexpr const char* ConfirmBox = "ConfirmBoxStart_MsgBox";

/// The client clock at the start of a test's first frame, in milliseconds since the epoch.
std::int64_t StartMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(ManualClock::DefaultStart.time_since_epoch()).count();
}

/// The engine with a start scene that holds the entry component (and, for the review gate, a
/// second scene), over an application in a fresh folder whose packaged files the test writes;
/// the launcher's UI without launcher texts; every console entry captured.
class InitWorld
{
public:
    explicit InitWorld(Engine::RuntimePlatform platform = Engine::RuntimePlatform::LinuxPlayer)
        : application(Settings(folder, platform, sceneLoads))
    {
        Client::ConfirmBoxStart::Instance()->Close();
    }
    InitWorld(const InitWorld&) = delete;
    InitWorld& operator=(const InitWorld&) = delete;
    InitWorld(InitWorld&&) = delete;
    InitWorld& operator=(InitWorld&&) = delete;
    ~InitWorld()
    {
        // A box still waiting for its answer is answered, so the start-up that awaits it ends.
        if (ui.IsOpen(ConfirmBox))
        {
            ui.Click(ConfirmBox, "sure");
        }
        Client::ConfirmBoxStart::Instance()->Close();
        Client::SdkManager::DestroyInstance();
    }

    void Package(const std::string& json) const
    {
        WriteTextFile(application.Settings().StreamingAssetsPath + "/PackageInfo.txt", json);
    }

    /// The entry component, as the start scene creates it.
    Init& Enter() { return driver.Engine().CreateGameObject("Init").AddComponent<Init>(); }

    void Frames(int count) { driver.StepFrames(count, std::chrono::milliseconds(20)); }

    [[nodiscard]] std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : console.Entries())
        {
            lines.push_back(entry.Text.substr(0, entry.Text.find('\n')));
        }
        return lines;
    }
    [[nodiscard]] bool Logged(std::string_view prefix) const
    {
        const auto lines = Lines();
        return std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(prefix); });
    }

    Testing::GameReset reset;
    Testing::TempFolder folder;
    std::shared_ptr<std::vector<int>> sceneLoads = std::make_shared<std::vector<int>>();
    Engine::Application application;
    Engine::ManualClockDriver driver;
    Engine::ConsoleCapture console;
    Ui::Toolkit toolkit{Testing::SampleResourcesFolder()};
    Ui::UiInspector ui{toolkit};

private:
    static Engine::ApplicationSettings Settings(const Testing::TempFolder& folder,
                                                Engine::RuntimePlatform platform,
                                                const std::shared_ptr<std::vector<int>>& loads)
    {
        auto settings = Engine::ApplicationSettings::UnderRoot(folder.Path().string());
        settings.Platform = platform;
        settings.Scenes = {
            Engine::BuildScene{"Init", {}},
            Engine::BuildScene{"Review", [loads](Engine::HeadlessEngine&) { loads->push_back(1); }}};
        return settings;
    }
};

TEST(InitTest, CreationTimeSetUpRegistersTheFrameworkAndLogsInitFirst)
{
    InitWorld world;
    world.Package(R"({"AppVer": 3})");
    Init& init = world.Enter();
    EXPECT_EQ(Options::Instance(), nullptr);
    world.Frames(1);

    EXPECT_NE(MainThreadSynchronizationContext::Instance(), nullptr);
    ASSERT_NE(Options::Instance(), nullptr);
    EXPECT_EQ(Options::Instance()->Platform, static_cast<std::int32_t>(Engine::RuntimePlatform::LinuxPlayer));
    EXPECT_EQ(Options::Instance()->MiniPlatform, 0);
    EXPECT_NE(TimeInfo::Instance(), nullptr);
    EXPECT_NE(Logger::Instance(), nullptr);
    EXPECT_NE(ObjectPool::Instance(), nullptr);
    EXPECT_NE(IdGenerater::Instance(), nullptr);
    EXPECT_NE(EventSystem::Instance(), nullptr);
    EXPECT_NE(TimerComponent::Instance(), nullptr);
    EXPECT_NE(CoroutineLockComponent::Instance(), nullptr);
    EXPECT_NE(Client::Package::Instance(), nullptr);
    EXPECT_NE(Client::PackageLan::Instance(), nullptr);
    EXPECT_NE(Client::RemoteVersion::Instance(), nullptr);

    // "Init" comes before every line of the start-up sequence.
    const auto lines = world.Lines();
    const auto initLine = std::ranges::find(lines, "Init");
    const auto configuration = std::ranges::find(lines, "url:PackageInfo.txt,data:{\"AppVer\": 3}");
    ASSERT_NE(configuration, lines.end());
    EXPECT_LT(initLine, configuration);

    // The entry's object stays when the next scene is loaded.
    world.driver.Engine().UnloadScene();
    world.Frames(1);
    EXPECT_EQ(world.driver.Engine().GameObjects().front(), &init.Owner());
}

TEST(InitTest, TheTaskHookKeepsTheHandlerItHadAndLogsBeside)
{
    InitWorld world;
    world.Package("{}");
    int earlier = 0;
    const auto id = VyrTask::ExceptionHandler.Add([&earlier](const std::exception_ptr&) { ++earlier; });
    world.Enter();
    world.Frames(1);

    []() -> VyrVoid
    {
        throw InvalidOperationException("nobody awaits this");
        co_return;
    }()
                .Coroutine();
    EXPECT_EQ(earlier, 1);
    const auto lines = world.Lines();
    EXPECT_TRUE(std::ranges::any_of(
        lines, [](const std::string& line) { return line.find("nobody awaits this") != std::string::npos; }));
    VyrTask::ExceptionHandler.Remove(id);
}

TEST(InitTest, FramesReachTheFrameLoopAndQuitClosesIt)
{
    InitWorld world;
    world.Package("{}");
    world.Enter();
    world.Frames(1);

    int posted = 0;
    MainThreadSynchronizationContext::Instance()->Post([&posted] { ++posted; });
    bool frameFinished = false;
    [](bool* finished) -> VyrVoid
    {
        co_await Game::WaitFrameFinish();
        *finished = true;
    }(&frameFinished)
                              .Coroutine();
    EXPECT_EQ(posted, 0);
    world.Frames(1);
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(frameFinished);

    world.driver.Engine().Quit();
    world.Frames(1);
    EXPECT_EQ(Options::Instance(), nullptr);
    EXPECT_EQ(TimerComponent::Instance(), nullptr);
}

TEST(InitTest, AMissingConfigurationShowsTheErrorBoxWithBuiltInTextsAndQuits)
{
    InitWorld world;
    world.Enter();
    world.Frames(2);

    ASSERT_TRUE(world.ui.IsOpen(ConfirmBox));
    EXPECT_EQ(world.ui.Text(ConfirmBox, "title"), StartUpFailure::Title);
    EXPECT_NE(world.ui.Text(ConfirmBox, "content/lb_desc").find("PackageInfo.txt"), std::string::npos);
    EXPECT_EQ(world.ui.Text(ConfirmBox, "sure"), StartUpFailure::BuiltInSure);
    EXPECT_FALSE(world.driver.Engine().QuitRequested());

    world.ui.Click(ConfirmBox, "sure");
    world.Frames(1);
    EXPECT_TRUE(world.driver.Engine().HasQuit());
    EXPECT_EQ(world.driver.Engine().ExitCode(), Client::LauncherApplication::FailedExitCode);
}

TEST(InitTest, TheReviewPeriodLoadsTheNextSceneAndNothingElse)
{
    for (const int reviewType : {1, 3})
    {
        InitWorld world;
        const std::int64_t later = StartMilliseconds() + 3'600'000;
        world.Package(R"({"ShenHeType": )" + std::to_string(reviewType) + R"(, "ShenHeTime": )" +
                      std::to_string(later) + "}");
        world.Enter();
        world.Frames(3);
        EXPECT_EQ(*world.sceneLoads, std::vector<int>{1}) << reviewType;
        EXPECT_FALSE(world.Logged("Setting")) << reviewType;
        EXPECT_TRUE(world.ui.Windows().empty()) << reviewType;
        EXPECT_EQ(Client::Package::Instance()->Info, nullptr) << reviewType;
        EXPECT_FALSE(fs::exists(world.application.Settings().PersistentDataPath + "/LogFiles")) << reviewType;
    }
}

TEST(InitTest, OutsideTheReviewPeriodTheStartUpGoesOn)
{
    struct Case
    {
        int ReviewType;
        std::int64_t FromNow;
    };
    // The comparison is strict (the first frame runs 20 ms after the start), and types 0 and 2
    // never take the gate.
    for (const Case& c : {Case{3, 20}, Case{3, -1000}, Case{0, 3'600'000}, Case{2, 3'600'000}})
    {
        InitWorld world;
        world.Package(R"({"ShenHeType": )" + std::to_string(c.ReviewType) + R"(, "ShenHeTime": )" +
                      std::to_string(StartMilliseconds() + c.FromNow) + "}");
        world.Enter();
        world.Frames(3);
        EXPECT_TRUE(world.sceneLoads->empty()) << c.ReviewType << " " << c.FromNow;
        EXPECT_TRUE(world.Logged("Setting")) << c.ReviewType << " " << c.FromNow;
        EXPECT_NE(Client::Package::Instance()->Info, nullptr) << c.ReviewType << " " << c.FromNow;
    }
}

TEST(InitTest, AReviewPeriodWithoutASceneToLoadIsAnError)
{
    Testing::GameReset reset;
    Testing::TempFolder folder;
    auto settings = Engine::ApplicationSettings::UnderRoot(folder.Path().string());
    settings.Scenes = {Engine::BuildScene{"Init", {}}};
    Engine::Application application(settings);
    Engine::ManualClockDriver driver;
    Ui::Toolkit toolkit{Testing::SampleResourcesFolder()};
    const Ui::UiInspector ui{toolkit};
    WriteTextFile(
        settings.StreamingAssetsPath + "/PackageInfo.txt",
        R"({"ShenHeType": 1, "ShenHeTime": )" + std::to_string(StartMilliseconds() + 3'600'000) + "}");
    driver.Engine().CreateGameObject("Init").AddComponent<Init>();
    driver.StepFrames(2, std::chrono::milliseconds(20));

    ASSERT_TRUE(ui.IsOpen(ConfirmBox));
    EXPECT_NE(ui.Text(ConfirmBox, "content/lb_desc").find("no scene after the active one"),
              std::string::npos);
    ui.Click(ConfirmBox, "sure");
    driver.StepFrames(1, std::chrono::milliseconds(20));
    EXPECT_EQ(driver.Engine().ExitCode(), Client::LauncherApplication::FailedExitCode);
    Client::ConfirmBoxStart::Instance()->Close();
    Client::SdkManager::DestroyInstance();
}

TEST(InitTest, TheLogFileIsOpenedExceptOnWindowsAndInTheWebPlayer)
{
    struct Case
    {
        Engine::RuntimePlatform Platform;
        bool LogFile;
    };
    // 17 is the engine's identifier of its web-browser player.
    for (const Case& c :
         {Case{Engine::RuntimePlatform::LinuxPlayer, true}, Case{Engine::RuntimePlatform::Android, true},
          Case{Engine::RuntimePlatform::WindowsPlayer, false},
          Case{static_cast<Engine::RuntimePlatform>(17), false}})
    {
        InitWorld world(c.Platform);
        world.Package(R"({"LogLevel": 4})");
        world.Enter();
        world.Frames(3);
        const auto platform = static_cast<int>(c.Platform);
        EXPECT_EQ(fs::is_directory(world.application.Settings().PersistentDataPath + "/LogFiles"), c.LogFile)
            << platform;
        const std::shared_ptr<ILog> sink = Logger::Instance()->GetILog();
        EXPECT_EQ(std::dynamic_pointer_cast<FileLog>(sink) != nullptr, c.LogFile) << platform;
        EXPECT_EQ(std::dynamic_pointer_cast<ConsoleLogger>(sink) != nullptr, !c.LogFile) << platform;
        EXPECT_EQ(Options::Instance()->LogLevel, 4) << platform;
        world.driver.Engine().Quit();
        world.Frames(1);
    }
}

TEST(InitTest, TheCrashLogUploadEndsWellWhateverHappens)
{
    InitWorld world;
    world.Package(R"({"LogUrl": "http://127.0.0.1:9/log"})");
    Init& init = world.Enter();
    world.Frames(3);

    // No crash folder, then one that holds nothing: nothing to post, and no failure.
    for (const bool folder : {false, true})
    {
        if (folder)
        {
            fs::create_directories(world.application.Settings().DataPath + "/Crash");
        }
        const VyrTask upload = init.SyncCrashlog();
        world.Frames(2);
        ASSERT_TRUE(upload.IsCompleted()) << folder;
        EXPECT_NO_THROW(upload.GetResult()) << folder;
    }
}

}  // namespace
}  // namespace Vyr
