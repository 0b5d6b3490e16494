#include "loader/launcher/LogoWindow.h"

#include <exception>
#include <utility>

#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/Application.h"
#include "host/engine/Console.h"
#include "loader/config/Package.h"
#include "loader/config/RemoteVersionInfo.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "loader/launcher/LauncherApplication.h"
#include "loader/launcher/LauncherSingletons.h"
#include "loader/launcher/LauncherWindow.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "platform/sdk/SdkManager.h"

namespace Vyr::Client
{
namespace
{

/// Seconds the version description may take to arrive.
constexpr float DescriptionTimeout = 15.0F;

/// The window's sorting order: above every other launcher window.
constexpr int LogoSortingOrder = 100;

}  // namespace

std::shared_ptr<LogoWindow> LogoWindow::_instance;

LogoWindow::LogoWindow() : _PackageName("Start"), _ResName("Logo_Window") {}

std::shared_ptr<LogoWindow> LogoWindow::Instance()
{
    return LauncherWindow::Instance(_instance);
}

void LogoWindow::Create()
{
    if (LauncherWindow::IsMissing(_uiSkin))
    {
        std::shared_ptr<Ui::Component> skin = LauncherWindow::Create(_PackageName, _ResName);
        skin->SetSortingOrder(LogoSortingOrder);
        _uiSkin = std::move(skin);
    }
}

VyrTask LogoWindow::Show()
{
    co_return;
}

VyrTaskT<bool> LogoWindow::CheckIp()
{
    co_return true;
}

VyrTask LogoWindow::StartAction()
{
    const std::shared_ptr<LogoWindow> keep = shared_from_this();
    std::exception_ptr failure;
    try
    {
        const std::string address = RequirePackage().RemoteVersionUrl();
        Engine::Console::Log("CheckVersion " + address);
        const bool onWindows = Engine::Application::Platform() == Engine::RuntimePlatform::WindowsPlayer;
        const bool onAndroid =
            SdkManager::IsAndroid() || Engine::Application::Platform() == Engine::RuntimePlatform::Android;
        if (!onWindows && !onAndroid)
        {
            const std::string data = co_await MultiUrlHttpClient::Get(address, DescriptionTimeout);
            const auto info = JsonHelper::FromJson<RemoteVersionInfo>(data);
            if (info.IExpand1 != 0)
            {
                const bool admitted = co_await CheckIp();
                if (!admitted)
                {
                    (void)co_await ConfirmBoxStart::Instance()->ShowAsync("异常", "进入失败", "", "");
                    LauncherApplication::Quit(LauncherApplication::FailedExitCode);
                }
            }
        }
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    if (failure != nullptr)
    {
        Log::Error(failure);
    }
}

void LogoWindow::SetImage(Ui::ImageLoader& loader, std::shared_ptr<const Engine::Texture2D> texture)
{
    if (texture != nullptr)
    {
        loader.SetTexture(std::move(texture));
    }
}

void LogoWindow::Close()
{
    const std::shared_ptr<LogoWindow> keep = weak_from_this().lock();
    LauncherWindow::Release(_instance, this);
    LauncherWindow::Destroy(_uiSkin);
}

}  // namespace Vyr::Client
