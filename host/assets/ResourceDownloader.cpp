/*
 * Works through a fixed bundle list with a limited number of downloads running side by side. Each
 * update first fills the free slots, then polls the running downloads, then reports progress, and
 * ends the operation once all bundles are counted as finished. Downloads come from ShareDownload
 * and may have other users, so they are aborted only when this downloader is the last holder.
 */
#include "host/assets/ResourceDownloader.h"

#include <algorithm>

#include "host/assets/AssetSystem.h"
#include "host/assets/BundleDownload.h"
#include "host/assets/PackageStorage.h"

namespace Vyr::Assets
{

// The limits are clamped because with a maximum of 0 no slot would ever open and the operation
// could not finish.
ResourceDownloaderOperation::ResourceDownloaderOperation(std::shared_ptr<PackageStorage> storage,
                                                         std::vector<PackageBundle> bundles,
                                                         int downloadingMaxNumber, int failedTryAgain)
    : storage_(std::move(storage)),
      bundles_(std::move(bundles)),
      maxNumber_(std::max(downloadingMaxNumber, 1)),
      tryAgain_(std::max(failedTryAgain, 0))
{
    for (const PackageBundle& bundle : bundles_)
    {
        totalBytes_ += static_cast<std::int64_t>(bundle.FileSize);
    }
}

ResourceDownloaderOperation::~ResourceDownloaderOperation()
{
    for (const auto& download : running_)
    {
        // A count of 1 means that only running_ holds the download; the weak slot in the storage
        // does not add to it.
        if (download.use_count() == 1)
        {
            download->Abort();
        }
    }
}

const std::string& ResourceDownloaderOperation::PackageName() const noexcept
{
    return storage_->PackageName;
}

void ResourceDownloaderOperation::BeginDownload()
{
    if (!begun_)
    {
        begun_ = true;
        // shared_from_this requires that a shared_ptr already owns the downloader, as
        // CreateResourceDownloader arranges.
        OperationSystem::StartOperation(std::static_pointer_cast<AsyncOperationBase>(shared_from_this()));
    }
}

void ResourceDownloaderOperation::CancelDownload()
{
    if (!IsDone())
    {
        End(false, "user abort");
    }
}

void ResourceDownloaderOperation::InternalStart()
{
    AssetSystem::LogInfo("begin download of " + std::to_string(bundles_.size()) + " files of " +
                         PackageName());
    InternalUpdate();
}

void ResourceDownloaderOperation::InternalUpdate()
{
    if (IsDone())
    {
        return;
    }
    // Files that became local meanwhile (another downloader, a load) need no download.
    while (running_.size() < static_cast<std::size_t>(maxNumber_) && next_ < bundles_.size())
    {
        const PackageBundle& bundle = bundles_[next_++];
        if (storage_->IsLocal(bundle))
        {
            // A skipped file counts with its full size, or the totals would never be reached. It
            // takes no slot, so the loop goes on to the next bundle.
            ++finished_;
            doneBytes_ += static_cast<std::int64_t>(bundle.FileSize);
            continue;
        }
        if (DownloadFileBeginCallback)
        {
            DownloadFileBeginCallback(
                {PackageName(), bundle.FileName(), static_cast<std::int64_t>(bundle.FileSize)});
        }
        // If the bundle is already being downloaded, that download is joined and keeps the number
        // of retries it was started with.
        running_.push_back(ShareDownload(storage_, bundle, tryAgain_));
    }

    std::int64_t runningBytes = 0;
    for (auto it = running_.begin(); it != running_.end();)
    {
        BundleDownload& download = **it;
        if (!download.Poll())
        {
            runningBytes += static_cast<std::int64_t>(download.DownloadedBytes());
            ++it;
            continue;
        }
        if (!download.Succeeded())
        {
            const std::string fileName = download.Bundle().FileName();
            const std::string error = download.Error();
            if (DownloadErrorCallback)
            {
                DownloadErrorCallback({PackageName(), fileName, error});
            }
            std::string message = "download of " + fileName;
            message += " (" + download.Bundle().BundleName + ") of package ";
            message += PackageName() + " failed: " + error;
            // The message is complete before End clears running_, which can destroy this download
            // and invalidates the iterator; hence the return right after.
            End(false, std::move(message));
            return;
        }
        ++finished_;
        doneBytes_ += static_cast<std::int64_t>(download.Bundle().FileSize);
        it = running_.erase(it);
    }

    // With files of 100 and 300 bytes, the first finished and the second at 150, this is 250 of
    // 400, a progress of 0.625.
    const std::int64_t bytes = doneBytes_ + runningBytes;
    // The second condition covers an empty list: the byte count stays 0, yet one update with
    // progress 1 is still reported before the end.
    if (bytes != currentBytes_ || finished_ == TotalDownloadCount())
    {
        currentBytes_ = bytes;
        SetProgress(totalBytes_ > 0
                        ? static_cast<float>(static_cast<double>(bytes) / static_cast<double>(totalBytes_))
                        : 1.0F);
        if (DownloadUpdateCallback)
        {
            DownloadUpdateCallback(
                {PackageName(), Progress(), TotalDownloadCount(), finished_, totalBytes_, currentBytes_});
        }
    }
    if (finished_ == TotalDownloadCount())
    {
        End(true, {});
    }
}

void ResourceDownloaderOperation::End(bool succeeded, std::string error)
{
    for (const auto& download : running_)
    {
        if (download.use_count() == 1)
        {
            download->Abort();  // nobody else waits on it
        }
    }
    running_.clear();
    // The finish callback first: the completion may resume a waiter that drops the downloader.
    if (DownloadFinishCallback)
    {
        DownloadFinishCallback({PackageName(), succeeded});
    }
    if (succeeded)
    {
        Succeed();
    }
    else
    {
        Fail(std::move(error));
    }
}

}  // namespace Vyr::Assets
