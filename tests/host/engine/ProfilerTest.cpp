/*
 * Checks how the memory readings relate to each other instead of their exact sizes, which depend
 * on the process, and that overrides apply for their scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/engine/Profiler.h"

namespace Vyr::Engine
{
namespace
{

TEST(ProfilerTest, TheHeapsFiguresHangTogether)
{
    // Keeps a block of 1 << 20 = 1,048,576 bytes allocated while the readings are taken.
    const auto held = std::make_unique<std::vector<char>>(1 << 20);
    const MemoryReadings readings = Profiler::Readings();
    EXPECT_GE(readings.TotalReservedMemory, 0);
    EXPECT_GE(readings.TotalAllocatedMemory, 0);
    EXPECT_EQ(readings.UsedHeapSize, readings.TotalAllocatedMemory);
    EXPECT_EQ(readings.MonoHeapSize, 0);
    EXPECT_EQ(readings.AllocatedMemoryForGraphicsDriver, 0);
}

TEST(ProfilerTest, OverridesNest)
{
    const ProfilerOverride outer{{.TotalReservedMemory = 1}};
    {
        const ProfilerOverride inner{{.TotalReservedMemory = 2}};
        EXPECT_EQ(Profiler::Readings().TotalReservedMemory, 2);
    }
    // Ending the inner override brings back the outer one's value, not the real reading.
    EXPECT_EQ(Profiler::Readings().TotalReservedMemory, 1);
}

}  // namespace
}  // namespace Vyr::Engine
