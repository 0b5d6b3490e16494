#include "loader/web/FileDownloader.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/logging/Log.h"
#include "core/text/Format.h"
#include "loader/web/ResumingDownloadHandler.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/timers/TimerComponent.h"

namespace Vyr::Client
{

std::uint64_t FileDownloader::ByteDownloaded() const
{
    return Request ? Request->DownloadedBytes() + _fileOriginLength : 0;
}

std::uint64_t FileDownloader::ByteDownloadedNetword() const
{
    return Request ? Request->DownloadedBytes() : 0;
}

VyrTask FileDownloader::DownloadFileAsync(std::string url, std::string tempFilePath, bool breakResume)
{
    BreakResume = breakResume;
    _tempFilePath = std::move(tempFilePath);
    _latestDownloadRealtime = TimeHelper::ClientFrameTime();
    _latemsDownloadRealtime = _latestDownloadRealtime;
    _fileOriginLength = 0;
    Request = std::make_unique<Engine::WebRequest>(std::move(url), "GET");
    if (BreakResume)
    {
        const std::optional<DownloadResumeRecord> record = ResumableRecord();
        if (record)
        {
            _fileOriginLength = std::filesystem::file_size(_tempFilePath);
            Request->SetRequestHeader("Range", Format("bytes={0}-", _fileOriginLength));
            Request->SetRequestHeader("If-Range", record->Validator);
        }
        Request->SetDownloadHandler(std::make_unique<ResumingDownloadHandler>(_tempFilePath, record));
    }
    else
    {
        if (!_tempFilePath.empty() && std::filesystem::exists(_tempFilePath))
        {
            std::filesystem::remove(_tempFilePath);
        }
        auto handler = std::make_unique<Engine::DownloadHandlerFile>(_tempFilePath, true);
        handler->SetRemoveFileOnAbort(true);
        Request->SetDownloadHandler(std::move(handler));
    }
    Request->SendWebRequest();

    while (Update() >= 1)
    {
        co_await TimerComponent::Instance()->WaitFrameAsync();
    }
}

int FileDownloader::Update()
{
    if (!Request)
    {
        // Disposed while it ran: the request and its file writer are gone, the file is not whole.
        Error = "Request aborted";
        return -1;
    }
    if (Request->IsDone())
    {
        if (Request->Error().empty())
        {
            if (BreakResume)
            {
                DownloadResumeRecord::Remove(_tempFilePath);  // the file is whole, no longer partial
            }
            // A server that ignored the range sent the whole file, which replaced the partial one.
            const auto* file =
                dynamic_cast<const Engine::DownloadHandlerFile*>(Request->GetDownloadHandler());
            if (file != nullptr && file->RestartedFromZero())
            {
                _fileOriginLength = 0;
            }
            return 0;
        }
        if (!BreakResume && !_tempFilePath.empty() && std::filesystem::exists(_tempFilePath))
        {
            std::filesystem::remove(_tempFilePath);
        }
        Error = Request->Error();
        if (OnDownloadError)
        {
            OnDownloadError(Request->Url(), Error);
        }
        return -1;
    }

    const std::int64_t now = TimeHelper::ClientFrameTime();
    if (now - _latemsDownloadRealtime >= 1000)
    {
        AddBytes = ByteDownloadedNetword() - _latemsDownloadBytes;
        _latemsDownloadBytes = ByteDownloadedNetword();
        _latemsDownloadRealtime = now;
    }
    if (_latestDownloadBytes != ByteDownloaded())
    {
        _latestDownloadBytes = ByteDownloaded();
        _latestDownloadRealtime = now;
    }
    const std::int64_t idle = now - _latestDownloadRealtime;
    if (idle > TimeOUt)
    {
        Log::Warning("Web file request timeout {0}", idle);
        Error = "request error:TimeOut";
        Request->Abort();
        if (OnDownloadError)
        {
            OnDownloadError(Request->Url(), Error);
        }
        return -2;
    }
    if (OnDownloadProgress)
    {
        OnDownloadProgress(static_cast<std::int64_t>(ByteDownloaded()));
    }
    return 1;
}

std::optional<DownloadResumeRecord> FileDownloader::ResumableRecord() const
{
    if (_tempFilePath.empty())
    {
        return std::nullopt;
    }
    std::error_code error;
    const std::uint64_t length = std::filesystem::file_size(_tempFilePath, error);
    auto record = DownloadResumeRecord::Load(_tempFilePath);
    if (error || length == 0 || !record || length > record->TotalLength)
    {
        // No partial file, or none this server's validator can vouch for: the download starts
        // from 0 and rewrites the file once a good answer arrives.
        return std::nullopt;
    }
    return record;
}

void FileDownloader::Dispose()
{
    Request.reset();
    _fileOriginLength = 0;
    Error.clear();
}

}  // namespace Vyr::Client
