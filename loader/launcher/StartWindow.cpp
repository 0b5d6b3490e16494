#include "loader/launcher/StartWindow.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "host/engine/Console.h"
#include "host/engine/FileBytes.h"
#include "host/ui/Toolkit.h"
#include "loader/config/AssetsBundleHelper.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/launcher/CheckVersionComponent.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "loader/launcher/LauncherApplication.h"
#include "loader/launcher/LauncherSingletons.h"
#include "loader/launcher/LauncherWindow.h"
#include "loader/launcher/StartImageFiles.h"
#include "platform/records/FileLogHelper.h"
#include "platform/sdk/SdkManager.h"
#include "runtime/timers/TimerComponent.h"
#include "tasks/VyrTaskHelper.h"

namespace Vyr::Client
{
namespace
{

StartWindowRoads& CurrentRoads()
{
    static StartWindowRoads roads = StartWindowRoads::CodeLoaderRoads();
    return roads;
}

}  // namespace

std::shared_ptr<StartWindow> StartWindow::_instance;

StartWindow::StartWindow() : _PackageName("Start"), _ResName("Start_Window") {}

StartWindow::~StartWindow() = default;

std::shared_ptr<StartWindow> StartWindow::Instance()
{
    return LauncherWindow::Instance(_instance);
}

void StartWindow::SetRoads(StartWindowRoads roads)
{
    CurrentRoads() = std::move(roads);
}

const StartWindowRoads& StartWindow::Roads() noexcept
{
    return CurrentRoads();
}

VyrTask StartWindow::WaitFrame(VyrCancellationToken* token)
{
    TimerComponent* timers = TimerComponent::Instance();
    if (timers == nullptr)
    {
        throw NullReferenceException(
            "the start window waits for frames, but no timer component is registered");
    }
    return timers->WaitFrameAsync(token);
}

void StartWindow::SetText(std::string text) const
{
    if (m_text != nullptr)
    {
        m_text->SetText(std::move(text));
    }
}

void StartWindow::SetBarVisible(bool visible) const
{
    if (m_bar != nullptr)
    {
        m_bar->SetVisible(visible);
    }
}

void StartWindow::SetBar(double value) const
{
    if (m_bar != nullptr)
    {
        m_bar->SetValue(value);
    }
}

void StartWindow::Show()
{
    try
    {
        baseZipFileInfo = {};
        expandZipFileInfo = {};
        if (LauncherWindow::IsMissing(_uiSkin))
        {
            _uiSkin = LauncherWindow::Create(_PackageName, _ResName);
        }
        if (_uiSkin->Parent() == nullptr)
        {
            Ui::Toolkit::Current().Root().AddChild(_uiSkin);
        }
        auto bar = _uiSkin->Get<Ui::ProgressBar>("pro");
        auto text = _uiSkin->Get<Ui::TextField>("text");
        auto vertext = _uiSkin->Get<Ui::TextField>("lb_version");
        auto bg = _uiSkin->Get<Ui::ImageLoader>("bg");
        auto logo = _uiSkin->Get<Ui::ImageLoader>("logo");
        m_bar = std::move(bar);
        m_text = std::move(text);
        m_vertext = std::move(vertext);
        m_bg = std::move(bg);
        m_logo = std::move(logo);
        m_bar->SetVisible(false);
        m_vertext->SetVisible(false);
        m_logo->SetVisible(false);
        ReLoadImage(*m_bg, StartImageFiles::PathOf(StartImageFiles::BackgroundFile),
                    std::string(StartImageFiles::BackgroundFile), ImageWidth, ImageHeight);
    }
    catch (...)
    {
        Log::Error(std::current_exception());
    }
}

void StartWindow::ReLoadImage(Ui::ImageLoader& loader, const std::string& path, const std::string& imgName,
                              int width, int height)
{
    std::optional<Engine::Texture2D> texture;
    if (const std::optional<std::vector<std::byte>> bytes = Engine::ReadFileIfExists(path))
    {
        texture = Engine::Texture2D::FromPng(*bytes);
    }
    else
    {
        texture = AssetsBundleHelper::LoadTexture2D(imgName, width, height);
    }
    if (texture.has_value())
    {
        SetImage(loader, std::make_shared<const Engine::Texture2D>(std::move(*texture)));
    }
}

void StartWindow::SetImage(Ui::ImageLoader& loader, std::shared_ptr<const Engine::Texture2D> texture)
{
    if (texture != nullptr)
    {
        loader.SetTexture(std::move(texture));
    }
}

void StartWindow::SetVer()
{
    try
    {
        const Package& package = RequirePackage();
        const PackageInfo& info = RequirePackageInfo();
        if (m_vertext != nullptr)
        {
            m_vertext->SetText(Format("Ver:{0}.{1}.{2}", package.CodeVer, info.AppVer, info.ResVer));
        }
    }
    catch (...)
    {
        Log::Error(std::current_exception());
    }
}

void StartWindow::TryReLoadLogo()
{
    try
    {
        if (RequirePackageInfo().IsLogoShow && m_logo != nullptr)
        {
            m_logo->SetVisible(true);
        }
    }
    catch (...)
    {
        Log::Error(std::current_exception());
    }
}

void StartWindow::Start()
{
    FileLogHelper::WritePlayerEnterGameMark(52, 0, "游戏开始");
    TryReLoadLogo();
    Step = StartStep::None;
    SetVer();
    StartAsync().Coroutine();
}

VyrTask StartWindow::StartAsync()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    std::exception_ptr failure;
    try
    {
        FileLogHelper::WritePlayerEnterGameMark(54, 0, "游戏权限检测");
        co_await CheckPermission();

        FileLogHelper::WritePlayerEnterGameMark(56, 0, "游戏审核模式检测");
        co_await CheckSheHe();

        FileLogHelper::WritePlayerEnterGameMark(58, 0, "游戏版本检查 开始 获取远程文件");
        co_await WaitFrame();
        co_await CheckVersion();
        co_await WaitFrame();

        FileLogHelper::WritePlayerEnterGameMark(66, 0, "游戏资源 初始化开始");
        co_await InitRes();
        co_await WaitFrame();

        FileLogHelper::WritePlayerEnterGameMark(68, 0, "游戏资源 开始更新资源");
        co_await WaitFrame();
        co_await UpdateRes();
        co_await WaitFrame();
        UpdateLogoRes2().Coroutine();

        FileLogHelper::WritePlayerEnterGameMark(70, 0, "游戏资源 开始加载资源");
        co_await Load();
        co_await WaitFrame();

        FileLogHelper::WritePlayerEnterGameMark(72, 0, "游戏资源 加载资源结束");
        co_await WaitFrame();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure != nullptr)
    {
        Log::Error(failure);
        (void)co_await ConfirmBoxStart::Instance()->ShowAsync("error", LauncherApplication::BoxText(failure),
                                                              "", "");
        LauncherApplication::Quit(LauncherApplication::FailedExitCode);
    }
}

VyrTask StartWindow::CheckVersion()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    Step = StartStep::CheckVersion;
    SetText(PackageLan::GetText("VerCheckIng"));
    Engine::Console::Log("CheckVersion");
    CheckVersionComponent* check = CheckVersionComponent::Instance();
    if (check == nullptr)
    {
        throw NullReferenceException("the version check is not registered");
    }
    co_await check->Start();
    SetText(PackageLan::GetText("VerCheckFinish"));
}

VyrTask StartWindow::Load()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    const StartWindowRoads& roads = Roads();
    Step = StartStep::Load;
    SetBarVisible(!RequirePackage().IsSheHe);
    SetBar(0);
    SetText(PackageLan::GetText("LoadIng"));
    loadProgress.SetPreProgress(40, 3000, "");
    WaitLoad().Coroutine();
    SdkManager::Instance().GetPlatChannelCode();

    FileLogHelper::WritePlayerEnterGameMark(70, 2, "游戏资源 CodeLoader 热更代码加载");
    co_await RequireRoad(roads.LoadCode, "LoadCode")();
    RequireRoad(roads.StartCode, "StartCode")();
    co_await WaitFrame();

    FileLogHelper::WritePlayerEnterGameMark(70, 4, "游戏资源 CodeLoader 热更代码加载 结束");
    RequireRoad(roads.EndCode, "EndCode")();
    co_await WaitLoadEnd();

    FileLogHelper::WritePlayerEnterGameMark(70, 6, "加载完成");
    Step = StartStep::Finish;
    Log::Info("加载完成");
}

VyrTask StartWindow::WaitLoad()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    const std::shared_ptr<VyrCancellationToken> token = CancellationToken;
    do
    {
        if (point >= 61)
        {
            point = 0;
        }
        else if (point == 60)
        {
            strpoint = "...";
        }
        else if (point == 40)
        {
            strpoint = "..";
        }
        else if (point == 20)
        {
            strpoint = ".";
        }
        ++point;
        SetText(PackageLan::GetText("LoadIng") + loadProgress.Progress.PreText + strpoint);
        SetBar(std::min(loadProgress.CurValue, 100.0));
        co_await WaitFrame(token.get());
        if (VyrTaskHelper::IsCancel(token.get()))
        {
            break;
        }
    } while (loadProgress.CurValue < 100);
    Engine::Console::Log("WaitLoad out");
}

VyrTask StartWindow::WaitLoadEnd()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    const std::shared_ptr<VyrCancellationToken> token = CancellationToken;
    const auto& getLoadProgress = RequireRoad(Roads().GetLoadProgress, "GetLoadProgress");
    // Every reading goes to the bar, the first too: an entry that reports 100 at once must
    // still bring the bar (and so `WaitLoad`) to its end.
    PreProgress progress = getLoadProgress();
    loadProgress.SetPreProgress(progress);
    while (progress.PrePro < 100)
    {
        co_await WaitFrame(token.get());
        if (VyrTaskHelper::IsCancel(token.get()))
        {
            co_return;
        }
        progress = getLoadProgress();
        loadProgress.SetPreProgress(progress);
    }
}

void StartWindow::Close()
{
    const std::shared_ptr<StartWindow> keep = weak_from_this().lock();
    LauncherWindow::Release(_instance, this);
    LauncherWindow::Destroy(_uiSkin);
    if (Ui::Toolkit* toolkit = Ui::Toolkit::Running())
    {
        toolkit->RemovePackage("UI/" + _PackageName);
    }
    OnDetroy();
}

void StartWindow::OnDetroy()
{
    if (CancellationToken != nullptr)
    {
        CancellationToken->Cancel();
    }
    loadProgress.Destory();
}

}  // namespace Vyr::Client
