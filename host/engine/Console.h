#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Exception.h"

namespace Vyr::Engine
{

enum class ConsoleEntryKind : std::uint8_t
{
    Log,
    Warning,
    Error,
    Exception,
};

struct ConsoleEntry
{
    ConsoleEntryKind Kind = ConsoleEntryKind::Log;
    std::string Text;

    friend bool operator==(const ConsoleEntry&, const ConsoleEntry&) = default;
};

/// The engine's console. Entries go to standard error ("Warning: ", "Error: " and "Exception: "
/// prefixes mark the kinds) unless a ConsoleCapture is recording them. Safe from any thread.
/// From the moment the engine library is loaded it is also where the logger reports failures of
/// the logging itself.
class Console
{
public:
    Console() = delete;

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    /// The exception's full text: type, message, inner exceptions and its own stack.
    static void LogException(const std::exception_ptr& exception);
    static void LogException(const Vyr::Exception& exception);

    static void Write(ConsoleEntryKind kind, std::string_view text);
};

/// Records every console entry made while it lives, on any thread, instead of printing it.
/// Captures nest: the innermost one records. Tests use it to read what was written.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    ConsoleCapture(ConsoleCapture&&) = delete;
    ConsoleCapture& operator=(ConsoleCapture&&) = delete;
    ~ConsoleCapture();

    /// A copy of the entries recorded so far, in the order they were made.
    [[nodiscard]] std::vector<ConsoleEntry> Entries() const;
    void Clear();

private:
    friend class Console;
    void Record(ConsoleEntryKind kind, std::string_view text);

    ConsoleCapture* outer_ = nullptr;
    std::vector<ConsoleEntry> entries_;
};

}  // namespace Vyr::Engine
