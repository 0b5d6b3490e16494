// The start window's resource steps and their progress display: the asset-package road
// (`InitRes`, `UpdateRes`) and the archive operations.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/containers/ListComponent.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "host/assets/ResourceDownloader.h"
#include "loader/archives/InitResComponent.h"
#include "loader/archives/UnPackComponent.h"
#include "loader/archives/UpdateResComponent.h"
#include "loader/assets/AssetOperationHandleEx.h"
#include "loader/assets/AssetPackageHelper.h"
#include "loader/config/Package.h"
#include "loader/config/PackageLan.h"
#include "loader/config/RemoteVersion.h"
#include "loader/launcher/LauncherSingletons.h"
#include "loader/launcher/StartWindow.h"
#include "loader/launcher/UnpackProgress.h"
#include "platform/console/AssetPackageLog.h"
#include "platform/records/FileLogHelper.h"
#include "runtime/time/TimeHelper.h"
#include "tasks/VyrTaskHelper.h"

namespace Vyr::Client
{
namespace
{

constexpr float BytesPerMegabyte = 1.0F / 1048576.0F;

/// A byte count in megabytes with one decimal, at least "0.1".
std::string Megabytes(std::int64_t bytes)
{
    return Format("{0:F1}", std::max(static_cast<float>(bytes) * BytesPerMegabyte, 0.1F));
}

/// `done` of `total` in percent, in single precision; a total of nothing counts as done.
double Percent(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
    {
        return 100.0;
    }
    return static_cast<float>(done) / static_cast<float>(total) * 100.0F;
}

/// The tags to download of a package: the last entry that names it with tags, else none.
std::vector<std::string> TagsOf(const RemoteVersionInfo& info, const std::string& packageName)
{
    std::vector<std::string> tags;
    if (info.PackagesTagInfos.has_value())
    {
        for (const PackagesTagInfo& entry : *info.PackagesTagInfos)
        {
            if (entry.Package == packageName && entry.Tags.has_value() && !entry.Tags->empty())
            {
                tags = *entry.Tags;
            }
        }
    }
    return tags;
}

}  // namespace

std::string StartWindow::SampleSpeed(std::int64_t done)
{
    const std::int64_t now = TimeHelper::ClientFrameTime();
    if (lastDownloadBytes == 0)
    {
        lastDownloadBytes = done;
    }
    if (now - lastDownloadTime > 999)
    {
        addBytes = done - lastDownloadBytes;
        lastDownloadBytes = done;
        lastDownloadTime = now;
    }
    return Format("{0:F1}", std::max(static_cast<float>(addBytes) * BytesPerMegabyte, 0.0F));
}

void StartWindow::OnDownloadProgress(std::int64_t _totalDownloadBytes, std::int64_t _currentDownloadBytes)
{
    const std::int64_t total = _totalDownloadBytes;
    const std::int64_t done = std::min(_currentDownloadBytes, total);
    switch (Step)
    {
        case StartStep::InitZipRes:
            SetText("  " + PackageLan::GetText("ZipResVerInit"));
            break;
        case StartStep::UpdateZipRes:
        {
            const std::string speed = SampleSpeed(done);
            SetText("  " + PackageLan::GetText("DownloadZipIng") + " " + Megabytes(done) + "/" +
                    Megabytes(total) + "MB(" + speed + "MB/s)");
            break;
        }
        case StartStep::UnpackZip:
            SetText("  " + PackageLan::GetText("UnPuckIng") + " " + Megabytes(done) + "/" + Megabytes(total) +
                    "MB");
            break;
        default:
            return;
    }
    SetBar(Percent(done, total));
}

void StartWindow::OnDownloadProgress(std::int32_t _totalDownloadCount, std::int32_t _currentDownloadCount,
                                     std::int64_t _totalDownloadBytes, std::int64_t _currentDownloadBytes)
{
    const std::int64_t done = std::min(_currentDownloadBytes, _totalDownloadBytes);
    switch (Step)
    {
        case StartStep::InitRes:
            SetText("  " + PackageLan::GetText("ResVerInit"));
            SetBar(Percent(done, _totalDownloadBytes));
            break;
        case StartStep::UpdateRes:
        {
            const std::string speed = SampleSpeed(done);
            SetText(Format("  {0} {1}/{2} {3}/{4}MB({5}MB/s)", PackageLan::GetText("DownloadIng"),
                           _currentDownloadCount, _totalDownloadCount, Megabytes(done),
                           Megabytes(_totalDownloadBytes), speed));
            SetBar(Percent(_currentDownloadCount, _totalDownloadCount));
            break;
        }
        default:
            break;
    }
}

void StartWindow::OnDownloadOver(bool isSuccess, const ZipFileInfo& zipFileInfo)
{
    Log::Info("UpdateExpand Finish isSuccess = {0} zip={1} ResUpdateType={2} ZipFileType={3}", isSuccess,
              zipFileInfo.Name.value_or(std::string()), static_cast<ResUpdateType>(zipFileInfo.UpdateType),
              static_cast<ZipFileType>(zipFileInfo.ZipFileType));
}

void StartWindow::OnPackageProgress(const std::string& packageName, const Assets::DownloadUpdateData& data)
{
    downloadBytesByPackage[packageName] = data.CurrentDownloadBytes;
    downloadCountByPackage[packageName] = data.CurrentDownloadCount;
    std::int64_t bytes = 0;
    for (const auto& [name, done] : downloadBytesByPackage)
    {
        bytes += done;
    }
    std::int32_t count = 0;
    for (const auto& [name, done] : downloadCountByPackage)
    {
        count += done;
    }
    OnDownloadProgress(totalDownloadCount, count, totalDownloadBytes, bytes);
}

StartWindow::ByteProgressCallback StartWindow::ByteProgress()
{
    return [window = weak_from_this()](std::int64_t total, std::int64_t current)
    {
        if (const std::shared_ptr<StartWindow> self = window.lock())
        {
            self->OnDownloadProgress(total, current);
        }
    };
}

VyrTask StartWindow::InitRes()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    Step = StartStep::InitRes;
    SetBarVisible(false);
    co_await AssetPackageHelper::Initialize(std::make_shared<AssetPackageLog>());
}

VyrTask StartWindow::UpdateRes()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    Step = StartStep::UpdateRes;
    SetText(PackageLan::GetText("ResVerInit"));
    const PackageInfo& info = RequirePackageInfo();
    const std::shared_ptr<const RemoteVersionInfo> remote = RequireRemoteVersion().Info;
    if (!info.IsUpdate || remote == nullptr || info.ResVer >= remote->ResVer)
    {
        co_return;
    }
    const std::vector<std::string> packages = remote->UpdatePackages.value_or(std::vector<std::string>());

    lastDownloadTime = TimeHelper::ClientFrameTime();
    lastDownloadBytes = 0;
    totalDownloadBytes = 0;
    totalDownloadCount = 0;
    downloadBytesByPackage.clear();
    downloadCountByPackage.clear();
    std::vector<std::pair<std::string, AssetPackageHelper::Downloader>> downloads;
    for (const std::string& name : packages)
    {
        auto onProgress = [window = weak_from_this(), name](const Assets::DownloadUpdateData& data)
        {
            if (const std::shared_ptr<StartWindow> self = window.lock())
            {
                self->OnPackageProgress(name, data);
            }
        };
        auto onOver = [window = weak_from_this()](const Assets::DownloaderFinishData& data)
        {
            if (const std::shared_ptr<StartWindow> self = window.lock())
            {
                self->OnDownloadOver(data);
            }
        };
        std::vector<std::string> tags = TagsOf(*remote, name);
        // (No co_await inside a conditional expression: g++ 12 destroys its temporaries twice.)
        VyrTaskT<AssetPackageHelper::Downloader> made =
            tags.empty() ? AssetPackageHelper::GetUpdatePackageDownloader(name, std::move(onOver),
                                                                          std::move(onProgress))
                         : AssetPackageHelper::GetUpdatePackageDownloaderByTag(
                               name, std::move(tags), std::move(onOver), std::move(onProgress));
        AssetPackageHelper::Downloader downloader = co_await made;
        if (downloader != nullptr && downloader->TotalDownloadCount() >= 1)
        {
            totalDownloadBytes += downloader->TotalDownloadBytes();
            totalDownloadCount += downloader->TotalDownloadCount();
            downloads.emplace_back(name, std::move(downloader));
        }
        downloadBytesByPackage[name] = 0;
        downloadCountByPackage[name] = 0;
    }
    if (totalDownloadBytes >= 1)
    {
        SetBarVisible(true);
    }

    {
        const auto waits = ListComponent<VyrTask>::Create();
        for (const auto& [name, downloader] : downloads)
        {
            downloader->BeginDownload();
            waits->push_back(AssetOperationHandleEx::WhenDone(*downloader));
        }
        co_await VyrTaskHelper::WaitAll(*waits);
    }
    // A package that did not arrive whole must not be taken for downloaded: the code it holds
    // would be loaded from an incomplete cache.
    for (const auto& [name, downloader] : downloads)
    {
        if (downloader->Status() != Assets::EOperationStatus::Succeed)
        {
            throw Exception("the download of the asset package " + name + " failed: " + downloader->Error());
        }
    }
}

VyrTask StartWindow::InitZipRes()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    auto& initRes = RequireSingleton<InitResComponent>("the packaged resource initialisation");
    Step = StartStep::InitZipRes;
    SetBarVisible(true);
    FileLogHelper::WritePlayerEnterGameMark(60, 2, "游戏资源 包内资源初始化 开始");
    co_await initRes.Start(ByteProgress());
    SetBarVisible(false);
}

VyrTaskT<std::optional<ZipFileInfo>> StartWindow::UpdateZipRes()
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    if (RequirePackage().IsSheHe)
    {
        co_return std::nullopt;
    }
    auto& updateRes = RequireSingleton<UpdateResComponent>("the resource archive update");
    Step = StartStep::UpdateZipRes;
    SetText(PackageLan::GetText("ZipResVerInit"));
    if (updateRes.IsNeedUpdate())
    {
        SetBarVisible(true);
    }
    const UpdateResult result = co_await updateRes.Start(ByteProgress());
    if (!result.IsSuccese)
    {
        co_return std::nullopt;
    }
    co_return result.ZipFileInfo;
}

VyrTask StartWindow::UnPackRes(std::optional<ZipFileInfo> zipFileInfo)
{
    const std::shared_ptr<StartWindow> keep = shared_from_this();
    if (RequirePackage().IsSheHe)
    {
        co_return;
    }
    Step = StartStep::UnpackZip;
    if (!RequirePackageInfo().IsUpdate || !zipFileInfo.has_value())
    {
        co_return;
    }
    auto& unpack = RequireSingleton<UnPackComponent>("the archive unpacking");
    // The unscrambling fills the first tenth of the bar, the unzipping the other nine.
    const ByteProgressCallback progress = ByteProgress();
    auto onUnpack = [progress](std::int64_t total, std::int64_t current)
    { progress(total, UnpackProgress::Unzipped(total, current)); };
    auto onDecrypt = [progress](std::int64_t total, std::int64_t current)
    { progress(total, UnpackProgress::Unscrambled(current)); };
    (void)co_await unpack.Start(std::move(zipFileInfo), std::move(onUnpack), std::move(onDecrypt));
}

}  // namespace Vyr::Client
