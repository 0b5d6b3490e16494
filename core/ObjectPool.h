#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/MainThread.h"
#include "core/Object.h"
#include "core/Singleton.h"
#include "core/reflection/TypeKey.h"

namespace Vyr
{

/// Idle objects kept by exact type for reuse, oldest first, so that objects made every frame
/// (pooled lists and sets, timer actions, locks) are allocated once. An object comes back as it
/// was recycled: the pool resets nothing. Main thread only (checked in debug builds).
class ObjectPool final : public Singleton<ObjectPool>
{
public:
    /// The most idle objects one type keeps: a recycle is refused once the queue holds more than
    /// this, so a queue ends at MaxIdleCount + 1.
    static constexpr std::size_t MaxIdleCount = 1000;

    /// The oldest idle object of exactly `type`, or a new one from the type's registered factory.
    /// Throws InvalidOperationException when none is idle and the type has no factory.
    [[nodiscard]] std::unique_ptr<Object> Fetch(std::type_index type);

    /// The oldest idle T, or a new default-constructed one.
    template <std::derived_from<Object> T>
    [[nodiscard]] std::unique_ptr<T> Fetch()
    {
        MainThread::Check("ObjectPool");
        Queue* queue = QueueOfKey(TypeKeyOf<T>());
        if (queue == nullptr)
        {
            queue = KeyQueue(TypeKeyOf<T>(), typeid(T));
        }
        if (queue != nullptr && !queue->empty())
        {
            return std::unique_ptr<T>(static_cast<T*>(queue->PopFront().release()));
        }
        return std::make_unique<T>();
    }

    /// Keeps `obj` for a later fetch of its exact runtime type, or destroys it when that type's
    /// queue is full. Throws ArgumentNullException for null.
    void Recycle(std::unique_ptr<Object> obj);

    /// The same, for a caller that knows the key of the object's exact runtime type
    /// (`TypeKey::Of(typeid(*obj))`), which spares finding it. Always inline: its callers are the
    /// per-frame recycles, and a call costs as much as the push.
    [[gnu::always_inline]] void Recycle(std::unique_ptr<Object> obj, TypeKey::Value key)
    {
        MainThread::Check("ObjectPool");
        // The common case, inline: the type's queue is known and below its idle limit.
        if (Queue* queue = QueueOfKey(key); queue != nullptr && obj != nullptr && queue->HasRoom())
        {
            queue->push_back(std::move(obj));
            return;
        }
        RecycleByKey(std::move(obj), key);
    }

    /// How many idle objects of exactly `type` are kept.
    [[nodiscard]] std::size_t Count(std::type_index type) const;

private:
    /// The idle objects of one type, oldest first, in a ring that grows to its peak and then stays:
    /// a deque would allocate and free a block every few dozen objects as they cycle through.
    class Queue
    {
    public:
        [[nodiscard]] bool empty() const noexcept { return count == 0; }
        [[nodiscard]] std::size_t size() const noexcept { return count; }
        /// Whether the idle limit leaves room for one more (the push grows the ring when it must).
        [[nodiscard]] bool HasRoom() const noexcept { return count <= MaxIdleCount; }
        // Always inline, as the keyed recycle that calls it.
        [[gnu::always_inline]] void push_back(std::unique_ptr<Object> object)
        {
            if (count == ring.size())
            {
                Grow();
            }
            ring[(head + count) & mask] = std::move(object);
            ++count;
        }
        [[nodiscard]] std::unique_ptr<Object> PopFront() noexcept
        {
            std::unique_ptr<Object> front = std::move(ring[head]);
            head = (head + 1) & mask;
            --count;
            return front;
        }

    private:
        void Grow();

        std::vector<std::unique_ptr<Object>> ring;  // a power of two in size, or empty
        // The ring's size less one, kept so that a push or pop need not work it out.
        std::size_t mask = 0;
        std::size_t head = 0;
        std::size_t count = 0;
    };

    /// The queue of the type of that key, when it exists and has been seen under its key.
    [[nodiscard]] Queue* QueueOfKey(TypeKey::Value key) const noexcept
    {
        return key < byKey.size() ? byKey[key] : nullptr;
    }
    /// Finds the queue of `type` by the type and files it under its key, or null when there is
    /// none yet.
    [[nodiscard]] Queue* KeyQueue(TypeKey::Value key, const std::type_info& type);
    void FileUnderKey(TypeKey::Value key, Queue& queue);
    static void Keep(Queue& queue, std::unique_ptr<Object> obj);
    void RecycleByKey(std::unique_ptr<Object> obj, TypeKey::Value key);

    /// The queue of `type` when it exists, found through the recently used ones first.
    [[nodiscard]] Queue* RecentQueue(const std::type_info& type);
    [[nodiscard]] static std::unique_ptr<Object> TakeIdle(Queue* queue);

    std::unordered_map<std::type_index, Queue> pool;
    // The queues by the key of their type, for the callers that know it: a look-up by index.
    std::vector<Queue*> byKey;

    // Hashing a type's name costs more than the queue operation itself, and code pools a handful
    // of types at a time; so the last few queues are kept by the address of their type's
    // type_info. Queues are never removed, so the pointers stay valid.
    struct RecentEntry
    {
        const std::type_info* type = nullptr;
        Queue* queue = nullptr;
    };
    static constexpr std::size_t recentSize = 8;
    std::array<RecentEntry, recentSize> recent{};
    std::size_t nextRecent = 0;
};

}  // namespace Vyr
