#pragma once

#include <string_view>

#include "core/text/Format.h"

namespace Vyr
{

/// Where finished log entries go: the engine console, a log file. The logger formats every entry
/// itself and calls only the single-text operations; the argument-list forms are for code that
/// talks to a sink directly. A sink may be called from any thread and must accept concurrent calls.
class ILog
{
public:
    ILog() = default;
    ILog(const ILog&) = delete;
    ILog& operator=(const ILog&) = delete;
    ILog(ILog&&) = delete;
    ILog& operator=(ILog&&) = delete;
    virtual ~ILog() = default;

    virtual void Trace(std::string_view message) = 0;
    virtual void Warning(std::string_view message) = 0;
    virtual void Info(std::string_view message) = 0;
    virtual void Debug(std::string_view message) = 0;
    virtual void Error(std::string_view message) = 0;
    virtual void Fatal(std::string_view message) = 0;
    virtual void Trace(std::string_view message, FormatArgs args) = 0;
    virtual void Warning(std::string_view message, FormatArgs args) = 0;
    virtual void Info(std::string_view message, FormatArgs args) = 0;
    virtual void Debug(std::string_view message, FormatArgs args) = 0;
    virtual void Error(std::string_view message, FormatArgs args) = 0;
};

}  // namespace Vyr
