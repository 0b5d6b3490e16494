#pragma once

#include <chrono>

#include "host/engine/HeadlessEngine.h"
#include "runtime/time/Clock.h"

namespace Vyr::Engine
{

/// Runs the engine on the system clock at a target frame rate until it quits. A frame that runs
/// late is not made up for with a burst of frames: the schedule restarts from the late frame.
class RealClockDriver
{
public:
    static constexpr int DefaultFrameRate = 60;

    explicit RealClockDriver(int targetFrameRate = DefaultFrameRate);

    [[nodiscard]] HeadlessEngine& Engine() noexcept { return engine; }
    [[nodiscard]] int TargetFrameRate() const noexcept { return targetFrameRate; }

    /// Runs frames until the engine quits; returns its exit code.
    int Run();

private:
    SystemClock clock;
    int targetFrameRate;
    HeadlessEngine engine;
};

}  // namespace Vyr::Engine
