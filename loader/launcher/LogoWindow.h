#pragma once

#include <memory>
#include <string>

#include "host/engine/Texture2D.h"
#include "host/ui/Component.h"
#include "host/ui/ImageLoader.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// The optional first window of the start-up, the component "Logo_Window" of the UI package
/// "Start". The start-up awaits `Show` when the package configuration asks for the logo window;
/// in this build it shows nothing and completes at once. `StartAction` is the entry check the
/// window can run: a version description that asks for it (`IExpand1`) has the address checked
/// (`CheckIp`), and a refused client is told so and the application quits.
///
/// One instance at a time (`Instance`); `Close` ends it. Main thread only.
class LogoWindow : public std::enable_shared_from_this<LogoWindow>
{
public:
    LogoWindow();
    LogoWindow(const LogoWindow&) = delete;
    LogoWindow& operator=(const LogoWindow&) = delete;
    LogoWindow(LogoWindow&&) = delete;
    LogoWindow& operator=(LogoWindow&&) = delete;
    ~LogoWindow() = default;

    /// The window, created on first use after the last `Close`.
    [[nodiscard]] static std::shared_ptr<LogoWindow> Instance();

    /// Completes at once and displays nothing.
    VyrTask Show();
    /// The entry check; off a Windows desktop and off Android it fetches the version description
    /// and, when the description asks for it and the check refuses, shows "进入失败" and quits.
    /// A failure is logged and ends the action normally.
    VyrTask StartAction();
    /// Whether this client may enter: always.
    VyrTaskT<bool> CheckIp();
    /// Shows `texture` in `loader`; null changes nothing.
    static void SetImage(Ui::ImageLoader& loader, std::shared_ptr<const Engine::Texture2D> texture);
    /// Takes the window down (when it was made) and ends the instance.
    void Close();
    void OnDetroy() {}

private:
    /// Makes the window (full screen, above the others) when there is none. The start-up of
    /// this build does not show it.
    void Create();

    static std::shared_ptr<LogoWindow> _instance;

    std::string _PackageName;
    std::string _ResName;
    std::shared_ptr<Ui::Component> _uiSkin;
    std::shared_ptr<Ui::ImageLoader> m_logo;
};

}  // namespace Vyr::Client
