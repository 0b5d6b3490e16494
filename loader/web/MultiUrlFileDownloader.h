#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "loader/web/MultiUrlHttpClient.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// Files downloaded to disk, with resume, from the first base address that delivers them. Every
/// link is appended to each base address; all attempts write the same file, so with
/// `breakResume` a later mirror continues what an earlier one left.
class MultiUrlFileDownloader
{
public:
    MultiUrlFileDownloader() = delete;

    using ProgressCallback = std::function<void(std::int64_t)>;

    /// The base addresses; null until set. Main thread.
    [[nodiscard]] static const UrlList& Urls() noexcept;
    static void Init(UrlList urls);
    static void Init(std::vector<std::string> urls) { Init(MakeUrlList(std::move(urls))); }

    /// "" when the file is complete; "link is null" for an empty link; else
    /// "donload error ex:" + the last address's error.
    static VyrTaskT<std::string> DownloadFileAsync(std::string link, std::string tempFilePath,
                                                   ProgressCallback OnDownloadProgress, bool breakResume);
    static VyrTaskT<std::string> DownloadFileAsync(UrlList urls, std::string link, std::string tempFilePath,
                                                   ProgressCallback OnDownloadProgress, bool breakResume);
    /// As `DownloadFileAsync`, each attempt with a random query value; texts name the address
    /// without it.
    static VyrTaskT<std::string> DownloadFileApendRandAsync(std::string link, std::string tempFilePath,
                                                            ProgressCallback OnDownloadProgress,
                                                            bool breakResume);
    static VyrTaskT<std::string> DownloadFileApendRandAsync(UrlList urls, std::string link,
                                                            std::string tempFilePath,
                                                            ProgressCallback OnDownloadProgress,
                                                            bool breakResume);
};

}  // namespace Vyr
