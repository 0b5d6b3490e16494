#include "loader/archives/InitResComponent.h"

#include <filesystem>
#include <utility>

#include "core/crypto/EncryptHelper.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "host/assets/AssetSystem.h"
#include "loader/archives/ArchiveFiles.h"
#include "loader/archives/ResourceRoots.h"
#include "loader/archives/UnPackComponent.h"
#include "loader/config/Package.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/config/PathHelper.h"
#include "loader/web/FileDownloader.h"
#include "loader/web/WebRequestHelper.h"

namespace Vyr::Client
{

namespace fs = std::filesystem;

namespace
{

constexpr int CopyAttempts = 3;
constexpr float ListTimeoutSeconds = 15;

// The web-request address of a packaged file. Web requests read local files as file:// URLs; a
// packaged folder that is already addressed by a scheme (as inside an Android package) stays.
std::string PackagedFileUrl(std::string_view name)
{
    const std::string& base = PathHelper::AppResPath4Web();
    const std::string folder =
        base.find("://") == std::string::npos ? Assets::AssetSystem::ConvertToWWWPath(base) : base;
    return folder + "/" + std::string(name);
}

std::string PackagedZipSeed()
{
    const Package* package = Package::Instance();
    if (package == nullptr || package->Info == nullptr)
    {
        throw NullReferenceException(
            "the packaged resources are asked for before the package configuration was read");
    }
    return package->Info->ZipSeed.value_or(std::string{});
}

UnPackComponent& Unpacker()
{
    UnPackComponent* unpack = UnPackComponent::Instance();
    if (unpack == nullptr)
    {
        throw InvalidOperationException("the packaged resources need the UnPackComponent registered");
    }
    return *unpack;
}

// One phase's share of the scale: `start` plus `share` of the scale in proportion to
// current / total, cut toward zero. A total of 0 has no proportion: the phase shows its start.
std::int64_t PhaseProgress(double start, double share, std::int64_t current, std::int64_t total)
{
    if (total == 0)
    {
        return static_cast<std::int64_t>(start);
    }
    const double ratio = static_cast<double>(current) / static_cast<double>(total);
    return static_cast<std::int64_t>(start +
                                     ratio * share * static_cast<double>(InitResComponent::ProgressScale));
}

InitResComponent::ProgressCallback PhaseReporter(InitResComponent::ProgressCallback onprogress, double start,
                                                 double share)
{
    return [onprogress = std::move(onprogress), start, share](std::int64_t total, std::int64_t current)
    {
        if (onprogress)
        {
            onprogress(0, PhaseProgress(start, share, current, total));
        }
    };
}

}  // namespace

VyrTask InitResComponent::Start(ProgressCallback onprogress)
{
    const std::int32_t ilocalResVer = PackageVerHelper::GetLocalResVer();
    const std::int32_t packageZipResVer = PackageVerHelper::GetPacakgeZipResVer();
    const std::int32_t packageResVer = PackageVerHelper::GetPacakgeResVer();
    const std::int32_t packageMaxResVer = PackageVerHelper::GetPacakgeMaxResVer();

    if (ilocalResVer < packageMaxResVer && fs::is_directory(ResourceRoots::CacheRoot()))
    {
        ResourceRoots::DeleteFolderInStorage(ResourceRoots::CacheRoot());
    }

    if (packageZipResVer > ilocalResVer)
    {
        const std::string seed = PackagedZipSeed();
        for (;;)
        {
            const VyrTaskT<std::optional<ZipFileInfo>> copy =
                CopyZip(seed + "zipinfolist.txt", PhaseReporter(onprogress, 0, 0.3), seed);
            std::optional<ZipFileInfo> zipFileInfo = co_await copy;
            // With no archive the unpack step only warns.
            const VyrTaskT<UnPackResult> unpack =
                Unpacker().Start(std::move(zipFileInfo), PhaseReporter(onprogress, 4000, 0.6),
                                 PhaseReporter(onprogress, 3000, 0.1));
            const UnPackResult unpacked = co_await unpack;
            if (unpacked != UnPackResult::Damaged)
            {
                break;
            }
        }
    }

    if (packageResVer >= 1 && packageResVer > ilocalResVer && packageResVer > packageZipResVer)
    {
        PackageVerHelper::SetLocalResVer(packageResVer);
    }
}

VyrTaskT<std::optional<ZipFileInfo>> InitResComponent::CopyZip(std::string zipName,
                                                               ProgressCallback onprogress,
                                                               std::string seedkey)
{
    const std::string urlziplist = PackagedFileUrl(zipName);
    std::string data;
    try
    {
        const VyrTaskT<std::string> read = WebRequestHelper::Get(urlziplist, ListTimeoutSeconds);
        data = co_await read;
    }
    catch (const WebRequestException& failed)
    {
        // A packaged list that cannot be read is a broken package: the initialisation fails with
        // the request's own error rather than with its description read as a list.
        Log::Error("the packaged archive list " + urlziplist + " could not be read: " + failed.Message());
        throw;
    }
    if (data.empty())
    {
        Log::Error("未找到 资源文件 url:" + urlziplist);
        co_return std::nullopt;
    }
    if (!seedkey.empty())
    {
        data = EncryptHelper::DoDecrypt(data, seedkey);
    }
    Log::Info("包内 ZipFileInfo data:" + data);
    const ZipFilesInfo list = ZipFilesInfo::Create(data);
    const ZipFileInfo* found = list.Get(0);
    if (found == nullptr)
    {
        Log::Error("未找到拷贝zip包 " + data);
        co_return std::nullopt;
    }
    const std::string name = found->Name.value_or(std::string{});
    if (!ArchiveFiles::IsPlainFileName(name))
    {
        Log::Error("refusing the packaged archive \"" + name + "\": its name is not a plain file name");
        co_return std::nullopt;
    }
    ZipFileInfo zipFileInfo = *found;
    const std::string url = PackagedFileUrl(seedkey + name);
    const std::string zipfilePath = ArchiveFiles::PathOf(zipFileInfo);
    for (int attempt = 0; attempt < CopyAttempts; ++attempt)
    {
        ArchiveFiles::Delete(zipfilePath);
        fs::create_directories(ArchiveFiles::Directory());
        FileDownloader downloader;
        downloader.OnDownloadProgress = [onprogress, size = zipFileInfo.Size](std::int64_t current)
        {
            if (onprogress)
            {
                onprogress(size, current);
            }
        };
        Log::Info("开始复制zip包 url:{0} zipfilePath = {1}", url, zipfilePath);
        const VyrTask copy = downloader.DownloadFileAsync(url, zipfilePath, false);
        co_await copy;
        const std::string error = downloader.Error;
        downloader.Dispose();
        if (error.empty())
        {
            co_return zipFileInfo;
        }
        Log::Error("复制zip出错 error:{0} url:{1}", error, url);
    }
    co_return std::nullopt;
}

}  // namespace Vyr::Client
