#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "core/Object.h"
#include "runtime/locks/WaitCoroutineLock.h"

namespace Vyr
{

/// The state of one locked (type, key): the requests waiting for it in arrival order. The queue
/// exists while the key is held or about to be handed on, so a key without a queue is free.
/// Taken from and returned to the object pool.
class CoroutineLockQueue final : public Object
{
public:
    [[nodiscard]] static std::unique_ptr<CoroutineLockQueue> Create(std::int32_t type, std::int64_t key);
    /// Forgets the key and the requests (which must have been answered or abandoned) and returns
    /// the queue to the object pool.
    static void Recycle(std::unique_ptr<CoroutineLockQueue> queue);

    [[nodiscard]] std::int32_t Type() const noexcept { return type; }
    [[nodiscard]] std::int64_t Key() const noexcept { return key; }

    void Add(std::shared_ptr<WaitCoroutineLock> request) { queue.push_back(std::move(request)); }

    /// Queued requests, answered ones included until a hand-off passes them.
    [[nodiscard]] std::size_t Count() const noexcept { return queue.size(); }

    /// The oldest request that is still waiting, taken out of the queue with every answered one
    /// before it; null when none is left.
    [[nodiscard]] std::shared_ptr<WaitCoroutineLock> TakeNextWaiting();

    /// Takes every request out, for a component that is closing.
    [[nodiscard]] std::deque<std::shared_ptr<WaitCoroutineLock>> TakeAll() noexcept
    {
        std::deque<std::shared_ptr<WaitCoroutineLock>> all;
        all.swap(queue);
        return all;
    }

private:
    std::int32_t type = 0;
    std::int64_t key = 0;
    std::deque<std::shared_ptr<WaitCoroutineLock>> queue;
};

}  // namespace Vyr
