#pragma once

#include <exception>
#include <string_view>

#include "core/logging/Logger.h"

namespace Vyr
{

/// The logging front end every subsystem calls: each entry goes to the registered `Logger` and
/// is dropped while there is none. Entries with an argument list are formatted ("{0}") only after
/// they pass the level filter.
///
/// | entry                      | written when LogLevel <= | stack | sink entry |
/// |----------------------------|--------------------------|-------|------------|
/// | Trace(msg)                 | 2 (debug)                | yes   | Trace      |
/// | Trace(message, args...)    | 1 (trace)                | yes   | Trace      |
/// | TraceInfo(msg)             | 3 (info)                 | yes   | Trace      |
/// | Debug, Info, Warning       | 2, 3, 4                  | no    | same name  |
/// | Error(msg / args)          | always                   | yes   | Error      |
/// | Error(exception), Fatal(e) | always                   | own   | Error/Fatal|
/// | Fatal(msg)                 | always                   | yes   | Fatal      |
/// | Console                    | always (+ stdout)        | no    | Debug      |
namespace Log
{

[[gnu::always_inline]] inline void Trace(std::string_view msg)
{
    if (Logger* logger = Logger::Instance())
    {
        logger->Trace(msg);
    }
}

template <Formattable... Args>
requires(sizeof...(Args) > 0)
    [[gnu::always_inline]] inline void Trace(std::string_view message, const Args&... args)
{
    if (Logger* logger = Logger::Instance())
    {
        logger->Trace(message, args...);
    }
}

[[gnu::always_inline]] inline void TraceInfo(std::string_view msg)
{
    if (Logger* logger = Logger::Instance())
    {
        logger->TraceInfo(msg);
    }
}

inline void Debug(std::string_view msg)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Debug(msg);
    }
}

template <Formattable... Args>
requires(sizeof...(Args) > 0) void Debug(std::string_view message, const Args&... args)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Debug(message, args...);
    }
}

inline void Info(std::string_view msg)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Info(msg);
    }
}

template <Formattable... Args>
requires(sizeof...(Args) > 0) void Info(std::string_view message, const Args&... args)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Info(message, args...);
    }
}

inline void Warning(std::string_view msg)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Warning(msg);
    }
}

template <Formattable... Args>
requires(sizeof...(Args) > 0) void Warning(std::string_view message, const Args&... args)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Warning(message, args...);
    }
}

[[gnu::always_inline]] inline void Error(std::string_view msg)
{
    if (Logger* logger = Logger::Instance())
    {
        logger->Error(msg);
    }
}

template <Formattable... Args>
requires(sizeof...(Args) > 0)
    [[gnu::always_inline]] inline void Error(std::string_view message, const Args&... args)
{
    if (Logger* logger = Logger::Instance())
    {
        logger->Error(message, args...);
    }
}

inline void Error(const Exception& e)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Error(e);
    }
}

inline void Error(const std::exception_ptr& e)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Error(e);
    }
}

[[gnu::always_inline]] inline void Fatal(std::string_view msg)
{
    if (Logger* logger = Logger::Instance())
    {
        logger->Fatal(msg);
    }
}

inline void Fatal(const Exception& e)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Fatal(e);
    }
}

inline void Fatal(const std::exception_ptr& e)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Fatal(e);
    }
}

inline void Console(std::string_view message)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Console(message);
    }
}

template <Formattable... Args>
requires(sizeof...(Args) > 0) void Console(std::string_view message, const Args&... args)
{
    if (const Logger* logger = Logger::Instance())
    {
        logger->Console(message, args...);
    }
}

}  // namespace Log
}  // namespace Vyr
