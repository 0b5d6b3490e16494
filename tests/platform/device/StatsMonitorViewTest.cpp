/*
 * Checks the text StatsMonitorView writes from the profiler's figures, and how often it does so.
 * The fixture fixes the figures with an override and moves a manual clock, so a test decides how
 * much real time lies before each frame. The view runs as a component and writes into the text
 * field that the fixture hands it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "host/engine/Profiler.h"
#include "platform/device/StatsMonitorView.h"
#include "tests/platform/sdk/SdkWorld.h"

namespace Vyr::Client
{
namespace
{

using namespace std::chrono_literals;

// The constants are 64-bit because the products below go far beyond 32 bits: 3 * KB * TB is 3 *
// 2^50.
constexpr std::int64_t KB = 1024;
constexpr std::int64_t MB = KB * 1024;
constexpr std::int64_t GB = MB * 1024;
constexpr std::int64_t TB = GB * 1024;

class StatsMonitorViewTest : public ::testing::Test
{
protected:
    // Members are initialised before the constructor body runs, so both the view and the text
    // field exist here.
    StatsMonitorViewTest() { view.memoryText = text; }

    // One frame after `elapsed` of real time.
    void Frame(std::chrono::milliseconds elapsed)
    {
        // The clock must move before the step, so that the frame sees the time as already elapsed.
        world.driver.Advance(elapsed);
        world.driver.StepFrame();
    }

    Testing::SdkWorld world{false};
    // The figures sit at the unit borders: 1023 stays in bytes while 1024 becomes 1.00 KB. TB is
    // the largest unit, so 1024 * TB shows as 1024.00 TB instead of moving up.
    Engine::ProfilerOverride profiler{{.TotalReservedMemory = 1023,
                                       .TotalAllocatedMemory = KB,
                                       .MonoHeapSize = 1536 * KB,
                                       .MonoUsedSize = 0,
                                       .UsedHeapSize = 3 * GB,
                                       .TempAllocatorSize = 5 * TB / 2,
                                       .TotalUnusedReservedMemory = 1024 * TB,
                                       .AllocatedMemoryForGraphicsDriver = 3 * KB * TB}};
    std::shared_ptr<Ui::TextField> text = std::make_shared<Ui::TextField>("memory");
    StatsMonitorView& view = world.driver.Engine().CreateGameObject("Stats").AddComponent<StatsMonitorView>();
};

TEST_F(StatsMonitorViewTest, TheFiguresShowInTheirUnitsAndThePssBare)
{
    // One millisecond over a second is needed, since exactly 1000 ms doesn't refresh the text.
    Frame(1001ms);
    EXPECT_EQ(text->Text(),
              "Total Reserved Memory:1023.00 B\n"
              "Total Allocated Memory:1.00 KB\n"
              "Mono Heap Size:1.50 MB\n"
              "Mono Used Size:0.00 B\n"
              "Pss Size:-1\n"
              "Used Heap Size:3.00 GB\n"
              "Temp Allocator Size:2.50 TB\n"
              "Total Unused Reserved Memory:1024.00 TB\n"
              "Allocated Memory For Graphics Driver:3072.00 TB\n");
}

TEST_F(StatsMonitorViewTest, TheTextIsRefreshedAtMostOnceASecondOfRealTime)
{
    Frame(0ms);
    Frame(1000ms);
    EXPECT_EQ(text->Text(), "") << "one second is not more than one second";
    Frame(1ms);
    const std::string first = text->Text();
    EXPECT_NE(first, "");

    // Overrides stack up in this test and are undone in reverse order at its end; the newest one
    // supplies the figures.
    Engine::ProfilerOverride later{{.TotalReservedMemory = 7}};
    // 600 + 400 ms makes exactly one second since the last refresh, so the old text stays; the
    // single millisecond after it brings the new figure.
    Frame(600ms);
    Frame(400ms);
    EXPECT_EQ(text->Text(), first);
    Frame(1ms);
    EXPECT_TRUE(text->Text().starts_with("Total Reserved Memory:7.00 B\n")) << text->Text();

    // Below one frame a second, every frame refreshes.
    Engine::ProfilerOverride slower{{.TotalReservedMemory = 8}};
    Frame(1500ms);
    EXPECT_TRUE(text->Text().starts_with("Total Reserved Memory:8.00 B\n"));
    Engine::ProfilerOverride slowest{{.TotalReservedMemory = 9}};
    Frame(1500ms);
    EXPECT_TRUE(text->Text().starts_with("Total Reserved Memory:9.00 B\n"));
}

}  // namespace
}  // namespace Vyr::Client
