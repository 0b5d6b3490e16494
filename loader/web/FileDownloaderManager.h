#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

struct FileDownloadInfo
{
    std::string Url;
    std::string SavePath;
};

/// How one queued download ended: `Error` is empty when the file is complete.
struct FileDownloadOutcome
{
    FileDownloadInfo Info;
    std::string Error;
};

using FileDownloadQueue = std::shared_ptr<std::deque<FileDownloadInfo>>;

/// Runs a queue of resumable downloads, at most `MaxDownloadCount` at a time, until the queue is
/// empty.
class FileDownloaderManager final : public Singleton<FileDownloaderManager>, public ISingletonUpdate
{
public:
    FileDownloadQueue DownloadUrls = std::make_shared<std::deque<FileDownloadInfo>>();
    std::int32_t MaxDownloadCount = 3;

    /// One download, always resuming; the error text, empty on success (and for an empty address).
    VyrTaskT<std::string> Download(FileDownloadInfo downloadInfo);
    /// Takes the queue as `DownloadUrls` and drains it; the outcomes in the order they ended.
    VyrTaskT<std::vector<FileDownloadOutcome>> Download(FileDownloadQueue downloadInfos);

    void Update() override {}

private:
    VyrTask Drain(FileDownloadQueue queue, std::shared_ptr<std::vector<FileDownloadOutcome>> outcomes);
};

}  // namespace Vyr::Client
