#pragma once

#include <cstdint>

namespace Vyr
{

/// The kind of application a process runs as; carried by the options for the hot-update code.
enum class AppType : std::int32_t
{
    Server = 0,
    Watcher = 1,
    GameTool = 2,
    ExcelExporter = 3,
    Proto2CS = 4,
    BenchmarkClient = 5,
    BenchmarkServer = 6,
};

}  // namespace Vyr
