#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vyr
{

class TimerAction;

/// The pending timers of a timer component, ordered by due time and, within one due time, by the
/// order in which they were queued. An indexed 4-ary heap: every queued timer knows its slot, so a
/// timer leaves the queue at once when it is removed and the earliest due time is always exact;
/// four children per node halve the depth, and with it the timers touched by each sift.
/// Asking whether anything is due costs O(1) however many timers wait; queueing and removing cost
/// O(log n) and allocate nothing once the heap has grown.
class TimerQueue
{
public:
    [[nodiscard]] bool Empty() const noexcept { return heap.empty(); }
    [[nodiscard]] std::size_t Size() const noexcept { return heap.size(); }

    /// The earliest due time; the queue must not be empty.
    [[nodiscard]] std::int64_t MinDue() const noexcept { return heap.front().Due; }

    /// Queues `timer` to come due at `due`; it must not be queued already.
    void Push(TimerAction& timer, std::int64_t due);
    /// Takes the earliest timer out; the queue must not be empty.
    TimerAction& Pop() noexcept;
    /// Takes `timer` out wherever it stands; does nothing when it is not queued.
    void Erase(TimerAction& timer) noexcept;
    /// Forgets every timer, leaving each marked as not queued.
    void Clear() noexcept;

private:
    struct Entry
    {
        std::int64_t Due;
        std::uint64_t Sequence;
        TimerAction* Timer;

        [[nodiscard]] bool Before(const Entry& other) const noexcept
        {
            // Bitwise, not short-circuit: the sifts pick among children whose order is random, and
            // branch-free comparisons cost less there than mispredicted ones.
            return static_cast<bool>(
                static_cast<int>(Due < other.Due) |
                (static_cast<int>(Due == other.Due) & static_cast<int>(Sequence < other.Sequence)));
        }
    };

    static constexpr std::size_t Arity = 4;

    [[nodiscard]] static std::size_t Parent(std::size_t slot) noexcept { return (slot - 1) / Arity; }
    void Place(std::size_t slot, const Entry& entry) noexcept;
    void SiftUp(std::size_t slot, Entry entry) noexcept;
    void SiftDown(std::size_t slot, Entry entry) noexcept;

    std::vector<Entry> heap;
    std::uint64_t nextSequence = 0;
};

}  // namespace Vyr
