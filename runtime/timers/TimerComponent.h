#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "runtime/timers/TimerAction.h"
#include "runtime/timers/TimerQueue.h"
#include "runtime/timers/TimerTable.h"
#include "tasks/VyrCancellationToken.h"
#include "tasks/VyrTask.h"

namespace Vyr
{

/// Owns every timer of the process: awaitable waits (for a delay, until a time, for the next
/// frame) and timers that call an invoke handler once, every frame or every period.
///
/// Timers are judged against the frame time, which stands still within a frame, so every timer
/// of one update sees the same present. Due timers run in order of due time, then in order of
/// addition; a timer added while the update runs its due timers waits for the next update even
/// when it is already due. A frame with nothing due costs O(1) however many timers wait.
///
/// When the component closes, the coroutines still waiting on it are destroyed, not resumed.
/// Main thread only.
class TimerComponent final : public Singleton<TimerComponent>, public ISingletonUpdate
{
public:
    /// The shortest period `NewRepeatedTimer` accepts, in ms.
    static constexpr std::int64_t MinRepeatedTime = 100;

    TimerComponent() = default;
    TimerComponent(const TimerComponent&) = delete;
    TimerComponent& operator=(const TimerComponent&) = delete;
    TimerComponent(TimerComponent&&) = delete;
    TimerComponent& operator=(TimerComponent&&) = delete;
    ~TimerComponent() override;

    /// Resumes the caller after `time` ms of frame time; at once for 0. Cancelling the token ends
    /// the wait early and normally (ask the token whether it was cancelled); a token that is
    /// cancelled already ends it at once. The token may go away before the wait ends; the wait then
    /// runs its full time.
    VyrTask WaitAsync(std::int64_t time, VyrCancellationToken* cancellationToken = nullptr);
    /// Resumes the caller once the frame time reaches `tillTime`; at once when it has.
    VyrTask WaitTillAsync(std::int64_t tillTime, VyrCancellationToken* cancellationToken = nullptr);
    /// Resumes the caller in a later frame (at least 1 ms of frame time later).
    VyrTask WaitFrameAsync(VyrCancellationToken* cancellationToken = nullptr);

    /// Calls the timer handler of invoke type `type` once, at `tillTime`, with `args`. A time in
    /// the past is logged and fires at the next update.
    std::int64_t NewOnceTimer(std::int64_t tillTime, std::int32_t type, std::any args);
    /// Calls the handler of `type` with `args` at every update.
    std::int64_t NewFrameTimer(std::int32_t type, std::any args);
    /// Calls the handler of `type` with `args` every `time` ms, counted from the frame it last
    /// ran in; 0 (and an error log) for a period below MinRepeatedTime.
    std::int64_t NewRepeatedTimer(std::int64_t time, std::int32_t type, std::any args);

    /// Removes the timer `id` names and sets `id` to 0; false when it is 0, unknown or already
    /// ended.
    bool Remove(std::int64_t& id);

    /// Runs the timers that are due at the frame time.
    void Update() override;

    /// Destroys every timer; the coroutines waiting on them are destroyed with them.
    void Dispose() override;

    /// How many timers are live.
    [[nodiscard]] std::size_t Count() const noexcept { return timerActions.Size(); }

private:
    [[nodiscard]] static std::int64_t GetNow();
    std::int64_t AddTimer(std::unique_ptr<TimerAction> timer);
    bool RemoveTimer(std::int64_t id);
    /// Runs a due timer, live in that slot of the table.
    void Run(std::uint32_t slot, TimerAction& timer);

    /// The live timers waiting to come due, earliest first.
    TimerQueue timeId;
    /// Ids taken from `timeId` by the running update: the timers it runs.
    std::vector<TimerQueue::DueTimer> timeOutTimerIds;
    /// The live timers by id: a timer exists exactly while its id is here. Ids are never reused.
    TimerTable timerActions;
};

}  // namespace Vyr
