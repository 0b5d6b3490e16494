#include "platform/console/ConsoleLogger.h"

#include <atomic>
#include <string>

#include "host/engine/Console.h"

namespace Vyr
{
namespace
{

std::atomic<ConsoleLogger::ErrorCollector> errorCollector = nullptr;

/// Hands `text` to the collector. A collector that fails is reported on the console only: logging
/// its failure would post an error that posts an error, for ever.
void Collect(std::string_view text)
{
    const ConsoleLogger::ErrorCollector collector = errorCollector.load();
    if (collector == nullptr)
    {
        return;
    }
    try
    {
        collector(text);
    }
    catch (...)
    {
        Engine::Console::LogError("error collector failed: " + ExceptionToString(std::current_exception()));
    }
}

}  // namespace

void ConsoleLogger::SetErrorCollector(ErrorCollector collector) noexcept
{
    errorCollector.store(collector);
}

void ConsoleLogger::Trace(std::string_view message)
{
    Engine::Console::Log(message);
}

void ConsoleLogger::Warning(std::string_view message)
{
    Engine::Console::LogWarning(message);
}

void ConsoleLogger::Info(std::string_view message)
{
    Engine::Console::Log(message);
}

void ConsoleLogger::Debug(std::string_view message)
{
    Engine::Console::Log(message);
}

void ConsoleLogger::Error(std::string_view message)
{
    Engine::Console::LogError(message);
    Collect(message);
}

void ConsoleLogger::Fatal(std::string_view message)
{
    Engine::Console::LogError(message);
    Collect(message);
}

void ConsoleLogger::Trace(std::string_view message, FormatArgs args)
{
    Engine::Console::Log(FormatList(message, args));
}

void ConsoleLogger::Warning(std::string_view message, FormatArgs args)
{
    Engine::Console::LogWarning(FormatList(message, args));
}

void ConsoleLogger::Info(std::string_view message, FormatArgs args)
{
    Engine::Console::Log(FormatList(message, args));
}

void ConsoleLogger::Debug(std::string_view message, FormatArgs args)
{
    Engine::Console::Log(FormatList(message, args));
}

void ConsoleLogger::Error(std::string_view message, FormatArgs args)
{
    Engine::Console::LogError(FormatList(message, args));
}

void ConsoleLogger::Error(const std::exception_ptr& e)
{
    Engine::Console::LogException(e);
    Collect(ExceptionToString(e));
}

void ConsoleLogger::Fatal(const std::exception_ptr& e)
{
    Engine::Console::LogException(e);
    Collect(ExceptionToString(e));
}

void ConsoleLogger::Error(const Exception& e)
{
    Engine::Console::LogException(e);
    Collect(e.ToString());
}

void ConsoleLogger::Fatal(const Exception& e)
{
    Engine::Console::LogException(e);
    Collect(e.ToString());
}

}  // namespace Vyr
