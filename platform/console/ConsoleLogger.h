#pragma once

#include <exception>
#include <string_view>

#include "core/errors/Exception.h"
#include "core/logging/ILog.h"

namespace Vyr
{

/// The log sink that writes every entry to the engine console, the logger's first sink at
/// start-up. Error and fatal entries are also handed to the platform SDK's error collector once
/// the SDK bridge has installed one. Safe from any thread.
class ConsoleLogger final : public ILog
{
public:
    /// Receives the text of error and fatal entries (the SDK bridge's LogPostCatch).
    using ErrorCollector = void (*)(std::string_view text);
    /// Installs the collector for every console sink of the process; null removes it.
    static void SetErrorCollector(ErrorCollector collector) noexcept;

    void Trace(std::string_view message) override;
    void Warning(std::string_view message) override;
    void Info(std::string_view message) override;
    void Debug(std::string_view message) override;
    void Error(std::string_view message) override;
    void Fatal(std::string_view message) override;
    void Trace(std::string_view message, FormatArgs args) override;
    void Warning(std::string_view message, FormatArgs args) override;
    void Info(std::string_view message, FormatArgs args) override;
    void Debug(std::string_view message, FormatArgs args) override;
    /// A formatted error entry; not reported to the collector.
    void Error(std::string_view message, FormatArgs args) override;

    /// An exception entry with the exception's own stack; its full text goes to the collector.
    void Error(const std::exception_ptr& e);
    void Fatal(const std::exception_ptr& e);
    void Error(const Exception& e);
    void Fatal(const Exception& e);
};

}  // namespace Vyr
