#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/locks/CoroutineLockQueue.h"

namespace Vyr
{

/// The locked keys of one lock type.
class CoroutineLockQueueType
{
public:
    explicit CoroutineLockQueueType(std::int32_t type) noexcept : type(type) {}

    [[nodiscard]] std::int32_t Type() const noexcept { return type; }

    /// The queue of `key`, or null when the key is free.
    [[nodiscard]] CoroutineLockQueue* TryGetValue(std::int64_t key) const noexcept
    {
        const auto found = coroutineLockQueues.find(key);
        return found != coroutineLockQueues.end() ? found->second.get() : nullptr;
    }

    /// A new queue for the free `key`.
    CoroutineLockQueue& Add(std::int64_t key)
    {
        return *coroutineLockQueues.emplace(key, CoroutineLockQueue::Create(type, key)).first->second;
    }

    /// Frees `key`, returning its queue to the object pool.
    void Remove(std::int64_t key)
    {
        const auto found = coroutineLockQueues.find(key);
        if (found != coroutineLockQueues.end())
        {
            std::unique_ptr<CoroutineLockQueue> queue = std::move(found->second);
            coroutineLockQueues.erase(found);
            CoroutineLockQueue::Recycle(std::move(queue));
        }
    }

    /// Takes every queue out, for a component that is closing.
    [[nodiscard]] std::unordered_map<std::int64_t, std::unique_ptr<CoroutineLockQueue>> TakeAll() noexcept
    {
        std::unordered_map<std::int64_t, std::unique_ptr<CoroutineLockQueue>> all;
        all.swap(coroutineLockQueues);
        return all;
    }

    [[nodiscard]] std::size_t Count() const noexcept { return coroutineLockQueues.size(); }

private:
    std::int32_t type;
    std::unordered_map<std::int64_t, std::unique_ptr<CoroutineLockQueue>> coroutineLockQueues;
};

}  // namespace Vyr
