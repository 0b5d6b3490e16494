#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "runtime/locks/CoroutineLock.h"
#include "runtime/locks/CoroutineLockQueueType.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// Serialises asynchronous work per (lock type, key): a method awaits `Wait`, works across any
/// number of awaits while it holds the returned lock, and releases it; the next waiter for that
/// type and key then gets its own lock, in arrival order, at the component's next update (so a
/// release inside the update hands on within that same update). Main thread only: this orders
/// coroutines, it is not a thread lock.
///
/// When the component closes, the coroutines still waiting on it are destroyed, not resumed.
class CoroutineLockComponent final : public Singleton<CoroutineLockComponent>, public ISingletonUpdate
{
public:
    static constexpr std::int32_t DefaultTimeout = 60000;
    /// The chain length at whose release the component warns that one key is held too long.
    static constexpr std::int32_t WarningLevel = 100;

    CoroutineLockComponent();

    /// Tells this component from every other of the process, even one built later at the same
    /// address, so a lock that outlives its component is never released into a successor.
    [[nodiscard]] std::uint64_t Serial() const noexcept { return serial; }

    /// The lock of (`coroutineLockType`, `key`): at once (level 1) when the key is free, else
    /// after the requests before this one. Fails with "coroutine is timeout!" when `time` ms of
    /// frame time pass first; `time` 0 or less waits without limit. A lock type outside 0 to
    /// CoroutineLockType::Max - 1 fails with ArgumentOutOfRangeException.
    VyrTaskT<CoroutineLock> Wait(std::int32_t coroutineLockType, std::int64_t key,
                                 std::int32_t time = DefaultTimeout);

    /// Schedules the hand-off of a released key to its next waiter, as chain level `level`.
    void RunNextCoroutine(std::int32_t coroutineLockType, std::int64_t key, std::int32_t level);

    /// Runs the hand-offs scheduled so far, and those scheduled while it runs.
    void Update() override;

    /// Drops every queue and pending hand-off; the coroutines still waiting are destroyed.
    void Dispose() override;

private:
    struct NextRun
    {
        std::int32_t Type;
        std::int64_t Key;
        std::int32_t Level;
    };

    void Notify(const NextRun& run);

    std::vector<CoroutineLockQueueType> list;
    std::deque<NextRun> nextFrameRun;
    bool closed = false;
    std::uint64_t serial = 0;
};

}  // namespace Vyr
