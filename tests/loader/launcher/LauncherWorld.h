#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/logging/Logger.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/Console.h"
#include "host/engine/GameObject.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/ScriptComponent.h"
#include "host/engine/WebRequest.h"
#include "host/java/EnginePlayer.h"
#include "host/java/FakeJavaBridge.h"
#include "host/java/JavaBridge.h"
#include "loader/config/Package.h"
#include "loader/config/PackageInfo.h"
#include "loader/config/RemoteVersion.h"
#include "loader/launcher/LogoWindow.h"
#include "loader/launcher/StartWindow.h"
#include "loader/web/MultiUrlFileDownloader.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "platform/logs/FileLog.h"
#include "platform/records/LogDesInfo.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/frame/Game.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tests/support/ContentServer.h"
#include "tests/support/GameReset.h"
#include "tests/support/LauncherUi.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

namespace Vyr::Testing
{

/// Forwards the engine's frames to the frame loop, as the entry component does.
class FrameLoopForwarder final : public Engine::ScriptComponent
{
protected:
    void Update() override { Game::Update(); }
    void LateUpdate() override
    {
        Game::LateUpdate();
        Game::FrameFinishUpdate();
    }
};

/// The launcher's texts in the tests: each id shows as itself in brackets, so a test reads
/// which text a window took.
inline std::map<std::string, std::string> BracketedLauncherTexts()
{
    std::map<std::string, std::string> texts;
    for (const char* id : {"Sure", "Cancer", "Update", "VerCheckIng", "VerCheckFinish", "VerCheckError",
                           "RemoteFileGetError", "CheckPermission", "ResVerInit", "LoadIng", "ZipResVerInit",
                           "DownloadZipIng", "UnPuckIng", "DownloadIng"})
    {
        texts.emplace(id, std::string("[") + id + "]");
    }
    return texts;
}

/// The SDK's Android road over a recording Java bridge whose player class holds a current
/// activity; `PlatCalls` reads the commands sent to the platform SDK class.
class AndroidSdk
{
public:
    AndroidSdk()
    {
        Client::SdkManager::SetAndroid(true);
        java->ReturnsObject(std::string(Java::EnginePlayer::ClassName),
                            std::string(Java::EnginePlayer::CurrentActivityField), java->ObjectOf(activity));
    }
    AndroidSdk(const AndroidSdk&) = delete;
    AndroidSdk& operator=(const AndroidSdk&) = delete;
    AndroidSdk(AndroidSdk&&) = delete;
    AndroidSdk& operator=(AndroidSdk&&) = delete;
    ~AndroidSdk()
    {
        Client::SdkManager::DestroyInstance();
        Client::SdkManager::SetAndroid(false);
    }

    /// "SetSheHeState(2, true)" for each static call of the SDK class's `method` (every method
    /// when empty), in order.
    [[nodiscard]] std::vector<std::string> PlatCalls(std::string_view method = {}) const
    {
        std::vector<std::string> calls;
        for (const auto& call : java->Calls())
        {
            if (call.Kind == Java::FakeJavaBridge::CallKind::CallStatic &&
                call.ClassName == Client::SdkManager::PlatManager &&
                (method.empty() || call.Member == method))
            {
                std::string text = call.Member + "(";
                for (std::size_t i = 0; i < call.Args.size(); ++i)
                {
                    text += (i == 0 ? "" : ", ") + call.Args[i].ToString();
                }
                calls.push_back(text + ")");
            }
        }
        return calls;
    }

    std::shared_ptr<Java::FakeJavaBridge> java = std::make_shared<Java::FakeJavaBridge>();
    Java::JavaBridgeScope scope{java};
    Java::JavaRef activity = java->NewFakeObject(std::string(Java::EnginePlayer::ActivityClass));
};

/// What the launcher windows run on in a test: an application in a fresh folder, the engine on
/// a manual clock whose frames drive the frame loop, the entry's singletons (main-thread
/// context, time, logger, timers, package with a configuration, remote version), the launcher UI
/// with bracketed texts, a content server of two mirrors that the configuration names, and a
/// log file as the logger's sink (so start-marks are written; every entry also reaches the
/// captured console).
class LauncherWorld
{
public:
    LauncherWorld()
    {
        entry.AddComponent<FrameLoopForwarder>();
        driver.Engine().DontDestroyOnLoad(entry);
        log->Init(app / "LogFiles");
        logger.SetILog(log);
        auto info = std::make_shared<Client::PackageInfo>();
        info->AppVer = 100;
        info->CDNUrls = std::vector<std::string>{server.BaseUrl(0), server.BaseUrl(1)};
        info->AssetBundleUrl = "version.json";
        package.Info = info;
        SetCdnUrls({server.BaseUrl(0), server.BaseUrl(1)});
    }
    LauncherWorld(const LauncherWorld&) = delete;
    LauncherWorld& operator=(const LauncherWorld&) = delete;
    LauncherWorld(LauncherWorld&&) = delete;
    LauncherWorld& operator=(LauncherWorld&&) = delete;
    ~LauncherWorld()
    {
        Client::StartWindow::Instance()->Close();
        Client::StartWindow::SetRoads(Client::StartWindowRoads::CodeLoaderRoads());
        Client::LogoWindow::Instance()->Close();
        Client::SdkManager::DestroyInstance();
        MultiUrlHttpClient::Init(UrlList{});
        MultiUrlFileDownloader::Init(UrlList{});
    }

    /// The lists of both multi-address clients, as the entry sets them.
    static void SetCdnUrls(std::vector<std::string> urls)
    {
        const UrlList list = MakeUrlList(std::move(urls));
        MultiUrlHttpClient::Init(list);
        MultiUrlFileDownloader::Init(list);
    }

    /// Runs frames `interval` apart, waiting for the network between them, until `done` holds;
    /// false when it still does not after `frames` frames.
    bool RunUntil(const std::function<bool()>& done, int frames = 400,
                  std::chrono::milliseconds interval = std::chrono::milliseconds(20))
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            if (done())
            {
                return true;
            }
            Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(5));
            driver.StepFrames(1, interval);
        }
        return done();
    }

    /// Runs `count` frames `interval` apart.
    void Frames(int count, std::chrono::milliseconds interval = std::chrono::milliseconds(20))
    {
        driver.StepFrames(count, interval);
    }

    /// The start-marks written so far: (step, sub-step, text).
    struct Mark
    {
        std::int32_t Step = 0;
        std::int32_t Step2 = 0;
        std::string Text;
        friend bool operator==(const Mark&, const Mark&) = default;
    };
    [[nodiscard]] std::vector<Mark> Marks() const
    {
        std::vector<Mark> marks;
        std::error_code ignored;
        const std::filesystem::path dir = std::filesystem::path(log->CurWriteLogFileDir());
        std::vector<std::filesystem::path> files;
        for (const auto& file : std::filesystem::directory_iterator(dir, ignored))
        {
            files.push_back(file.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
        {
            std::istringstream lines(ReadTextFile(file));
            for (std::string line; std::getline(lines, line);)
            {
                if (line.find("\"PlayerEnterGameMark\"") == std::string::npos)
                {
                    continue;
                }
                const auto record = JsonHelper::FromJson<EnterGameLog>(line);
                marks.push_back({record.Step, record.Step2, record.data.value_or("")});
            }
        }
        return marks;
    }

    /// The texts of the console entries of `kind` made so far, first lines only.
    [[nodiscard]] std::vector<std::string> ConsoleLines(Engine::ConsoleEntryKind kind) const
    {
        std::vector<std::string> lines;
        for (const auto& entry : console.Entries())
        {
            if (entry.Kind == kind)
            {
                lines.push_back(entry.Text.substr(0, entry.Text.find('\n')));
            }
        }
        return lines;
    }
    /// Whether a console entry of any kind begins with `prefix`.
    [[nodiscard]] bool Logged(std::string_view prefix) const
    {
        for (const auto& entry : console.Entries())
        {
            if (entry.Text.starts_with(prefix))
            {
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] const Ui::UiInspector& Ui() const noexcept { return ui.Inspector(); }

    GameReset reset;
    TestApplication app;
    Engine::ManualClockDriver driver;
    Engine::ConsoleCapture console;
    Engine::GameObject& entry = driver.Engine().CreateGameObject("Init");
    MainThreadSynchronizationContext& context = Game::AddSingleton<MainThreadSynchronizationContext>();
    TimeInfo& time = Game::AddSingleton<TimeInfo>();
    Logger& logger = Game::AddSingleton<Logger>();
    TimerComponent& timers = Game::AddSingleton<TimerComponent>();
    Client::Package& package = Game::AddSingleton<Client::Package>();
    LauncherUi ui{BracketedLauncherTexts()};
    Client::RemoteVersion& remote = Game::AddSingleton<Client::RemoteVersion>();
    ContentServer server{2};
    std::shared_ptr<FileLog> log = std::make_shared<FileLog>();
};

}  // namespace Vyr::Testing
