#include "host/engine/RealClockDriver.h"

#include <thread>

#include "core/errors/Exception.h"

namespace Vyr::Engine
{

namespace
{

int CheckedFrameRate(int targetFrameRate)
{
    if (targetFrameRate <= 0)
    {
        throw ArgumentOutOfRangeException("targetFrameRate must be positive: " +
                                          std::to_string(targetFrameRate));
    }
    return targetFrameRate;
}

}  // namespace

RealClockDriver::RealClockDriver(int targetFrameRate)
    : targetFrameRate(CheckedFrameRate(targetFrameRate)), engine(clock)
{
}

int RealClockDriver::Run()
{
    using Steady = std::chrono::steady_clock;
    // Paced on the steady clock, so that a wall clock set back or forward does not stall or
    // race the frames; the frames themselves read the wall clock.
    const auto interval =
        std::chrono::duration_cast<Steady::duration>(std::chrono::seconds{1}) / targetFrameRate;
    auto next = Steady::now();
    while (engine.RunFrame())
    {
        next += interval;
        const auto now = Steady::now();
        if (next < now)
        {
            next = now;
            continue;
        }
        std::this_thread::sleep_until(next);
    }
    return engine.ExitCode();
}

}  // namespace Vyr::Engine
