#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "core/Object.h"
#include "core/errors/Exception.h"
#include "core/logging/ILog.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

class FileStream;
class ThreadSynchronizationContext;

/// The logger's sink once the log file is open. Every entry goes to the engine console; trace,
/// error and fatal entries are also written, one JSON log record ("ErrorCode") per line, into the
/// current log file of `CurWriteLogFileDir()`. The start-marks go into the same file.
///
/// A file is named after the frame time at which it was opened ("{ms}.txt", "{ms}_1.txt" for a
/// second one in the same millisecond) and every record reaches the file as it is written. Any
/// thread may log: records logged off the thread that made the log are built and written on the
/// main thread, so that they read the frame time and the package only there. Once destroyed (at
/// the latest when the application quits, or when the last owner lets it go) records are dropped.
///
/// With an upload address, `StartUpLoad` starts two loops. A rotation thread closes the current
/// file every `Interval()` ms (the first time after 1000 ms) and moves each finished file,
/// compressed, into `UploadLogFileDir()`: written under a temporary name and renamed, so a file
/// there is always whole. On the main thread, every `Interval()` ms of frame time, each file of
/// the upload folder is posted to the log service and deleted once the service answers `code`
/// 200. Failures of the rotation thread are logged on the main thread.
class FileLog final : public ILog
{
public:
    /// Made on the main thread.
    FileLog();
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;
    FileLog(FileLog&&) = delete;
    FileLog& operator=(FileLog&&) = delete;
    /// Destroys the log (`Destroy`).
    ~FileLog() override;

    /// The write folder: `path` + "/FileLogWriteDir".
    void Init(const std::string& path);
    /// Also the upload folder (`path` + "/FileLogUpLoadDir") and address; the period is 1000 ms.
    void Init(const std::string& path, std::string url);

    /// Closes the current file and stops the upload; later records are dropped.
    void Destroy();

    /// Stops what runs, then starts the upload loop and the rotation thread. Main thread only.
    void StartUpLoad();
    /// Ends the upload loop (at once when it waits, after the pass in progress otherwise) and the
    /// rotation thread (at once, or after the rotation in progress). Main thread only.
    void StopUpLoad();
    /// The period of rotation and upload, in ms, read afresh for every wait; 1000 at first. A
    /// period below 1 ms is refused with ArgumentOutOfRangeException.
    void SetInterval(std::int32_t inter);

    /// The upload loop: every `Interval()` ms of frame time, one pass, until stopped. Main thread only.
    VyrTask Update();
    /// One upload pass: posts every whole file of the upload folder, in listing order, as the
    /// multipart field "file". A `code` 200 answer deletes the file; another code keeps it for a
    /// later pass; an answer that is no result record is logged and the file kept; a failed
    /// request ends the pass on the console. A file that cannot be read faults the pass (logged).
    VyrTask UpLoad();
    /// One rotation: closes the current file and moves every file of the write folder whose
    /// compressed copy is not in the upload folder yet. Nothing without an address. Any thread.
    void TryMoveCurLog();

    /// Appends one line to the current file, opening a new one when none is open. A failure goes
    /// to the engine console (never to the log itself); the line is lost and the next one tries again.
    void WriteStr(std::string_view msg);
    /// `WriteStr` of the object's JSON text.
    void WriteObj(const Object& obj);
    /// `WriteStr` of an "ErrorCode" record of `msg`.
    void WriteError(std::string_view msg);

    /// The JSON text of a new `NetErrorLog` record of `str` (cut to its first 998 characters when
    /// longer than 1000, never inside a character) of kind `fileName`, with this log's
    /// `HotCodeVer`. Main thread only.
    [[nodiscard]] std::string GetMsgObj(std::string_view str, std::string fileName) const;

    /// The calendar reading, in the configured time zone, of `timeStamp` + `zone` hours, written
    /// with the date-time pattern `format` ("yyyy.MM.dd.HH:mm:ss").
    [[nodiscard]] static std::string ToStringZone(std::int64_t timeStamp, int zone, std::string_view format);

    [[nodiscard]] std::string CurWriteLogFileDir() const;
    /// The current file's name; "" while none is open.
    [[nodiscard]] std::string CurWriteLogFileName() const;
    [[nodiscard]] std::string UploadLogFileDir() const;
    [[nodiscard]] std::string Url() const;
    [[nodiscard]] std::int32_t Interval() const noexcept { return interval.load(std::memory_order_relaxed); }

    /// The hot-update code version copied into this log's own records; 0 unless set.
    [[nodiscard]] std::int32_t HotCodeVer() const noexcept
    {
        return hotCodeVer.load(std::memory_order_relaxed);
    }
    void HotCodeVer(std::int32_t version) noexcept { hotCodeVer.store(version, std::memory_order_relaxed); }

    void Trace(std::string_view message) override;
    void Warning(std::string_view message) override;
    void Info(std::string_view message) override;
    void Debug(std::string_view message) override;
    void Error(std::string_view message) override;
    void Fatal(std::string_view message) override;
    /// An error entry on the console, and a record.
    void Trace(std::string_view message, FormatArgs args) override;
    void Warning(std::string_view message, FormatArgs args) override;
    void Info(std::string_view message, FormatArgs args) override;
    void Debug(std::string_view message, FormatArgs args) override;
    void Error(std::string_view message, FormatArgs args) override;
    /// An error entry of the exception's full text, and a record of it.
    void Error(const Exception& e);
    void Fatal(const Exception& e);
    void Error(const std::exception_ptr& e);
    void Fatal(const std::exception_ptr& e);

private:
    /// The rotation thread's body.
    void NetThreadUpdate(const std::stop_token& stop);
    /// Logs a failure of a rotation where the log's records belong: on the main thread.
    void ReportRotationFailure(const std::exception_ptr& failure);
    static VyrTask RunUploadLoop(FileLog* log, std::shared_ptr<VyrCancellationToken> token);
    /// The files some pass is posting right now, so that passes that overlap (a stop and a restart
    /// while one was posting) never post one file twice. Main thread only.
    using PostingFiles = std::set<std::string>;
    static VyrTask RunUploadPass(std::string url, std::string dir, std::shared_ptr<PostingFiles> posting);

    /// An error entry and its record, wherever the entry was logged.
    void ErrorEntry(std::string text);
    /// Opens the next current file. Under the lock.
    void OpenCurrentFile();
    [[nodiscard]] std::string NextFileName(std::int64_t stamp);

    const std::thread::id mainThread;
    /// Where records logged on other threads go to be written; null without a main-thread context.
    std::shared_ptr<ThreadSynchronizationContext> mainContext;
    /// Lives as long as the log: a record posted to the main thread finds out from it whether the
    /// log is still there.
    std::shared_ptr<FileLog*> self;

    // The lock guards the writer, the names and the folders.
    mutable std::mutex mutex;
    std::string curWriteLogFileDir;
    std::string curWriteLogFileName;
    std::string uploadLogFileDir;
    std::string url;
    std::unique_ptr<FileStream> streamWriter;
    std::int64_t lastNameStamp = 0;
    int sameStampFiles = 0;
    bool closed = false;

    std::atomic<std::int32_t> interval{1000};
    std::atomic<std::int32_t> hotCodeVer{0};

    /// Stops the upload loop; main thread only. Shared with the loop, which may outlive a stop.
    std::shared_ptr<VyrCancellationToken> cancellationToken;
    std::shared_ptr<PostingFiles> postingFiles = std::make_shared<PostingFiles>();
    std::jthread rotationThread;
};

}  // namespace Vyr
