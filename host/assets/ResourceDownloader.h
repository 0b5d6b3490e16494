#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/assets/AsyncOperation.h"
#include "host/assets/PackageManifest.h"

namespace Vyr::Assets
{

class BundleDownload;
class PackageStorage;

struct DownloaderFinishData
{
    std::string PackageName;
    bool Succeed = false;
};

struct DownloadUpdateData
{
    std::string PackageName;
    float Progress = 0;
    std::int32_t TotalDownloadCount = 0;
    std::int32_t CurrentDownloadCount = 0;
    std::int64_t TotalDownloadBytes = 0;
    std::int64_t CurrentDownloadBytes = 0;
};

struct DownloadErrorData
{
    std::string PackageName;
    std::string FileName;
    std::string ErrorInfo;
};

struct DownloadFileData
{
    std::string PackageName;
    std::string FileName;
    std::int64_t FileSize = 0;
};

/// Downloads a list of bundles into the cache, at most `DownloadingMaxNumber` at a time, each
/// with `FailedTryAgain` further tries. It does nothing until `BeginDownload`. A file that fails
/// all its tries reports the error, stops the other downloads and fails the downloader; the
/// finish callback then runs with `Succeed` false.
class ResourceDownloaderOperation final : public AsyncOperationBase
{
public:
    ResourceDownloaderOperation(std::shared_ptr<PackageStorage> storage, std::vector<PackageBundle> bundles,
                                int downloadingMaxNumber, int failedTryAgain);
    ~ResourceDownloaderOperation() override;
    ResourceDownloaderOperation(const ResourceDownloaderOperation&) = delete;
    ResourceDownloaderOperation& operator=(const ResourceDownloaderOperation&) = delete;
    ResourceDownloaderOperation(ResourceDownloaderOperation&&) = delete;
    ResourceDownloaderOperation& operator=(ResourceDownloaderOperation&&) = delete;

    std::function<void(const DownloaderFinishData&)> DownloadFinishCallback;
    std::function<void(const DownloadUpdateData&)> DownloadUpdateCallback;
    std::function<void(const DownloadErrorData&)> DownloadErrorCallback;
    std::function<void(const DownloadFileData&)> DownloadFileBeginCallback;

    [[nodiscard]] const std::string& PackageName() const noexcept;
    [[nodiscard]] std::int32_t TotalDownloadCount() const noexcept
    {
        return static_cast<std::int32_t>(bundles_.size());
    }
    [[nodiscard]] std::int64_t TotalDownloadBytes() const noexcept { return totalBytes_; }
    [[nodiscard]] std::int32_t CurrentDownloadCount() const noexcept { return finished_; }
    [[nodiscard]] std::int64_t CurrentDownloadBytes() const noexcept { return currentBytes_; }
    [[nodiscard]] const std::vector<PackageBundle>& Bundles() const noexcept { return bundles_; }

    /// Starts the downloads (once; later calls do nothing).
    void BeginDownload();
    /// Stops every download; the downloader fails with "user abort".
    void CancelDownload();

protected:
    void InternalStart() override;
    void InternalUpdate() override;

private:
    void End(bool succeeded, std::string error);

    std::shared_ptr<PackageStorage> storage_;
    std::vector<PackageBundle> bundles_;
    int maxNumber_;
    int tryAgain_;
    std::int64_t totalBytes_ = 0;
    std::int64_t currentBytes_ = 0;
    std::int64_t doneBytes_ = 0;
    std::int32_t finished_ = 0;
    std::size_t next_ = 0;
    bool begun_ = false;
    std::vector<std::shared_ptr<BundleDownload>> running_;
};

}  // namespace Vyr::Assets
