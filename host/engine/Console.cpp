#include "host/engine/Console.h"

#include <cstdio>
#include <mutex>

#include "core/errors/Exception.h"
#include "core/logging/Logger.h"

namespace Vyr::Engine
{
namespace
{

// One lock guards the capture chain and the recorded entries, so that an entry made on a worker
// thread is either printed or recorded whole, never torn by a capture ending at the same time.
std::mutex& ConsoleMutex()
{
    static std::mutex mutex;
    return mutex;
}

ConsoleCapture* innermostCapture = nullptr;

std::string_view Prefix(ConsoleEntryKind kind)
{
    switch (kind)
    {
        case ConsoleEntryKind::Log:
            return "";
        case ConsoleEntryKind::Warning:
            return "Warning: ";
        case ConsoleEntryKind::Error:
            return "Error: ";
        case ConsoleEntryKind::Exception:
            return "Exception: ";
    }
    return "";
}

void WriteLoggingFailure(std::string_view text)
{
    Console::LogError(text);
}

// The logging's own failures belong on the engine console from the moment the engine exists.
[[maybe_unused]] const bool loggingFailuresInstalled = (Logger::SetFailureWriter(&WriteLoggingFailure), true);

}  // namespace

void Console::Write(ConsoleEntryKind kind, std::string_view text)
{
    const std::lock_guard lock(ConsoleMutex());
    if (innermostCapture != nullptr)
    {
        innermostCapture->Record(kind, text);
        return;
    }
    std::string line(Prefix(kind));
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Console::Log(std::string_view text)
{
    Write(ConsoleEntryKind::Log, text);
}

void Console::LogWarning(std::string_view text)
{
    Write(ConsoleEntryKind::Warning, text);
}

void Console::LogError(std::string_view text)
{
    Write(ConsoleEntryKind::Error, text);
}

void Console::LogException(const std::exception_ptr& exception)
{
    Write(ConsoleEntryKind::Exception, ExceptionToString(exception));
}

void Console::LogException(const Vyr::Exception& exception)
{
    Write(ConsoleEntryKind::Exception, exception.ToString());
}

ConsoleCapture::ConsoleCapture()
{
    // Linked in only once fully constructed: another thread may record into it at once.
    const std::lock_guard lock(ConsoleMutex());
    outer_ = innermostCapture;  // NOLINT(cppcoreguidelines-prefer-member-initializer)
    innermostCapture = this;
}

ConsoleCapture::~ConsoleCapture()
{
    const std::lock_guard lock(ConsoleMutex());
    // Captures end in reverse order of their start; unlink this one wherever it sits anyway.
    ConsoleCapture** link = &innermostCapture;
    while (*link != nullptr && *link != this)
    {
        link = &(*link)->outer_;
    }
    if (*link == this)
    {
        *link = outer_;
    }
}

std::vector<ConsoleEntry> ConsoleCapture::Entries() const
{
    const std::lock_guard lock(ConsoleMutex());
    return entries_;
}

void ConsoleCapture::Clear()
{
    const std::lock_guard lock(ConsoleMutex());
    entries_.clear();
}

void ConsoleCapture::Record(ConsoleEntryKind kind, std::string_view text)
{
    entries_.push_back(ConsoleEntry{kind, std::string(text)});
}

}  // namespace Vyr::Engine
