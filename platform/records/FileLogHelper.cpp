/*
 * Counts application starts and turns each start-mark into two independent outputs: a JSON step
 * report posted over HTTP, and a JSON record line for the log file. Records pass through
 * `GetMsgObj` to `Write`, which looks up the logger's current sink on each call, so nothing here
 * holds on to the file log. `PrevTime` and `FirstTime` are shared static state without a lock.
 * `WriteFirstStart` sets `FirstTime`, which later step reports copy, so it has to run before marks
 * whose reports should carry that time.
 */
#include "platform/records/FileLogHelper.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/logging/Logger.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/Console.h"
#include "host/engine/HeadlessEngine.h"
#include "loader/config/PlayerPrefsHelper.h"
#include "platform/logs/FileLog.h"
#include "platform/records/GMLogDesInfo.h"
#include "platform/records/HttpGmHelper.h"
#include "platform/records/LogDesInfo.h"
#include "platform/records/PackageFacts.h"
#include "runtime/time/TimeHelper.h"

namespace Vyr
{
namespace
{

constexpr std::string_view StartMarkKind = "PlayerEnterGameMark";
constexpr std::string_view AppStartCountKey = "AppStartCount";
constexpr std::string_view FirstStartTimeKey = "FirstStartTime";

// The engine's real time since application start, in seconds; 0 without an engine.
float RealtimeSinceStartup()
{
    const Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current();
    if (engine == nullptr)
    {
        return 0;
    }
    return std::chrono::duration<float>(engine->RealtimeSinceStartup()).count();
}

// Call it only inside a catch block: it takes its text from `std::current_exception()`, which is
// null elsewhere. It writes to the engine console and not through the logger, whose sink may be
// what has just failed.
void ReportFailure(std::string_view what)
{
    Engine::Console::LogError(std::string(what) + ExceptionToString(std::current_exception()));
}

}  // namespace

void FileLogHelper::Write(std::string_view msg)
{
    try
    {
        if (msg.empty())
        {
            Engine::Console::LogError("write msg can not null");
            return;
        }
        const Logger* logger = Logger::Instance();
        if (logger == nullptr)
        {
            return;
        }
        // Before the file log is open start-mark records go nowhere.
        if (const auto fileLog = std::dynamic_pointer_cast<FileLog>(logger->GetILog()))
        {
            fileLog->WriteStr(msg);
        }
    }
    catch (...)
    {
        ReportFailure("start-mark write failed: ");
    }
}

void FileLogHelper::WriteObj(const Object& obj)
{
    // `Write` catches its own failures, so this handler is there for an exception thrown while the
    // JSON text is being built.
    try
    {
        Write(JsonHelper::ToJson(obj));
    }
    catch (...)
    {
        ReportFailure("start-mark write failed: ");
    }
}

// Changes the caller's `desInfo`: the common fields are filled before serialization, so they
// appear in the text beside the fields the caller set. Exceptions are not caught here and reach
// the handlers of the calling methods.
std::string FileLogHelper::GetMsgObj(LogDesInfo& desInfo, std::string str, std::string fileName)
{
    desInfo.FillCommonFields(std::move(str), std::move(fileName));
    return JsonHelper::ToJson(desInfo);
}

std::string FileLogHelper::GetGMMsgObj(std::int32_t step, std::string pamas, std::string msg,
                                       std::int32_t duration)
{
    try
    {
        GMLogDesInfo report;
        report.stepId = step;
        report.stepParams = std::move(pamas);
        report.operTime = TimeHelper::ClientFrameTime();
        report.firstReportTime = FirstTime;
        const PackageFacts package = PackageFacts::Current();
        // Without a registered package these four fields stay unset and the report is still built.
        // `serverId` and `playerId` are not filled on any path here.
        if (package.Registered && package.Info)
        {
            report.channeGroupId = std::to_string(package.Info->ChanelGroupId);
            report.tenantId = package.Info->TenantId;
            report.identifier = package.Device;
            report.oaid = package.Oaid;
        }
        report.stepDescription = std::move(msg);
        report.stepDuration = duration;
        return JsonHelper::ToJson(report);
    }
    catch (...)
    {
        Log::Warning(ExceptionToString(std::current_exception()));
        return {};
    }
}

void FileLogHelper::WritePlayerEnterGameMark(std::int32_t step, std::int32_t step2, std::string msg,
                                             std::string pamas)
{
    // The post and the file record have separate try blocks, so an exception while posting still
    // leaves the mark in the log file.
    try
    {
        const PackageFacts package = PackageFacts::Current();
        // `value_or("")` treats an unset address like an empty one, so the dereference further
        // down is reached only with a real text.
        if (package.Registered && package.Info && !package.Info->GMLogUrl.value_or("").empty())
        {
            const float now = RealtimeSinceStartup();
            if (PrevTime == 0)
            {
                PrevTime = now;  // the first mark reports 0
            }
            // Marks posted at 2.5 s and 4.0 s report 0 and 1500 ms. `PrevTime` moves only inside
            // this branch, so a mark that is not posted adds its time to the next posted one.
            const auto duration = static_cast<std::int32_t>((now - PrevTime) * 1000);
            PrevTime = now;
            HttpGmHelper::SubmitLog(*package.Info->GMLogUrl,
                                    GetGMMsgObj(step, std::move(pamas), msg, duration))
                .Coroutine();
        }
    }
    catch (...)
    {
        ReportFailure("start-mark post failed: ");
    }
    try
    {
        EnterGameLog record;
        record.Step = step;
        record.Step2 = step2;
        Write(GetMsgObj(record, std::move(msg), std::string(StartMarkKind)));
    }
    catch (...)
    {
        ReportFailure("start-mark failed: ");
    }
}

void FileLogHelper::WritePlayerEnterGameMark(std::int32_t step, std::int32_t step2, std::string msg)
{
    WritePlayerEnterGameMark(step, step2, std::move(msg), std::string{});
}

void FileLogHelper::WriteFirstStart()
{
    try
    {
        std::int32_t count = 1;
        if (PlayerPrefsHelper::HasKey(AppStartCountKey))
        {
            const std::int32_t before = PlayerPrefsHelper::GetInt(AppStartCountKey);
            // A stored 4 becomes 5, while the largest 32-bit value stays as it is, since adding
            // one to it would be signed overflow.
            count = before < std::numeric_limits<std::int32_t>::max() ? before + 1 : before;
        }
        PlayerPrefsHelper::SetInt(AppStartCountKey, count);

        if (PlayerPrefsHelper::HasKey(FirstStartTimeKey))
        {
            const std::string text = PlayerPrefsHelper::GetString(FirstStartTimeKey);
            std::int64_t stored = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stored);
            // Both tests are needed: `from_chars` accepts the leading digits of "123abc" and
            // reports no error, and only the end position shows that text was left over. An empty
            // text fails the first test.
            if (error == std::errc{} && end == text.data() + text.size())
            {
                FirstTime = stored;
            }
        }
        else
        {
            const std::int64_t now = TimeHelper::ClientFrameTime();
            PlayerPrefsHelper::SetString(FirstStartTimeKey, std::to_string(now));
            FirstTime = now;
        }

        AppStartLog record;
        record.AppStartCount = count;
        Write(GetMsgObj(record, "app启动次数", std::string(AppStartCountKey)));
        // Comes after `FirstTime` has been settled, because the mark's step report copies it.
        if (count == 1)
        {
            WritePlayerEnterGameMark(1, 0, "新设备");
        }
    }
    catch (...)
    {
        ReportFailure("start count failed: ");
    }
}

}  // namespace Vyr
