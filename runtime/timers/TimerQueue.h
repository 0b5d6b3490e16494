#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Vyr
{

class TimerAction;

/// The pending timers of a timer component, ordered by due time and, within one due time, by the
/// order in which they were queued. Asking whether anything is due costs O(1) however many timers
/// wait; queueing, removing and taking the earliest cost O(log n) and allocate nothing once the
/// queue has grown. The earliest due time is always exact.
///
/// Two indexed 4-ary heaps: a near one for the timers due before a horizon that `Advance` moves
/// along with the clock, and a far one for the rest. Most timers are short waits that come due
/// within moments of being set, while long ones pile up; firing a near timer then sifts a heap of
/// the near timers only, instead of one as deep as every timer pending. Every near timer is due
/// before every far one (and the tops are compared all the same), so the order is that of one
/// heap; a far timer crosses to the near heap once, when the horizon passes its due time.
///
/// Each queued timer knows where its entry stands, so a removed timer leaves the queue at once.
/// The sifts touch as little memory as they can: an entry is 16 bytes, the four children of a
/// node share one cache line, and an entry's position is kept in a compact table by the timer's
/// queue handle rather than in the timer object, which may lie anywhere in memory.
class TimerQueue
{
public:
    /// How far ahead of the present the near heap reaches, in ms.
    static constexpr std::int64_t NearWindow = 2048;

    [[nodiscard]] bool Empty() const noexcept { return Size() == 0; }
    [[nodiscard]] std::size_t Size() const noexcept { return near.Count() + far.Count(); }

    /// The earliest due time; the queue must not be empty.
    [[nodiscard]] std::int64_t MinDue() const noexcept { return Earliest().Top().Due(); }

    /// Queues `timer` to come due at `due`; it must not be queued already.
    void Push(TimerAction& timer, std::int64_t due);
    /// Takes the earliest timer out; the queue must not be empty.
    TimerAction& Pop() noexcept;
    /// Takes `timer` out wherever it stands; does nothing when it is not queued.
    void Erase(TimerAction& timer) noexcept;
    /// A timer taken out by `PopDue`, as its owner finds it again: by id and table slot.
    struct DueTimer
    {
        std::int64_t Id;
        std::uint32_t TableSlot;
    };
    /// Takes out every timer due at `now` (due time at or before it), earliest first, and appends
    /// them to `due`. The same as popping while `MinDue() <= now`, but a burst of due timers is
    /// taken out as one block and sorted, rather than sifted out one by one. Throws only before
    /// it has taken anything out.
    void PopDue(std::int64_t now, std::vector<DueTimer>& due);
    /// Forgets every timer, leaving each marked as not queued.
    void Clear() noexcept;

    /// Moves the horizon of the near heap to `now` + NearWindow when that is later than it is;
    /// the timers it passes cross over. Without it every timer waits in the far heap, which
    /// orders them just as well.
    void Advance(std::int64_t now)
    {
        // Inline: every update asks, and mostly the horizon is ahead already.
        if (now <= advancedAt)
        {
            return;
        }
        MoveHorizon(now);
    }

private:
    /// A queued timer: its due time, its order of queueing and its handle, as one signed 128-bit
    /// number with the due time in the upper half, so that one comparison of numbers orders by
    /// due time, then by order of queueing. The order takes 32 bits; the rare wrap-around
    /// renumbers the queued entries (`Renumber`).
    class Entry
    {
    public:
        __extension__ using Key = __int128;

        Entry() noexcept = default;
        Entry(std::int64_t due, std::uint32_t sequence, std::uint32_t handle) noexcept
            : key((static_cast<Key>(due) << 64U) |
                  static_cast<Key>((static_cast<std::uint64_t>(sequence) << 32U) | handle))
        {
        }

        [[nodiscard]] std::int64_t Due() const noexcept { return static_cast<std::int64_t>(key >> 64U); }
        [[nodiscard]] std::uint32_t Sequence() const noexcept
        {
            return static_cast<std::uint32_t>(static_cast<std::uint64_t>(key) >> 32U);
        }
        [[nodiscard]] std::uint32_t Handle() const noexcept { return static_cast<std::uint32_t>(key); }

        [[nodiscard]] bool Before(const Entry& other) const noexcept { return key < other.key; }

    private:
        Key key = 0;
    };
    static_assert(sizeof(Entry) == 16);

    static constexpr std::size_t Arity = 4;

    /// By queue handle: where the timer's entry stands (its slot, with `FarHeap` set in the far
    /// heap).
    using Positions = std::vector<std::uint32_t>;
    static constexpr std::uint32_t FarHeap = 1U << 31U;

    /// One 4-ary heap of entries, writing each entry's position into the shared table.
    class Heap
    {
    public:
        explicit Heap(std::uint32_t tag) noexcept : tag(tag) {}

        [[nodiscard]] std::size_t Count() const noexcept { return count; }
        [[nodiscard]] const Entry& Top() const noexcept { return At(0); }
        [[nodiscard]] const Entry& At(std::size_t slot) const noexcept
        {
            const std::size_t stored = slot + Offset;
            return lines[stored / Arity]
                .Entries[stored % Arity];  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
        }
        [[nodiscard]] Entry& At(std::size_t slot) noexcept
        {
            const std::size_t stored = slot + Offset;
            return lines[stored / Arity]
                .Entries[stored % Arity];  // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
        }

        /// Makes room for one more entry; the only step that can throw.
        void Reserve();
        /// After `Reserve`.
        void Push(const Entry& entry, Positions& positions) noexcept;
        /// Takes out the earliest entry.
        Entry RemoveTop(Positions& positions) noexcept;
        /// Takes out the entry at `slot`.
        Entry Remove(std::size_t slot, Positions& positions) noexcept;
        void Clear() noexcept { count = 0; }

        /// Appends every entry not after `limit` (a subtree at the top) to `found`, unordered.
        void CollectUpTo(const Entry& limit, std::vector<Entry>& found,
                         std::vector<std::size_t>& pending) const;
        /// Drops every entry not after `limit` and orders the rest into a heap again, in O(n).
        void DropUpTo(const Entry& limit, Positions& positions) noexcept;

    private:
        // Slot s is stored at s + Offset, so that the children of a node (slots 4k+1 .. 4k+4) fill
        // exactly one line.
        static constexpr std::size_t Offset = Arity - 1;
        struct alignas(64) Line
        {
            std::array<Entry, Arity> Entries;
        };

        [[nodiscard]] static std::size_t Parent(std::size_t slot) noexcept { return (slot - 1) / Arity; }
        /// The slot of the earliest child of `slot`, whose first child is `first` (< count).
        [[nodiscard]] std::size_t EarliestChild(std::size_t slot, std::size_t first) const noexcept;
        void Place(std::size_t slot, const Entry& entry, Positions& positions) noexcept;
        void SiftUp(std::size_t slot, Entry entry, Positions& positions) noexcept;
        void SiftDown(std::size_t slot, Entry entry, Positions& positions) noexcept;

        std::vector<Line> lines;
        std::size_t count = 0;
        std::uint32_t tag;
    };

    /// The heap whose top comes first. The tops are compared rather than trusted to the horizon,
    /// so the order is exact whatever the horizon did (a crossing cut short by a failed allocation
    /// included).
    template <typename Queue>
    [[nodiscard]] static auto& EarliestOf(Queue& queue) noexcept
    {
        if (queue.near.Count() == 0)
        {
            return queue.far;
        }
        return queue.far.Count() == 0 || queue.near.Top().Before(queue.far.Top()) ? queue.near : queue.far;
    }
    [[nodiscard]] const Heap& Earliest() const noexcept { return EarliestOf(*this); }
    [[nodiscard]] Heap& Earliest() noexcept { return EarliestOf(*this); }

    void MoveHorizon(std::int64_t now);
    [[nodiscard]] std::uint32_t TakeHandle(TimerAction& timer);
    void FreeHandle(TimerAction& timer) noexcept;
    void Renumber();

    Heap near{0};
    Heap far{FarHeap};
    /// Near timers are due before this, far ones at or after it.
    std::int64_t horizon = std::numeric_limits<std::int64_t>::min();
    /// The present of the last move of the horizon.
    std::int64_t advancedAt = std::numeric_limits<std::int64_t>::min();
    Positions positionOf;
    std::vector<TimerAction*> timerOf;
    std::vector<std::uint32_t> freeHandles;
    std::uint32_t nextSequence = 0;
    // Scratch space of PopDue, kept for its capacity.
    std::vector<Entry> dueEntries;
    std::vector<std::size_t> pendingSlots;
};

}  // namespace Vyr
