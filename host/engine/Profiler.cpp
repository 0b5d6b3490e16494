#include "host/engine/Profiler.h"

#include <malloc.h>

namespace Vyr::Engine
{

MemoryReadings Profiler::Readings()
{
    if (const MemoryReadings* readings = ProfilerOverride::Current())
    {
        return *readings;
    }
    const struct mallinfo2 heap = mallinfo2();
    MemoryReadings readings;
    // Bytes from the system: the main arena and the blocks mapped on their own.
    readings.TotalReservedMemory = static_cast<std::int64_t>(heap.arena + heap.hblkhd);
    readings.TotalAllocatedMemory = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
    readings.UsedHeapSize = readings.TotalAllocatedMemory;
    readings.TotalUnusedReservedMemory = static_cast<std::int64_t>(heap.fordblks);
    return readings;
}

}  // namespace Vyr::Engine
