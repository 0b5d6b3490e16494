#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/events/InstanceQueueIndex.h"

namespace Vyr
{

class Entity;
class OneTypeSystems;

/// One of the event system's frame queues: a first-in-first-out ring of registered entities.
///
/// Each entity records where it stands, so unregistering clears its place at once and a drain
/// reads the entity straight from the ring: no look-up by instance id, and a place once cleared
/// never leads to memory that went back to the allocator or the pool. A cleared place still
/// counts until a drain passes it.
///
/// Each place also keeps the systems of the entity's type, so a drain reads nothing of the
/// entity itself: the only memory of its own a frame touches is what its systems use. The event
/// system forgets them when it loads new tables, and a drain looks them up again.
///
/// A drain moves every entity it serves from the head to the tail. Entities queued while it runs
/// (by the systems it calls) are set aside with the number of entities served before them and
/// merged into that position when it ends, which gives the order a plain dequeue-and-requeue
/// loop gives, while the drain's own positions stay in registers rather than in memory the
/// systems' calls could change.
class InstanceQueue
{
public:
    explicit InstanceQueue(InstanceQueueIndex index) noexcept : index(static_cast<std::size_t>(index)) {}

    /// Places taken, cleared ones included.
    [[nodiscard]] std::size_t Count() const noexcept
    {
        if (draining)
        {
            return drainCount - drainDropped + pending.size();
        }
        return (tail - head) & IndexMask;
    }
    /// Queues the entity with the systems of its type.
    void Enqueue(Entity* entity, const OneTypeSystems* systems);
    /// Clears the entity's place, if it stands in this queue.
    void Remove(Entity* entity) noexcept;
    /// Drops the systems kept with every place, for tables that are no longer in force.
    void ForgetSystems() noexcept;

    /// Serves each entity queued when the call starts, in order: `lookUp(entity)` gives the
    /// systems of its type where the place has none, `pick(systems)` the list to run (null or
    /// empty drops the entity from the queue), `run(entity, list)` runs them once the entity has
    /// its place at the tail again. Defined beside the event system's drains, its only callers.
    template <typename LookUp, typename Pick, typename Run>
    void Drain(const LookUp& lookUp, const Pick& pick, const Run& run);

private:
    // Positions count up modulo 2^31 and a ring slot is a position masked by the ring's size (a
    // power of two), so growing the ring keeps every position. The top bit marks an entity set
    // aside during a drain, the rest of it indexing `pending`.
    static constexpr std::uint32_t IndexMask = 0x7FFF'FFFFU;
    static constexpr std::uint32_t PendingFlag = 0x8000'0000U;

    struct Place
    {
        Entity* entity = nullptr;
        const OneTypeSystems* systems = nullptr;
    };

    struct Pending
    {
        Place place;
        // How many entities the drain had served when this one was queued.
        std::uint32_t after;
    };

    void Grow(std::size_t atLeast);
    void EndDrain(std::uint32_t first) noexcept;
    void MergePending(std::uint32_t unread) noexcept;
    [[nodiscard]] std::size_t Slot(std::uint32_t position) const noexcept
    {
        return position & (ring.size() - 1);
    }

    std::size_t index;
    std::vector<Place> ring;
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    bool draining = false;
    // While draining: the entities it started with, the position it reads next (those from the
    // head up to it have been read) and how many of those it dropped; the others were served and
    // are queued again.
    std::uint32_t drainCount = 0;
    std::uint32_t drainNext = 0;
    std::uint32_t drainDropped = 0;
    std::vector<Pending> pending;
};

}  // namespace Vyr
