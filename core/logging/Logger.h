#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

#include "core/Options.h"
#include "core/Singleton.h"
#include "core/errors/Exception.h"
#include "core/errors/StackTrace.h"
#include "core/logging/ILog.h"
#include "core/logging/LogLevel.h"
#include "core/text/Format.h"

namespace Vyr
{

/// The logging service behind `Log`: filters entries by the options' level, appends the caller's
/// stack to trace, error and fatal entries, and hands the finished text to one sink. It writes
/// nothing itself. Any thread may log; swapping the sink is safe meanwhile, and an old sink stays
/// alive until the entries still using it are done.
///
/// The entry points are forced inline so that the stack they capture starts at the code that
/// logged, whatever the optimiser does with small functions.
class Logger final : public Singleton<Logger>
{
public:
    static constexpr int TraceLevel = 1;
    static constexpr int DebugLevel = 2;
    static constexpr int InfoLevel = 3;
    static constexpr int WarningLevel = 4;

    /// Where failures of the logging itself go (a sink that throws): straight to the engine
    /// console once the engine installs itself, to standard error before that.
    using FailureWriter = void (*)(std::string_view text);
    static void SetFailureWriter(FailureWriter writer) noexcept;
    /// Writes `text` through the failure writer; never throws.
    static void WriteFailure(std::string_view text) noexcept;

    [[nodiscard]] std::shared_ptr<Vyr::ILog> GetILog() const;
    /// Takes effect for the next entry; the old sink is not told.
    void SetILog(std::shared_ptr<Vyr::ILog> sink);

    /// Whether an entry of filter level `level` is written: always when no options are registered.
    [[nodiscard]] static bool Passes(int level) noexcept
    {
        const Options* options = Options::Instance();
        return options == nullptr || options->LogLevel.load(std::memory_order_relaxed) <= level;
    }

    // Trace(msg) is filtered at the debug level, the argument-list form at the trace level.
    [[gnu::always_inline]] void Trace(std::string_view msg)
    {
        if (Passes(DebugLevel))
        {
            WriteWithStack(Entry::Trace, msg, StackTrace::Capture());
        }
    }
    template <Formattable... Args>
    requires(sizeof...(Args) > 0)
        [[gnu::always_inline]] void Trace(std::string_view message, const Args&... args)
    {
        if (Passes(TraceLevel))
        {
            WriteWithStack(Entry::Trace, Format(message, args...), StackTrace::Capture());
        }
    }
    /// A trace entry that passes at the info level.
    [[gnu::always_inline]] void TraceInfo(std::string_view msg)
    {
        if (Passes(InfoLevel))
        {
            WriteWithStack(Entry::Trace, msg, StackTrace::Capture());
        }
    }

    void Debug(std::string_view msg) const
    {
        if (Passes(DebugLevel))
        {
            Write(Entry::Debug, msg);
        }
    }
    template <Formattable... Args>
    requires(sizeof...(Args) > 0) void Debug(std::string_view message, const Args&... args) const
    {
        if (Passes(DebugLevel))
        {
            Write(Entry::Debug, Format(message, args...));
        }
    }

    void Info(std::string_view msg) const
    {
        if (Passes(InfoLevel))
        {
            Write(Entry::Info, msg);
        }
    }
    template <Formattable... Args>
    requires(sizeof...(Args) > 0) void Info(std::string_view message, const Args&... args) const
    {
        if (Passes(InfoLevel))
        {
            Write(Entry::Info, Format(message, args...));
        }
    }

    void Warning(std::string_view msg) const
    {
        if (Passes(WarningLevel))
        {
            Write(Entry::Warning, msg);
        }
    }
    template <Formattable... Args>
    requires(sizeof...(Args) > 0) void Warning(std::string_view message, const Args&... args) const
    {
        if (Passes(WarningLevel))
        {
            Write(Entry::Warning, Format(message, args...));
        }
    }

    [[gnu::always_inline]] void Error(std::string_view msg)
    {
        WriteWithStack(Entry::Error, msg, StackTrace::Capture());
    }
    template <Formattable... Args>
    requires(sizeof...(Args) > 0)
        [[gnu::always_inline]] void Error(std::string_view message, const Args&... args)
    {
        WriteWithStack(Entry::Error, Format(message, args...), StackTrace::Capture());
    }
    void Error(const Exception& e) const;
    void Error(const std::exception_ptr& e) const;

    [[gnu::always_inline]] void Fatal(std::string_view msg)
    {
        WriteWithStack(Entry::Fatal, msg, StackTrace::Capture());
    }
    void Fatal(const Exception& e) const;
    void Fatal(const std::exception_ptr& e) const;

    /// Never filtered; also written to standard output when the options' Console is 1.
    void Console(std::string_view message) const { WriteConsole(message); }
    template <Formattable... Args>
    requires(sizeof...(Args) > 0) void Console(std::string_view message, const Args&... args) const
    {
        WriteConsole(Format(message, args...));
    }

    /// The text an exception is logged with: a "StackTrace" text stored in its data (where it was
    /// first caught, say), a line feed and the exception's own text; or its own text alone.
    [[nodiscard]] static std::string ExceptionText(const Exception& e);
    [[nodiscard]] static std::string ExceptionText(const std::exception_ptr& e);

private:
    enum class Entry : std::uint8_t
    {
        Trace,
        Debug,
        Info,
        Warning,
        Error,
        Fatal,
    };

    void Write(Entry entry, std::string_view text) const;
    void WriteWithStack(Entry entry, std::string_view text, const StackTrace& stack) const;
    void WriteConsole(std::string_view text) const;

    // A plain lock rather than an atomic shared pointer: it is held only to copy the pointer, and
    // thread checkers see through it.
    mutable std::mutex iLogMutex;
    std::shared_ptr<Vyr::ILog> iLog;
};

}  // namespace Vyr
