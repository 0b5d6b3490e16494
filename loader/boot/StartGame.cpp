/*
 * Carries the start-up from reading the package configuration to starting the start window.
 * `StartGame` runs the first half and hands the configuration to `Package`; `InitGame` runs the
 * second half and reads it back through `Configuration`. Both keep a caught exception in a local
 * and show the error box after the handler, while the log file and crash upload only report their
 * failures. The framework singletons have to be registered first, since `Package`, `Options` and
 * `Logger` are used without a null check.
 */
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/Options.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/logging/Logger.h"
#include "core/serialization/JsonHelper.h"
#include "core/text/Format.h"
#include "host/engine/Application.h"
#include "host/engine/Console.h"
#include "host/engine/RuntimePlatform.h"
#include "host/engine/SceneManager.h"
#include "loader/archives/InitResComponent.h"
#include "loader/archives/UnPackComponent.h"
#include "loader/archives/UpdateResComponent.h"
#include "loader/boot/Init.h"
#include "loader/boot/StartUpFailure.h"
#include "loader/config/AssetsBundleHelper.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "loader/launcher/CheckVersionComponent.h"
#include "loader/launcher/LogoWindow.h"
#include "loader/launcher/StartWindow.h"
#include "loader/launcher/UISetting.h"
#include "loader/web/MultiUrlFileDownloader.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "loader/web/UpFileHelper.h"
#include "platform/logs/FileLog.h"
#include "platform/records/FileLogHelper.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/frame/Game.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/timers/TimerComponent.h"

namespace Vyr
{
namespace
{

using Client::Package;
using Client::PackageInfo;

/// The engine's platform identifier of its web-browser player, which keeps no log file.
constexpr std::int32_t WebPlayerPlatform = 17;

// Gives the configuration that `InitPackageInfo` handed over. Calling it earlier throws instead of
// dereferencing null, so callers belong after that step. The reference points into the object
// `Package` holds.
const PackageInfo& Configuration()
{
    const Package* package = Package::Instance();
    if (package == nullptr || package->Info == nullptr)
    {
        throw InvalidOperationException("the package configuration is not read yet");
    }
    return *package->Info;
}

// True for types 1 and 3 while the client clock is strictly before `ShenHeTime`. With type 1 and a
// time of 1000, a clock of 999 gives true and 1000 gives false; type 2 gives false at any time.
bool InReviewPeriod(const PackageInfo& info)
{
    return (info.ShenHeType == 1 || info.ShenHeType == 3) && TimeHelper::ClientNow() < info.ShenHeTime;
}

// Store reviewers get the scene after the start scene in the build list.
void LoadReviewScene()
{
    const int next = Engine::SceneManager::ActiveSceneBuildIndex() + 1;
    // With scene 0 active and two scenes in the build, `next` is 1 and is loaded; with one scene,
    // 1 >= 1 throws. The lower bound catches a negative active index, as -1 gives 0.
    if (next < 1 || next >= Engine::SceneManager::SceneCountInBuildSettings())
    {
        throw InvalidOperationException(
            Format("the review period is on, but the build lists no scene after the active one (build index "
                   "{0}) to load",
                   next - 1));
    }
    Engine::SceneManager::LoadScene(next);
}

}  // namespace

VyrTask Init::StartGame()
{
    // C++ forbids `co_await` inside a catch handler, so the exception is kept here and the box is
    // awaited after the handler has ended.
    std::exception_ptr failure;
    try
    {
        std::shared_ptr<PackageInfo> info = co_await GetPackageInfo();
        Client::SdkManager::Instance().ResetPackageInfo(*info);
        // The review road ends the sequence here: no launcher window is shown, and the
        // preferences, the device query and `InitGame` are skipped.
        if (InReviewPeriod(*info))
        {
            LoadReviewScene();
            co_return;
        }
        Client::UISetting::Init();
        if (info->IsLogoWindowShow)
        {
            co_await Client::LogoWindow::Instance()->Show();
        }
        Client::StartWindow::Instance()->Show();
        // Needs the address list that `GetPackageInfo` gave to `MultiUrlHttpClient`. A missing
        // font address is passed as an empty string.
        co_await Client::UISetting::InitFont(
            MultiUrlHttpClient::GetLinkFirst(MultiUrlHttpClient::Urls(), info->FontUrl.value_or("")));
        // The preferences, the device-id query and the log file all come after this wait. Moving
        // one of them above it would run it before consent is given.
        co_await CheckAuthorizationIsFinish();
        PlayerPrefsHelper::Init(1);
        // `info` is empty after this move; later steps get the configuration from `Configuration`.
        InitPackageInfo(std::move(info));
        // `InitGame` handles its own failures and then finishes normally, so the handler below
        // does not show a second box for them.
        co_await InitGame();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure)
    {
        Log::Error(failure);
        co_await StartUpFailure::ShowAndQuit(failure);
    }
}

// Has no suspension point of its own. A file that cannot be read or parsed throws to `StartGame`,
// which shows the error box. Without `CDNUrls` both clients are initialised with a null list.
VyrTaskT<std::shared_ptr<PackageInfo>> Init::GetPackageInfo()
{
    constexpr std::string_view fileName = "PackageInfo.txt";
    const std::string text = AssetsBundleHelper::LoadText(std::string(fileName));
    Engine::Console::Log("url:" + std::string(fileName) + ",data:" + text);
    auto info = std::make_shared<PackageInfo>(JsonHelper::FromJson<PackageInfo>(text));
    // Both clients get the one list, so a later switch of base addresses reaches both alike.
    const UrlList urls = info->CDNUrls ? MakeUrlList(*info->CDNUrls) : nullptr;
    MultiUrlHttpClient::Init(urls);
    MultiUrlFileDownloader::Init(urls);
    co_return info;
}

VyrTask Init::CheckAuthorizationIsFinish()
{
    // Off Android there is no SDK whose consent step could finish: the bridge answers false to
    // every question, and waiting for it would stop the start-up for good.
    if (!Client::SdkManager::IsAndroid())
    {
        co_return;
    }
    // Asks before it waits, so a consent already given costs no delay. If the third question is
    // the first to get true, there were two waits, 600 ms in all. The wait suspends only this
    // coroutine, and frames go on.
    while (!Client::SdkManager::Instance().CheckAuthorizationIsFinish())
    {
        // Looked up again in each round, because the singleton may have changed while the
        // coroutine was suspended.
        TimerComponent* timers = TimerComponent::Instance();
        if (timers == nullptr)
        {
            throw InvalidOperationException(
                "the consent wait needs the timer component, which is not registered");
        }
        co_await timers->WaitAsync(AuthorizationPollDelay);
    }
}

void Init::InitPackageInfo(std::shared_ptr<PackageInfo> info)
{
    Package& package = *Package::Instance();
    package.InitLan(std::move(info));
    package.InitDevice().Coroutine();
}

VyrTask Init::InitGame()
{
    Engine::Console::Log("Setting");
    std::exception_ptr failure;
    try
    {
        // Comes first so that the messages of the later steps can reach the file. It catches its
        // own exceptions, so a missing log file does not stop the start-up.
        InitLog();
        FileLogHelper::WriteFirstStart();
        FileLogHelper::WritePlayerEnterGameMark(50, 0, "启动");
        Game::AddSingleton<Client::CheckVersionComponent>();
        Game::AddSingleton<Client::InitResComponent>();
        Game::AddSingleton<Client::UpdateResComponent>();
        Game::AddSingleton<Client::UnPackComponent>();
        // This reference is last used before the `co_await` below, so it is not held across a
        // suspension.
        const PackageInfo& info = Configuration();
        Options::Instance()->LogLevel = info.LogLevel;
        Engine::Console::Log(Format("Package info {0}", info.ToString()));
        // The texts have to be there before the start window begins its steps. If loading them
        // throws, the window is not started and the box falls back to built-in captions.
        co_await Client::PackageLan::Instance()->Init();
        Client::StartWindow::Instance()->Start();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure)
    {
        Log::Error(failure);
        co_await StartUpFailure::ShowAndQuit(failure);
    }
}

void Init::InitLog()
{
    try
    {
        if (Engine::Application::Platform() == Engine::RuntimePlatform::WindowsPlayer)
        {
            return;
        }
        // Compares the platform that `AddFrameworkSingletons(true)` stored in `Options`.
        if (Options::Instance()->Platform == WebPlayerPlatform)
        {
            return;
        }
        auto fileLog = std::make_shared<FileLog>();
        const std::string dir = Engine::Application::PersistentDataPath() + "/LogFiles";
        std::filesystem::create_directories(dir);
        fileLog->Init(dir, Configuration().LogUrl.value_or(""));
        // The sink is replaced only after the folder exists and `Init` has succeeded. An exception
        // before this line leaves the logger with its former sink.
        Logger::Instance()->SetILog(fileLog);
        fileLog->StartUpLoad();
    }
    catch (...)
    {
        Engine::Console::LogError(ExceptionToString(std::current_exception()));
    }
}

VyrTask Init::SyncCrashlog()
{
    std::exception_ptr failure;
    try
    {
        const std::string dir = Engine::Application::DataPath() + "/Crash";
        // `Configuration` is called inside the try, so a configuration not read yet is logged like
        // a failed upload.
        co_await UpFileHelper::UpFileWeb(Configuration().LogUrl.value_or(""), dir);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure)
    {
        Log::Error(failure);
    }
}

}  // namespace Vyr
