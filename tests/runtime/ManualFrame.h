#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ObjectPool.h"
#include "core/logging/Logger.h"
#include "core/reflection/TypeMap.h"
#include "core/reflection/TypeRegistry.h"
#include "runtime/events/EventSystem.h"
#include "runtime/frame/Game.h"
#include "runtime/locks/CoroutineLockComponent.h"
#include "runtime/locks/WaitCoroutineLockTimer.h"
#include "runtime/time/Clock.h"
#include "runtime/time/TimeHelper.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tests/support/RecordingLog.h"

namespace Vyr::Testing
{

/// The services that timers, locks and progress tweens run on, registered with the frame loop in
/// the entry's order, on a manual clock, with the core's timer handlers and `handlers` given to
/// the event system. `Step` runs one frame's update pass; nothing sleeps. Closing the frame loop
/// at the end leaves the registry as new for the next test.
class ManualFrame
{
public:
    explicit ManualFrame(TypeMap handlers = {})
    {
        logger.SetILog(log);
        handlers.Set(TypeOf<WaitCoroutineLockTimer>());
        events.Add(handlers);
    }
    ManualFrame(const ManualFrame&) = delete;
    ManualFrame& operator=(const ManualFrame&) = delete;
    ManualFrame(ManualFrame&&) = delete;
    ManualFrame& operator=(ManualFrame&&) = delete;
    ~ManualFrame() { Game::Close(); }

    /// Moves the clock by `elapsed`, then runs the frame loop's update pass: the frame time, the
    /// timers, the lock hand-offs.
    void Step(std::chrono::milliseconds elapsed)
    {
        clock.Advance(elapsed);
        Game::Update();
    }

    [[nodiscard]] static std::int64_t Now() { return TimeHelper::ClientFrameTime(); }

    /// The texts logged through `operation` ("Error", "Warning", "Info"), each cut at its first
    /// line feed: error entries carry a stack trace after it.
    [[nodiscard]] std::vector<std::string> Logged(std::string_view operation) const
    {
        return log->FirstLines(operation);
    }

    ManualClock clock;
    ClockScope useClock{clock};
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    TimeInfo& time = Game::AddSingleton<TimeInfo>();
    Logger& logger = Game::AddSingleton<Logger>();
    ObjectPool& pool = Game::AddSingleton<ObjectPool>();
    EventSystem& events = Game::AddSingleton<EventSystem>();
    TimerComponent& timers = Game::AddSingleton<TimerComponent>();
    CoroutineLockComponent& locks = Game::AddSingleton<CoroutineLockComponent>();
};

/// Lives in a coroutine frame and counts the frames alive.
class FrameWitness
{
public:
    explicit FrameWitness(int* alive) noexcept : alive(alive) { ++*alive; }
    FrameWitness(const FrameWitness&) = delete;
    FrameWitness& operator=(const FrameWitness&) = delete;
    FrameWitness(FrameWitness&&) = delete;
    FrameWitness& operator=(FrameWitness&&) = delete;
    ~FrameWitness() { --*alive; }

private:
    int* alive;
};

}  // namespace Vyr::Testing
