/*
 * Writes log records as lines of a current file, compresses finished files into an upload folder
 * and posts them to a web address. WriteStr opens a file when it has none; the rotation thread
 * runs TryMoveCurLog, which closes that file, so the next record starts another. A coroutine loop
 * on the timer runs UpLoad, which deletes what the server accepts. The mutex guards the writer,
 * the folders, the address and the closed flag. Call Init with an address before StartUpLoad:
 * without one, neither rotation nor upload does anything.
 */
#include "platform/logs/FileLog.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/compression/ZipHelper.h"
#include "core/io/FileStream.h"
#include "core/io/ReplacingFile.h"
#include "core/logging/Log.h"
#include "core/serialization/JsonHelper.h"
#include "core/text/Format.h"
#include "host/engine/Console.h"
#include "host/engine/HeadlessEngine.h"
#include "loader/web/UpFileResult.h"
#include "loader/web/WebRequestHelper.h"
#include "platform/logs/DateTimeFormat.h"
#include "platform/records/LogDesInfo.h"
#include "runtime/threading/MainThreadSynchronizationContext.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"

namespace fs = std::filesystem;

namespace Vyr
{
namespace
{

constexpr std::size_t RecordTextLimit = 1000;
constexpr std::size_t RecordTextCut = 998;
constexpr std::string_view ErrorCodeKind = "ErrorCode";
constexpr std::chrono::milliseconds FirstRotationDelay{1000};
// Compared with the `code` field of the answer's JSON body; whether the request itself succeeded
// is checked before that.
constexpr int AcceptedCode = 200;

// One UTF-8 sequence: its length in bytes and in UTF-16 units. A byte that starts no valid
// sequence is one of each: it reads as one replacement character.
struct Sequence
{
    std::size_t Bytes = 1;
    std::size_t Units = 1;
    bool Valid = false;
};

// `at` must lie inside the text. Each failure returns the default of one byte and one unit, so a
// caller's loop advances by at least one byte and ends.
Sequence SequenceAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
    {
        return {1, 1, true};
    }
    std::size_t length = 0;
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
    }
    else if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
    }
    // Length 0 means a stray continuation byte or a lead that no valid sequence uses. A sequence
    // cut off by the end of the text fails here too, before its missing bytes are read.
    if (length == 0 || at + length > text.size())
    {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        // Continuation bytes have the bit form 10xxxxxx.
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0U) != 0x80U)
        {
            return {};
        }
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no characters.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // The second byte is enough to decide: ED A0 80 would be the surrogate U+D800, and F4 90 80 80
    // would be U+110000.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    {
        return {};
    }
    // A four-byte character lies above U+FFFF and takes a surrogate pair in UTF-16, hence two
    // units.
    return {length, length == 4 ? 2U : 1U, true};
}

// A record keeps at most 1000 characters (UTF-16 units, as the log service counts them); a longer
// text keeps its first 998, and a character that would straddle the cut goes whole. Bytes that
// are no UTF-8 become replacement characters, which JSON can carry.
std::string RecordText(std::string_view text)
{
    std::size_t units = 0;
    std::size_t cut = text.size();
    bool valid = true;
    for (std::size_t at = 0; at < text.size();)
    {
        const Sequence sequence = SequenceAt(text, at);
        // Notes the first character that would end past unit 998; `cut == text.size()` means none
        // is noted yet. After 997 units, a two-unit character would reach 999, so the cut falls
        // before it and 997 units remain.
        if (units + sequence.Units > RecordTextCut && cut == text.size())
        {
            cut = at;
        }
        units += sequence.Units;
        valid = valid && sequence.Valid;
        at += sequence.Bytes;
    }
    // The total decides whether the noted cut is used: a text of 1000 units stays whole, one of
    // 1001 is cut.
    const std::string_view kept = units > RecordTextLimit ? text.substr(0, cut) : text;
    if (valid)
    {
        return std::string(kept);
    }
    // Each bad byte was counted as one unit and its replacement is one unit, so the repair keeps
    // the text within the limit, although one byte grows to three.
    std::string repaired;
    repaired.reserve(kept.size());
    for (std::size_t at = 0; at < kept.size();)
    {
        const Sequence sequence = SequenceAt(kept, at);
        repaired += sequence.Valid ? kept.substr(at, sequence.Bytes) : std::string_view("\xEF\xBF\xBD");
        at += sequence.Bytes;
    }
    return repaired;
}

// Call only inside a catch block: it reads the exception being handled.
std::string CurrentFailure(std::string_view what)
{
    return std::string(what) + ExceptionToString(std::current_exception());
}

std::vector<std::uint8_t> ReadAllBytes(const fs::path& path)
{
    FileStream in(path.string(), FileMode::Open, FileAccess::Read);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Length()));
    std::size_t done = 0;
    while (done < bytes.size())
    {
        // A read may return fewer bytes than asked for, so it is repeated until the buffer is full
        // or the file ends.
        const int n = in.Read(bytes, static_cast<int>(done), static_cast<int>(bytes.size() - done));
        if (n == 0)
        {
            bytes.resize(done);  // it shrank meanwhile
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

// The regular files of a folder, in listing order.
std::vector<fs::path> FilesOf(const std::string& dir)
{
    // The list is complete before the caller touches a file, so removing files while going through
    // it does not disturb the directory iteration.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
    {
        if (entry.is_regular_file())
        {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Marks a file as being posted for as long as its pass holds it.
class PostingClaim
{
public:
    PostingClaim(std::set<std::string>& posting, std::string file) : posting(posting), file(std::move(file))
    {
    }
    PostingClaim(const PostingClaim&) = delete;
    PostingClaim& operator=(const PostingClaim&) = delete;
    PostingClaim(PostingClaim&&) = delete;
    PostingClaim& operator=(PostingClaim&&) = delete;
    // The name was inserted by the code that makes the claim; this removes it on every way out of
    // the scope, including an early return or an exception.
    ~PostingClaim() { posting.erase(file); }

private:
    std::set<std::string>& posting;
    std::string file;
};

// Sleeps on the rotation thread; true when the upload was stopped meanwhile.
bool SleepUnlessStopped(const std::stop_token& stop, std::chrono::milliseconds duration)
{
    // The mutex is local and nobody notifies: only the timeout or a stop request ends the wait.
    // The predicate stays false, so the stop token gives the answer.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    return wake.wait_for(lock, stop, duration, [] { return false; }) || stop.stop_requested();
}

}  // namespace

// Construct it on the main thread: the id taken here decides later which thread may build records.
// `self` holds a pointer to this log, and weak references to it tell posted work whether the log
// still exists.
FileLog::FileLog() : mainThread(std::this_thread::get_id()), self(std::make_shared<FileLog*>(this))
{
    if (const auto* context = MainThreadSynchronizationContext::Instance())
    {
        mainContext = context->Context();
    }
    // Closed when the application quits, whoever still holds the log. The handler outlives a log
    // that goes first and then does nothing.
    if (Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current())
    {
        engine->Quitting().Add(
            [log = std::weak_ptr<FileLog*>(self)](int /*exitCode*/)
            {
                if (const auto alive = log.lock())
                {
                    (*alive)->Destroy();
                }
            });
    }
}

FileLog::~FileLog()
{
    // Joins the rotation thread while the members it uses still exist. After an earlier Destroy,
    // this finds nothing left to stop.
    Destroy();
}

void FileLog::Init(const std::string& path)
{
    const std::lock_guard lock(mutex);
    curWriteLogFileDir = path + "/FileLogWriteDir";
}

void FileLog::Init(const std::string& path, std::string url)
{
    // Takes and releases the mutex itself, so it runs before the lock below.
    Init(path);
    const std::lock_guard lock(mutex);
    uploadLogFileDir = path + "/FileLogUpLoadDir";
    this->url = std::move(url);
    // Replaces a period that was set earlier, so SetInterval has to come after this call to have
    // an effect.
    interval.store(1000, std::memory_order_relaxed);
}

void FileLog::Destroy()
{
    {
        const std::lock_guard lock(mutex);
        streamWriter.reset();
        curWriteLogFileName.clear();
        // From here on WriteStr drops records instead of opening a new file.
        closed = true;
    }
    // Runs after the lock is released: it waits for the rotation thread, which may itself be
    // waiting for the mutex.
    StopUpLoad();
}

void FileLog::SetInterval(std::int32_t inter)
{
    if (inter < 1)
    {
        throw ArgumentOutOfRangeException("The log upload period must be at least 1 ms, not " +
                                          std::to_string(inter) + ".");
    }
    interval.store(inter, std::memory_order_relaxed);
}

void FileLog::StartUpLoad()
{
    try
    {
        // Ends an earlier loop and thread first, so that a repeated start does not leave two of
        // them running.
        StopUpLoad();
        Update().Coroutine();
        rotationThread = std::jthread([this](const std::stop_token& stop) { NetThreadUpdate(stop); });
    }
    catch (...)
    {
        Engine::Console::LogError(CurrentFailure("log upload failed to start: "));
    }
}

void FileLog::StopUpLoad()
{
    // The member is emptied before the cancel, so a second call, even one made during it, finds no
    // token to cancel again.
    if (const auto token = std::exchange(cancellationToken, nullptr))
    {
        token->Cancel();
    }
    if (rotationThread.joinable())
    {
        // The thread sleeps on the stop request, so it ends at once unless it is rotating.
        rotationThread.request_stop();
        rotationThread.join();
    }
}

void FileLog::NetThreadUpdate(const std::stop_token& stop)
{
    // The first rotation comes one second after the start, whatever period is set; a stop during
    // that second skips it.
    if (SleepUnlessStopped(stop, FirstRotationDelay))
    {
        return;
    }
    do
    {
        // Failures are caught inside, so one bad rotation does not end the loop.
        TryMoveCurLog();
    } while (!SleepUnlessStopped(stop, std::chrono::milliseconds(Interval())));
}

void FileLog::TryMoveCurLog()
{
    try
    {
        std::string writeDir;
        std::string uploadDir;
        {
            // Copies what it needs and lets go, so the folder checks below do not hold up logging.
            const std::lock_guard lock(mutex);
            if (url.empty())
            {
                return;
            }
            writeDir = curWriteLogFileDir;
            uploadDir = uploadLogFileDir;
        }
        if (!fs::is_directory(writeDir))
        {
            return;
        }
        fs::create_directories(uploadDir);
        std::vector<fs::path> finished;
        {
            const std::lock_guard lock(mutex);
            // Closing the writer and listing the folder share one lock. Otherwise a record could
            // open a new file in between, and the list would hold a file that is still being
            // written.
            streamWriter.reset();
            curWriteLogFileName.clear();
            finished = FilesOf(writeDir);
        }
        // Compressing and moving run outside the lock: logging goes on into a new file meanwhile.
        for (const auto& file : finished)
        {
            const fs::path destination = fs::path(uploadDir) / file.filename();
            if (fs::exists(destination))
            {
                continue;  // its earlier copy waits for upload; this one waits for the next rotation
            }
            // The copy keeps the source's file name, although its content is now compressed.
            const std::vector<std::uint8_t> compressed = ZipHelper::Compress(ReadAllBytes(file));
            ReplacingFile copy(destination.string());
            copy.Stream().Write(compressed);
            copy.Commit(ReplacingFile::Durability::Synced);
            // Comes after the commit on purpose: if compressing or writing fails, the source is
            // still in the write folder and the next rotation tries it again.
            fs::remove(file);
        }
    }
    catch (...)
    {
        // One failure ends this rotation; the files not yet reached stay where they are for the
        // next.
        ReportRotationFailure(std::current_exception());
    }
}

void FileLog::ReportRotationFailure(const std::exception_ptr& failure)
{
    // Log::Error is called on the main thread only. Another thread posts the failure there, or
    // writes to the console when there is no context to post to.
    if (std::this_thread::get_id() == mainThread)
    {
        Log::Error(failure);
        return;
    }
    if (!mainContext)
    {
        Engine::Console::LogError("log rotation failed: " + ExceptionToString(failure));
        return;
    }
    // Captures the exception pointer by value, which keeps the exception alive, and nothing of
    // this log, which may be gone when the call runs.
    mainContext->Post([failure] { Log::Error(failure); });
}

VyrTask FileLog::Update()
{
    // Each start gets a token of its own, and the loop holds a share of it. A cancelled loop
    // therefore keeps seeing its own cancelled token, not that of a later start.
    cancellationToken = std::make_shared<VyrCancellationToken>();
    return RunUploadLoop(this, cancellationToken);
}

VyrTask FileLog::RunUploadLoop(FileLog* log, std::shared_ptr<VyrCancellationToken> token)
{
    // Once the token is cancelled the log may be gone: only the token is read then.
    for (;;)
    {
        TimerComponent* timers = TimerComponent::Instance();
        if (timers == nullptr)
        {
            throw InvalidOperationException("The log upload loop needs the TimerComponent.");
        }
        // Waiting first puts the first pass one period after the start. The period is read again
        // each round, so a change counts from the next wait.
        co_await timers->WaitAsync(log->Interval(), token.get());
        // Checked after each of the two awaits, because the log can be stopped or destroyed during
        // either.
        if (token->IsDispose())
        {
            co_return;
        }
        co_await log->UpLoad();
        if (token->IsDispose())
        {
            co_return;
        }
    }
}

VyrTask FileLog::UpLoad()
{
    // Hands over copies and a shared set instead of the log itself, so a pass suspended in a
    // request can finish after the log is gone.
    return RunUploadPass(Url(), UploadLogFileDir(), postingFiles);
}

VyrTask FileLog::RunUploadPass(std::string url, std::string dir, std::shared_ptr<PostingFiles> posting)
{
    try
    {
        // The order counts: is_empty throws for a missing folder, so is_directory is asked first.
        if (url.empty() || !fs::is_directory(dir) || fs::is_empty(dir))
        {
            co_return;
        }
        for (const auto& file : FilesOf(dir))
        {
            // A temporary is still being written by the rotation; a file gone or being posted was
            // taken by a pass that overlaps this one.
            if (ReplacingFile::IsTemporaryPath(file.string()) || !fs::exists(file) ||
                !posting->insert(file.string()).second)
            {
                continue;
            }
            // The name was inserted by the last test above, so a temporary or missing file is
            // never claimed. The claim is held across the request, during which another pass may
            // start and must skip this file.
            const PostingClaim claim(*posting, file.string());
            std::vector<std::uint8_t> content = ReadAllBytes(file);
            const auto* first = reinterpret_cast<const std::byte*>(content.data());
            const auto request = co_await Client::WebRequestHelper::PostFile(
                url, std::vector<std::byte>(first, first + content.size()), "file", file.filename().string());
            if (!Client::WebRequestHelper::IsSuccess(*request))
            {
                Engine::Console::LogError(request->Error());
                co_return;  // the others wait for the next pass
            }
            std::int32_t code = 0;
            try
            {
                code = JsonHelper::FromJson<UpFileResult>(request->Text()).code;
            }
            catch (...)
            {
                // One unreadable answer costs this file a pass, not the rest of the run.
                Log::Error(std::current_exception());
                continue;
            }
            // With any other code the file stays in the folder and is posted again by a later
            // pass.
            if (code == AcceptedCode)
            {
                // This also frees the name: the rotation skips a source while a file of that name
                // waits here.
                fs::remove(file);
            }
        }
    }
    catch (...)
    {
        Log::Error(std::current_exception());
        throw;
    }
}

// This getter and the three after it return copies made under the lock, since another thread may
// change the strings as soon as it is released.
std::string FileLog::CurWriteLogFileDir() const
{
    const std::lock_guard lock(mutex);
    return curWriteLogFileDir;
}

std::string FileLog::CurWriteLogFileName() const
{
    const std::lock_guard lock(mutex);
    return curWriteLogFileName;
}

std::string FileLog::UploadLogFileDir() const
{
    const std::lock_guard lock(mutex);
    return uploadLogFileDir;
}

std::string FileLog::Url() const
{
    const std::lock_guard lock(mutex);
    return url;
}

// The caller holds the mutex. For one stamp the names run 5000.txt, 5000_1.txt, 5000_2.txt, and
// names already found in either folder are passed over, such as those from an earlier run.
std::string FileLog::NextFileName(std::int64_t stamp)
{
    // Two files opened in one frame get two names: the first one may still be on its way to the
    // upload folder when the second opens.
    if (stamp != lastNameStamp)
    {
        lastNameStamp = stamp;
        sameStampFiles = 0;
    }
    for (;;)
    {
        std::string name =
            sameStampFiles == 0 ? Format("{0}.txt", stamp) : Format("{0}_{1}.txt", stamp, sameStampFiles);
        ++sameStampFiles;
        // With an error code, exists returns false instead of throwing, so a folder that cannot be
        // examined counts as not holding the name.
        std::error_code ignored;
        if (!fs::exists(fs::path(curWriteLogFileDir) / name, ignored) &&
            (uploadLogFileDir.empty() || !fs::exists(fs::path(uploadLogFileDir) / name, ignored)))
        {
            return name;
        }
    }
}

void FileLog::OpenCurrentFile()
{
    // The frame time belongs to the main thread; elsewhere the clock stands in for it.
    const std::int64_t stamp = std::this_thread::get_id() == mainThread && TimeInfo::Instance() != nullptr
                                   ? TimeHelper::ClientFrameTime()
                                   : std::chrono::duration_cast<std::chrono::milliseconds>(
                                         Clock::Current().UtcNow().time_since_epoch())
                                         .count();
    // The mutex is already held by WriteStr, so the folder members are read directly here and not
    // through the locking getters.
    std::string name = NextFileName(stamp);
    fs::create_directories(curWriteLogFileDir);
    streamWriter =
        std::make_unique<FileStream>(curWriteLogFileDir + "/" + name, FileMode::Create, FileAccess::Write);
    curWriteLogFileName = std::move(name);
}

void FileLog::WriteStr(std::string_view msg)
{
    try
    {
        const std::lock_guard lock(mutex);
        if (closed)
        {
            return;
        }
        // The inner handler resets the writer while the lock is still held; the outer one reports
        // after it is released.
        try
        {
            if (!streamWriter)
            {
                OpenCurrentFile();
            }
            // The text and its line break go out in one write under the lock, so records from
            // different threads do not mix within a line.
            std::string line(msg);
            line += '\n';
            streamWriter->Write(std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
        }
        catch (...)
        {
            // A file that failed once is given up: the next record opens a new one.
            streamWriter.reset();
            curWriteLogFileName.clear();
            throw;
        }
    }
    catch (...)
    {
        // Goes to the console only: reporting through Error would lead back into this method.
        // Callers never see the failure as an exception.
        Engine::Console::LogError(CurrentFailure("log file write failed: "));
    }
}

void FileLog::WriteObj(const Object& obj)
{
    WriteStr(JsonHelper::ToJson(obj));
}

void FileLog::WriteError(std::string_view msg)
{
    WriteStr(GetMsgObj(msg, std::string(ErrorCodeKind)));
}

std::string FileLog::GetMsgObj(std::string_view str, std::string fileName) const
{
    NetErrorLog record;
    // The text is cut and repaired before it enters the record, so the limit applies to the
    // message, not to the finished JSON.
    record.FillCommonFields(RecordText(str), std::move(fileName));
    record.HotCodeVer = HotCodeVer();
    return JsonHelper::ToJson(record);
}

std::string FileLog::ToStringZone(std::int64_t timeStamp, int zone, std::string_view format)
{
    // `zone` is in whole hours. The shift is put into the time itself: with no TimeInfo, stamp 0
    // in zone 8 reads 08:00 on 1 January 1970. The specifiers K and z still write a zero offset.
    const std::int64_t shifted = timeStamp + static_cast<std::int64_t>(zone) * TimeHelper::Hour;
    const TimeInfo* info = TimeInfo::Instance();
    const DateTime reading =
        info != nullptr ? info->ToDateTime(shifted) : DateTime{std::chrono::milliseconds{shifted}};
    return FormatDateTime(reading, format);
}

void FileLog::ErrorEntry(std::string text)
{
    // Without a main context there is nowhere to post, so the record is built on the calling
    // thread.
    if (std::this_thread::get_id() == mainThread || !mainContext)
    {
        // WriteStr handles its own failures; this catches those of building the record and its
        // JSON.
        try
        {
            WriteError(text);
        }
        catch (...)
        {
            Engine::Console::LogError(CurrentFailure("log record failed: "));
        }
        return;
    }
    // The record reads the frame time and the package, which belong to the main thread.
    mainContext->Post(
        [log = std::weak_ptr<FileLog*>(self), text = std::move(text)]
        {
            if (const auto alive = log.lock())
            {
                (*alive)->ErrorEntry(text);
            }
        });
}

void FileLog::Trace(std::string_view message)
{
    Engine::Console::Log(message);
    // The view may point into a buffer that is gone when a posted record is written, so the text
    // is copied here.
    ErrorEntry(std::string(message));
}

// Warning, Info and Debug end at the console; of the level methods, only Trace, Error and Fatal
// also write a record to the file.
void FileLog::Warning(std::string_view message)
{
    Engine::Console::LogWarning(message);
}

void FileLog::Info(std::string_view message)
{
    Engine::Console::Log(message);
}

void FileLog::Debug(std::string_view message)
{
    Engine::Console::Log(message);
}

void FileLog::Error(std::string_view message)
{
    Engine::Console::LogError(message);
    ErrorEntry(std::string(message));
}

void FileLog::Fatal(std::string_view message)
{
    Engine::Console::LogError(message);
    ErrorEntry(std::string(message));
}

void FileLog::Trace(std::string_view message, FormatArgs args)
{
    Error(FormatList(message, args));
}

void FileLog::Warning(std::string_view message, FormatArgs args)
{
    Engine::Console::LogWarning(FormatList(message, args));
}

void FileLog::Info(std::string_view message, FormatArgs args)
{
    Engine::Console::Log(FormatList(message, args));
}

void FileLog::Debug(std::string_view message, FormatArgs args)
{
    Engine::Console::Log(FormatList(message, args));
}

void FileLog::Error(std::string_view message, FormatArgs args)
{
    // The arguments are filled in first and the finished text goes to the overload without
    // arguments, so braces inside an argument are not read as placeholders.
    Error(FormatList(message, args));
}

void FileLog::Error(const Exception& e)
{
    Error(e.ToString());
}

void FileLog::Fatal(const Exception& e)
{
    // Error and Fatal treat a text alike, an error line on the console and a record in the file,
    // so nothing is lost by this route.
    Error(e.ToString());
}

void FileLog::Error(const std::exception_ptr& e)
{
    Error(ExceptionToString(e));
}

void FileLog::Fatal(const std::exception_ptr& e)
{
    Error(ExceptionToString(e));
}

}  // namespace Vyr
