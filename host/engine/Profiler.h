#pragma once

#include <cstdint>

#include "host/engine/FactsOverride.h"

namespace Vyr::Engine
{

/// The engine's memory figures, in bytes.
struct MemoryReadings
{
    /// Memory the engine holds from the system.
    std::int64_t TotalReservedMemory = 0;
    /// The part of it in use.
    std::int64_t TotalAllocatedMemory = 0;
    /// The scripting heap and its used part: this runtime's scripts are native code, so both are 0.
    std::int64_t MonoHeapSize = 0;
    std::int64_t MonoUsedSize = 0;
    std::int64_t UsedHeapSize = 0;
    /// The per-frame temporary allocator's size: the headless engine has none.
    std::int64_t TempAllocatorSize = 0;
    /// Reserved but unused.
    std::int64_t TotalUnusedReservedMemory = 0;
    /// Memory of the graphics driver: the headless engine draws nothing.
    std::int64_t AllocatedMemoryForGraphicsDriver = 0;
};

/// The engine's memory profiler: the process heap's figures as the allocator reports them, unless
/// a `ProfilerOverride` stands in. Safe from any thread.
class Profiler
{
public:
    Profiler() = delete;

    [[nodiscard]] static MemoryReadings Readings();
};

/// Makes the profiler report other figures while it lives (tests).
using ProfilerOverride = FactsOverride<MemoryReadings>;

}  // namespace Vyr::Engine
