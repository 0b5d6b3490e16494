/*
 * Finished entries end up in Write, which takes its own reference to the current sink and calls
 * the matching single-text operation. Entries with a stack or an exception are first joined into
 * one text and then go the same way. What a sink throws is caught there and reported through the
 * process-wide failure writer, so it does not reach the code that logged. iLogMutex guards just
 * the sink pointer and is not held during a sink call.
 */
#include "core/logging/Logger.h"

#include <cstdio>
#include <string>
#include <utility>

namespace Vyr
{
namespace
{

void WriteToStandardError(std::string_view text)
{
    // Text and line feed leave in one fwrite call, so another thread's stdio output cannot land
    // between them.
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

std::atomic<Logger::FailureWriter> failureWriter = &WriteToStandardError;

}  // namespace

void Logger::SetFailureWriter(FailureWriter writer) noexcept
{
    // Null selects the standard error writer again, which lets WriteFailure call the pointer
    // without a check.
    failureWriter.store(writer != nullptr ? writer : &WriteToStandardError);
}

void Logger::WriteFailure(std::string_view text) noexcept
{
    try
    {
        failureWriter.load()(text);
    }
    catch (...)  // NOLINT(bugprone-empty-catch): the failure text has nowhere else to go
    {
    }
}

std::shared_ptr<Vyr::ILog> Logger::GetILog() const
{
    const std::lock_guard lock(iLogMutex);
    return iLog;
}

void Logger::SetILog(std::shared_ptr<Vyr::ILog> sink)
{
    // The old sink is released outside the lock: its destructor may log.
    std::shared_ptr<Vyr::ILog> old;
    {
        const std::lock_guard lock(iLogMutex);
        old = std::exchange(iLog, std::move(sink));
    }
}

void Logger::Write(Entry entry, std::string_view text) const
{
    // This local shared_ptr keeps the sink alive to the end of the call, even if SetILog replaces
    // it meanwhile.
    const std::shared_ptr<Vyr::ILog> sink = GetILog();
    if (!sink)
    {
        return;
    }
    // A broken sink must not break the code that logged: its failure goes to the console instead.
    try
    {
        switch (entry)
        {
            case Entry::Trace:
                sink->Trace(text);
                break;
            case Entry::Debug:
                sink->Debug(text);
                break;
            case Entry::Info:
                sink->Info(text);
                break;
            case Entry::Warning:
                sink->Warning(text);
                break;
            case Entry::Error:
                sink->Error(text);
                break;
            case Entry::Fatal:
                sink->Fatal(text);
                break;
        }
    }
    catch (...)
    {
        std::string failure = "log sink failed: ";
        failure += ExceptionToString(std::current_exception());
        failure += "\nentry: ";
        failure += text;
        WriteFailure(failure);
    }
}

void Logger::WriteWithStack(Entry entry, std::string_view text, const StackTrace& stack) const
{
    std::string full(text);
    full += '\n';
    full += stack.ToString();
    Write(entry, full);
}

void Logger::WriteConsole(std::string_view text) const
{
    const Options* options = Options::Instance();
    if (options != nullptr && options->Console.load(std::memory_order_relaxed) == 1)
    {
        std::string line(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    // No level is checked on this path: with Console at 1 the text goes to standard output and to
    // the sink, otherwise to the sink alone.
    Write(Entry::Debug, text);
}

std::string Logger::ExceptionText(const Exception& e)
{
    const auto stored = e.Data().find("StackTrace");
    if (stored == e.Data().end())
    {
        return e.ToString();
    }
    std::string text = stored->second;
    text += '\n';
    text += e.ToString();
    return text;
}

std::string Logger::ExceptionText(const std::exception_ptr& e)
{
    if (!e)
    {
        // A null pointer yields empty text; Error and Fatal still write an entry for it.
        return {};
    }
    try
    {
        // Rethrowing recovers the concrete type, so an Exception held by the pointer also gets its
        // stored "StackTrace" text put in front.
        std::rethrow_exception(e);
    }
    catch (const Exception& exception)
    {
        return ExceptionText(exception);
    }
    catch (...)
    {
        return ExceptionToString(e);
    }
}

void Logger::Error(const Exception& e) const
{
    Write(Entry::Error, ExceptionText(e));
}

void Logger::Error(const std::exception_ptr& e) const
{
    Write(Entry::Error, ExceptionText(e));
}

void Logger::Fatal(const Exception& e) const
{
    Write(Entry::Fatal, ExceptionText(e));
}

void Logger::Fatal(const std::exception_ptr& e) const
{
    Write(Entry::Fatal, ExceptionText(e));
}

}  // namespace Vyr
