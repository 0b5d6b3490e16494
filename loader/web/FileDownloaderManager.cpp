#include "loader/web/FileDownloaderManager.h"

#include <algorithm>

#include "loader/web/FileDownloader.h"
#include "tasks/VyrTaskHelper.h"

namespace Vyr::Client
{

VyrTaskT<std::string> FileDownloaderManager::Download(FileDownloadInfo downloadInfo)
{
    if (downloadInfo.Url.empty())
    {
        co_return std::string{};
    }
    FileDownloader downloader;
    co_await downloader.DownloadFileAsync(downloadInfo.Url, downloadInfo.SavePath, true);
    std::string error = downloader.Error;
    downloader.Dispose();
    co_return error;
}

VyrTask FileDownloaderManager::Drain(FileDownloadQueue queue,
                                     std::shared_ptr<std::vector<FileDownloadOutcome>> outcomes)
{
    while (!queue->empty())
    {
        FileDownloadInfo info = std::move(queue->front());
        queue->pop_front();
        std::string error = co_await Download(info);
        outcomes->push_back(FileDownloadOutcome{std::move(info), std::move(error)});
    }
}

VyrTaskT<std::vector<FileDownloadOutcome>> FileDownloaderManager::Download(FileDownloadQueue downloadInfos)
{
    auto outcomes = std::make_shared<std::vector<FileDownloadOutcome>>();
    if (!downloadInfos || downloadInfos->empty())
    {
        co_return *outcomes;
    }
    DownloadUrls = downloadInfos;
    const auto workers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(MaxDownloadCount, 1)), downloadInfos->size());
    std::vector<VyrTask> running;
    running.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i)
    {
        running.push_back(Drain(downloadInfos, outcomes));
    }
    co_await VyrTaskHelper::WaitAll(running);
    co_return std::move(*outcomes);
}

}  // namespace Vyr::Client
