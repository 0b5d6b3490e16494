#pragma once

#include <cstdint>

namespace Vyr
{

/// Severity of a log entry, lowest first. The logger drops entries below the configured level.
enum class LogLevel : std::int32_t
{
    Trace = 1,
    Debug = 2,
    Info = 3,
    Warning = 4,
    Error = 5,
};

}  // namespace Vyr
