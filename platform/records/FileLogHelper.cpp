#include "platform/records/FileLogHelper.h"

#include <memory>
#include <utility>

#include "core/errors/Exception.h"
#include "core/logging/Logger.h"
#include "core/serialization/JsonHelper.h"
#include "host/engine/Console.h"
#include "platform/logs/FileLog.h"
#include "platform/records/LogDesInfo.h"

namespace Vyr
{
namespace
{

constexpr std::string_view StartMarkKind = "PlayerEnterGameMark";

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
    try
    {
        Write(JsonHelper::ToJson(obj));
    }
    catch (...)
    {
        ReportFailure("start-mark write failed: ");
    }
}

std::string FileLogHelper::GetMsgObj(LogDesInfo& desInfo, std::string str, std::string fileName)
{
    desInfo.FillCommonFields(std::move(str), std::move(fileName));
    return JsonHelper::ToJson(desInfo);
}

void FileLogHelper::WritePlayerEnterGameMark(std::int32_t step, std::int32_t step2, std::string msg,
                                             std::string pamas)
{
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

}  // namespace Vyr
