#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/engine/Texture2D.h"
#include "host/ui/Component.h"
#include "host/ui/ImageLoader.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/TextField.h"
#include "loader/archives/UpdateResult.h"
#include "loader/config/ZipFilesInfo.h"
#include "loader/launcher/StartStep.h"
#include "loader/launcher/StartWindowRoads.h"
#include "runtime/progress/LoadProgress.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Assets
{
struct DownloaderFinishData;
struct DownloadUpdateData;
}  // namespace Vyr::Assets

namespace Vyr::Client
{

/// The launcher screen that stays up from the moment the package configuration is read until
/// the hot-update code has loaded: a full-screen background, an optional logo, a progress bar,
/// a status line and a version line (the component "Start_Window" of the UI package "Start").
/// It owns the start-up's steps: permission check, review-mode check, version check,
/// asset-package initialisation and download, a background refresh of the logo images, and the
/// loading of the hot-update code. Each step writes a start-mark and shows its text; whatever
/// escapes a step ends the sequence with an error box, and the application quits.
///
/// One instance at a time (`Instance`); `Close` ends it and the next `Instance` is a new window.
/// The window lives while a step or a callback of its own uses it. Main thread only.
class StartWindow : public std::enable_shared_from_this<StartWindow>
{
public:
    /// The size the background and logo images are made for.
    static constexpr int ImageWidth = 1920;
    static constexpr int ImageHeight = 1080;

    StartWindow();
    StartWindow(const StartWindow&) = delete;
    StartWindow& operator=(const StartWindow&) = delete;
    StartWindow(StartWindow&&) = delete;
    StartWindow& operator=(StartWindow&&) = delete;
    ~StartWindow();

    /// The window, created on first use after the last `Close`.
    [[nodiscard]] static std::shared_ptr<StartWindow> Instance();

    /// The code loader the loading step calls: the real one (`CodeLoader`) unless others are
    /// handed over; see `StartWindowRoads`.
    static void SetRoads(StartWindowRoads roads);
    [[nodiscard]] static const StartWindowRoads& Roads() noexcept;

    /// Builds the window when there is none and shows it on the UI root, with the bar, the
    /// version line and the logo hidden and the background from the image folder (refreshed by
    /// `UpdateLogoRes2`) or else the packaged one. Failures are logged, not thrown.
    void Show();
    /// Start-mark 52, the logo and version line, then the step sequence, fire-and-forget.
    void Start();
    /// The step sequence; a step's failure ends in the error box and the quit.
    VyrTask StartAsync();

    // The steps, in the sequence's order.

    /// Waits, frame by frame and without limit, until the platform SDK reports the permissions
    /// granted.
    VyrTask CheckPermission();
    /// Review mode (`Package::IsSheHe`) is on when the review type is 2 or 3 and the application's
    /// version is at least the number published at the review address; the SDK is told the
    /// state, and outside review mode the version line is shown.
    VyrTask CheckSheHe();
    /// The remote version check (`CheckVersionComponent`).
    VyrTask CheckVersion();
    /// The asset-package system and its initial packages.
    VyrTask InitRes();
    /// Downloads the asset packages the description lists, when the local resource version is
    /// below the remote one. A package whose download fails fails the step.
    VyrTask UpdateRes();
    /// Loads the hot-update code and follows its loading progress to the end.
    VyrTask Load();
    /// Shows the loading text with its dots and the bar, once a frame, until the bar is full.
    VyrTask WaitLoad();
    /// Hands the loader's progress to the bar once a frame until it reports 100.
    VyrTask WaitLoadEnd();
    /// Downloads newer logo and background images into the image folder for the next start.
    VyrTask UpdateLogoRes2();

    // The archive operations, for callers that run the archive road.

    /// Copies and unpacks the archive packaged with the application.
    VyrTask InitZipRes();
    /// Downloads and checks the update archive: it, when the update succeeded, else none (also
    /// in review mode).
    VyrTaskT<std::optional<ZipFileInfo>> UpdateZipRes();
    /// Unpacks a downloaded archive (nothing in review mode, without updates or without one).
    VyrTask UnPackRes(std::optional<ZipFileInfo> zipFileInfo);

    // The progress display.

    /// Byte progress of the archive road.
    void OnDownloadProgress(std::int64_t _totalDownloadBytes, std::int64_t _currentDownloadBytes);
    /// File and byte progress of the asset-package download.
    void OnDownloadProgress(std::int32_t _totalDownloadCount, std::int32_t _currentDownloadCount,
                            std::int64_t _totalDownloadBytes, std::int64_t _currentDownloadBytes);
    /// The end of an archive's download; logged.
    void OnDownloadOver(bool isSuccess, const ZipFileInfo& zipFileInfo);
    // The asset-package downloader's other reports, which the window does not show.
    void OnDownloadOver(const Assets::DownloaderFinishData& /*data*/) {}
    void OnDownloadError(std::string_view /*fileName*/, std::string_view /*error*/) {}
    void OnStartDownloadFile(std::string_view /*fileName*/, std::int64_t /*sizeBytes*/) {}

    // Display helpers.

    /// The version line: "Ver:{code}.{application}.{resources}".
    void SetVer();
    /// Shows the logo when the configuration asks for it.
    void TryReLoadLogo();
    /// Shows the image file at `path`, or when there is none the packaged image `imgName`; an
    /// image that cannot be had leaves `loader` as it is.
    void ReLoadImage(Ui::ImageLoader& loader, const std::string& path, const std::string& imgName, int width,
                     int height);
    /// Shows `texture` in `loader`; null changes nothing.
    static void SetImage(Ui::ImageLoader& loader, std::shared_ptr<const Engine::Texture2D> texture);

    /// Takes the window down and ends the instance; `OnDetroy` follows.
    void Close();
    /// Cancels `CancellationToken` when set and stops the progress tween.
    void OnDetroy();

    /// When set and cancelled, the frame waits of `WaitLoad` and `WaitLoadEnd` stop.
    std::shared_ptr<VyrCancellationToken> CancellationToken;
    /// Drives the bar while the code loads.
    LoadProgress loadProgress;
    /// The step that runs; chooses the progress display's texts.
    StartStep Step = StartStep::None;
    /// Result slots of the base and the expansion update archive, for callers that run the
    /// archive road; `Show` clears them, nothing here fills them.
    UpdateResult baseZipFileInfo;
    UpdateResult expandZipFileInfo;

private:
    /// Waits one frame (with `token` when given).
    static VyrTask WaitFrame(VyrCancellationToken* token = nullptr);
    /// The status line, the bar, the version line and the logo; each does nothing while the
    /// window is not shown (its failure to show is logged already).
    void SetText(std::string text) const;
    void SetBarVisible(bool visible) const;
    void SetBar(double value) const;
    /// Takes a speed sample of `done` bytes (at most once a second) and returns the speed text.
    std::string SampleSpeed(std::int64_t done);
    /// One package's download progress, added up over all packages of `UpdateRes`.
    void OnPackageProgress(const std::string& packageName, const Assets::DownloadUpdateData& data);
    /// A (total, current) byte report.
    using ByteProgressCallback = std::function<void(std::int64_t total, std::int64_t current)>;
    /// A byte progress callback into this window that does nothing once it is gone.
    [[nodiscard]] ByteProgressCallback ByteProgress();

    static std::shared_ptr<StartWindow> _instance;

    std::string _PackageName;
    std::string _ResName;
    std::shared_ptr<Ui::Component> _uiSkin;
    std::shared_ptr<Ui::ProgressBar> m_bar;
    std::shared_ptr<Ui::TextField> m_text;
    std::shared_ptr<Ui::TextField> m_vertext;
    std::shared_ptr<Ui::ImageLoader> m_bg;
    std::shared_ptr<Ui::ImageLoader> m_logo;
    std::int64_t lastDownloadTime = 0;
    std::int64_t lastDownloadBytes = 0;
    std::int64_t addBytes = 0;
    std::int32_t point = 0;
    std::string strpoint;
    // The asset-package download of `UpdateRes`: its totals, and each package's progress.
    std::int64_t totalDownloadBytes = 0;
    std::int32_t totalDownloadCount = 0;
    std::map<std::string, std::int64_t> downloadBytesByPackage;
    std::map<std::string, std::int32_t> downloadCountByPackage;
};

}  // namespace Vyr::Client
