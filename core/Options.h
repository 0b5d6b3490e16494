#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/AppType.h"
#include "core/Singleton.h"

namespace Vyr
{

/// The process options. Every field starts at zero (false, empty) until the entry component or
/// the start-up sets it.
class Options final : public Singleton<Options>
{
public:
    Vyr::AppType AppType = Vyr::AppType::Server;
    std::string StartConfig;
    /// The process number written into generated ids.
    std::int32_t Process = 0;
    std::int32_t Develop = 0;
    /// The lowest level the logger writes. Atomic because any thread may log while the start-up
    /// sets it.
    std::atomic<std::int32_t> LogLevel = 0;
    /// 1 also writes console log entries to standard output; read by the logger on any thread.
    std::atomic<std::int32_t> Console = 0;
    std::int32_t CreateScenes = 0;
    /// Also load the symbol files of the hot-update modules.
    bool IsLoadDllPbd = false;
    /// The engine's platform identifier.
    std::int32_t Platform = 0;
    std::int32_t MiniPlatform = 0;
};

}  // namespace Vyr
