#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/IDisposable.h"
#include "host/engine/WebRequest.h"
#include "loader/web/DownloadResumeRecord.h"
#include "tasks/VyrTask.h"

namespace Vyr::Client
{

/// Downloads one file by GET straight into a file on disk, polled once per frame. With
/// `BreakResume` it continues a partial file with a range request, but only one whose record
/// (DownloadResumeRecord, kept beside it) names the server's validator of the file: the request
/// carries it in "If-Range", and an answer for another version of the file starts over from 0.
/// It gives up when no byte has arrived for `TimeOUt` ms of frame time, and reports progress,
/// speed and errors. Create, set the callbacks, run `DownloadFileAsync` once, read `Error`,
/// dispose.
class FileDownloader : public IDisposable
{
public:
    FileDownloader() = default;

    /// The running GET; null before the start and after `Dispose`.
    std::unique_ptr<Engine::WebRequest> Request;
    /// Milliseconds without new bytes after which the download is abandoned.
    std::int32_t TimeOUt = 15000;
    /// Empty unless the download ended badly: the request's error text or "request error:TimeOut".
    std::string Error;
    /// Continue an existing partial file (true) or discard it (false).
    bool BreakResume = false;
    /// Each frame while the request runs, with the total byte count (partial file included).
    std::function<void(std::int64_t)> OnDownloadProgress;
    /// With the request's address and `Error` when the download ends badly.
    std::function<void(const std::string&, const std::string&)> OnDownloadError;
    /// Bytes received between the last two one-second measurements: the current speed.
    std::uint64_t AddBytes = 0;

    /// Received bytes plus the partial file's length; 0 without a request.
    [[nodiscard]] std::uint64_t ByteDownloaded() const;
    /// Received bytes alone; 0 without a request.
    [[nodiscard]] std::uint64_t ByteDownloadedNetword() const;

    /// Completes when the download has ended, well or badly; a network error does not fault it
    /// (read `Error`), a failing file operation does. The file keeps the name `tempFilePath`.
    VyrTask DownloadFileAsync(std::string url, std::string tempFilePath, bool breakResume);

    /// One polling step: 1 running, 0 finished well, -1 ended with the request's error, -2
    /// abandoned for the idle time-out.
    int Update();

    void Dispose() override;

private:
    /// The record of the partial file when it can be continued: a non-empty file no longer than
    /// the length its record gives.
    [[nodiscard]] std::optional<DownloadResumeRecord> ResumableRecord() const;

    std::uint64_t _fileOriginLength = 0;
    std::uint64_t _latestDownloadBytes = 0;
    std::int64_t _latestDownloadRealtime = 0;
    std::string _tempFilePath;
    std::int64_t _latemsDownloadRealtime = 0;
    std::uint64_t _latemsDownloadBytes = 0;
};

}  // namespace Vyr::Client
