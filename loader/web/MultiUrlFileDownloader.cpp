#include "loader/web/MultiUrlFileDownloader.h"

#include <exception>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "loader/web/FileDownloader.h"
#include "loader/web/WebRequestHelper.h"

namespace Vyr
{

namespace
{

UrlList& Current() noexcept
{
    static UrlList urls;
    return urls;
}

VyrTaskT<std::string> TryAll(UrlList urls, std::string link, std::string tempFilePath,
                             MultiUrlFileDownloader::ProgressCallback progress, bool breakResume,
                             bool randomise)
{
    if (link.empty())
    {
        co_return std::string("link is null");
    }
    if (!urls)
    {
        throw NullReferenceException("Object reference not set to an instance of an object.");
    }
    std::string ex;
    for (const std::string& base : *urls)
    {
        try
        {
            const std::string url = base + link;
            Client::FileDownloader downloader;
            downloader.OnDownloadProgress = progress;
            std::string target = randomise ? Client::WebRequestHelper::GetLinkRand(url) : url;
            co_await downloader.DownloadFileAsync(std::move(target), tempFilePath, breakResume);
            if (downloader.Error.empty())
            {
                downloader.Dispose();
                co_return std::string{};
            }
            ex = "link:" + url + " error:" + downloader.Error;
            Log::Error(ex);
            downloader.Dispose();
        }
        catch (...)
        {
            ex = ExceptionToString(std::current_exception());
        }
    }
    co_return "donload error ex:" + ex;
}

}  // namespace

const UrlList& MultiUrlFileDownloader::Urls() noexcept
{
    return Current();
}

void MultiUrlFileDownloader::Init(UrlList urls)
{
    Current() = std::move(urls);
}

VyrTaskT<std::string> MultiUrlFileDownloader::DownloadFileAsync(std::string link, std::string tempFilePath,
                                                                ProgressCallback OnDownloadProgress,
                                                                bool breakResume)
{
    return TryAll(Current(), std::move(link), std::move(tempFilePath), std::move(OnDownloadProgress),
                  breakResume, false);
}

VyrTaskT<std::string> MultiUrlFileDownloader::DownloadFileAsync(UrlList urls, std::string link,
                                                                std::string tempFilePath,
                                                                ProgressCallback OnDownloadProgress,
                                                                bool breakResume)
{
    return TryAll(std::move(urls), std::move(link), std::move(tempFilePath), std::move(OnDownloadProgress),
                  breakResume, false);
}

VyrTaskT<std::string> MultiUrlFileDownloader::DownloadFileApendRandAsync(std::string link,
                                                                         std::string tempFilePath,
                                                                         ProgressCallback OnDownloadProgress,
                                                                         bool breakResume)
{
    return TryAll(Current(), std::move(link), std::move(tempFilePath), std::move(OnDownloadProgress),
                  breakResume, true);
}

VyrTaskT<std::string> MultiUrlFileDownloader::DownloadFileApendRandAsync(UrlList urls, std::string link,
                                                                         std::string tempFilePath,
                                                                         ProgressCallback OnDownloadProgress,
                                                                         bool breakResume)
{
    return TryAll(std::move(urls), std::move(link), std::move(tempFilePath), std::move(OnDownloadProgress),
                  breakResume, true);
}

}  // namespace Vyr
