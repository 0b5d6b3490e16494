#pragma once

#include <chrono>

#include "host/engine/HeadlessEngine.h"
#include "runtime/time/Clock.h"

namespace Vyr::Engine
{

/// Runs the engine on a manual clock, for tests: time moves only when the test moves it, and a
/// frame runs only when the test steps one. While the driver lives its clock is the process clock.
class ManualClockDriver
{
public:
    // The analyser cannot see the engine's constructor, which lies in another file, and takes
    // every member it initialises for uninitialised.
    explicit ManualClockDriver(DateTime start = ManualClock::DefaultStart)
        : clock(start), engine(clock)  // NOLINT(clang-analyzer-optin.cplusplus.UninitializedObject)
    {
    }

    [[nodiscard]] HeadlessEngine& Engine() noexcept { return engine; }
    [[nodiscard]] ManualClock& Clock() noexcept { return clock; }

    template <typename Rep, typename Period>
    void Advance(std::chrono::duration<Rep, Period> span) noexcept
    {
        clock.Advance(span);
    }

    /// Runs one frame at the present time; false once the engine has quit.
    bool StepFrame() { return engine.RunFrame(); }

    /// Moves the clock by `interval` before each of `count` frames; stops early when the engine
    /// quits. Returns the number of frames run.
    template <typename Rep, typename Period>
    int StepFrames(int count, std::chrono::duration<Rep, Period> interval)
    {
        int run = 0;
        while (run < count)
        {
            clock.Advance(interval);
            if (!engine.RunFrame())
            {
                break;
            }
            ++run;
        }
        return run;
    }

private:
    ManualClock clock;
    HeadlessEngine engine;
};

}  // namespace Vyr::Engine
