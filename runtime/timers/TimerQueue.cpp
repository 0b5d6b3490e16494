#include "runtime/timers/TimerQueue.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/timers/TimerAction.h"

namespace Vyr
{

// Defined first and inline, so the sifts are compiled into their callers rather than called
// through the shared library's symbol table.
inline void TimerQueue::Heap::Place(std::size_t slot, const Entry& entry, Positions& positions) noexcept
{
    At(slot) = entry;
    positions[entry.Handle()] = static_cast<std::uint32_t>(slot) | tag;
}

inline std::size_t TimerQueue::Heap::EarliestChild(std::size_t slot, std::size_t first) const noexcept
{
    // The children of `slot` are the whole line after the one `slot` is in (see Offset).
    const std::array<Entry, Arity>& children = lines[slot + 1].Entries;
    std::size_t best = 0;
    if (count - first >= Arity)
    {
        // A full line: a tournament of independent comparisons rather than a chain.
        const std::size_t left = children[1].Before(children[0]) ? 1 : 0;
        const std::size_t right = children[3].Before(children[2]) ? 3 : 2;
        // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index)
        best = children[right].Before(children[left]) ? right : left;
    }
    else
    {
        for (std::size_t other = 1; other < count - first; ++other)
        {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index)
            best = children[other].Before(children[best]) ? other : best;
        }
    }
    return first + best;
}

inline void TimerQueue::Heap::SiftUp(std::size_t slot, Entry entry, Positions& positions) noexcept
{
    while (slot > 0)
    {
        const std::size_t parent = Parent(slot);
        if (!entry.Before(At(parent)))
        {
            break;
        }
        Place(slot, At(parent), positions);
        slot = parent;
    }
    Place(slot, entry, positions);
}

inline void TimerQueue::Heap::SiftDown(std::size_t slot, Entry entry, Positions& positions) noexcept
{
    for (;;)
    {
        const std::size_t first = Arity * slot + 1;
        if (first >= count)
        {
            break;
        }
        const std::size_t earliest = EarliestChild(slot, first);
        const Entry& child = At(earliest);
        if (!child.Before(entry))
        {
            break;
        }
        Place(slot, child, positions);
        slot = earliest;
    }
    Place(slot, entry, positions);
}

void TimerQueue::Heap::Reserve()
{
    if ((count + Offset) / Arity >= lines.size())
    {
        lines.emplace_back();
    }
}

void TimerQueue::Heap::Push(const Entry& entry, Positions& positions) noexcept
{
    ++count;
    SiftUp(count - 1, entry, positions);
}

TimerQueue::Entry TimerQueue::Heap::RemoveTop(Positions& positions) noexcept
{
    const Entry removed = At(0);
    --count;
    if (count == 0)
    {
        return removed;
    }
    // Bottom-up: the hole at the top sinks along the earlier child to a leaf without comparing
    // with the entry that will fill it, then the last entry rises from there. That entry mostly
    // belongs near the bottom, so this saves a comparison on every level for a step or two up.
    const Entry last = At(count);
    std::size_t hole = 0;
    for (;;)
    {
        const std::size_t first = Arity * hole + 1;
        if (first >= count)
        {
            break;
        }
        const std::size_t earliest = EarliestChild(hole, first);
        Place(hole, At(earliest), positions);
        hole = earliest;
    }
    SiftUp(hole, last, positions);
    return removed;
}

TimerQueue::Entry TimerQueue::Heap::Remove(std::size_t slot, Positions& positions) noexcept
{
    const Entry removed = At(slot);
    --count;
    if (slot == count)
    {
        return removed;  // it was the last entry
    }
    // The last entry fills the hole; it may belong above or below it.
    const Entry last = At(count);
    if (slot > 0 && last.Before(At(Parent(slot))))
    {
        SiftUp(slot, last, positions);
    }
    else
    {
        SiftDown(slot, last, positions);
    }
    return removed;
}

void TimerQueue::Heap::CollectUpTo(const Entry& limit, std::vector<Entry>& found,
                                   std::vector<std::size_t>& pending) const
{
    pending.clear();
    if (count != 0 && !limit.Before(At(0)))
    {
        pending.push_back(0);
    }
    while (!pending.empty())
    {
        const std::size_t slot = pending.back();
        pending.pop_back();
        found.push_back(At(slot));
        const std::size_t first = Arity * slot + 1;
        const std::size_t end = std::min(first + Arity, count);
        for (std::size_t child = first; child < end; ++child)
        {
            if (!limit.Before(At(child)))
            {
                pending.push_back(child);
            }
        }
    }
}

void TimerQueue::Heap::DropUpTo(const Entry& limit, Positions& positions) noexcept
{
    std::size_t kept = 0;
    for (std::size_t slot = 0; slot < count; ++slot)
    {
        if (limit.Before(At(slot)))
        {
            At(kept++) = At(slot);
        }
    }
    count = kept;
    // Floyd's construction: sift each inner node down, the deepest first.
    for (std::size_t slot = count / Arity + 1; slot-- > 0;)
    {
        if (slot < count)
        {
            SiftDown(slot, At(slot), positions);
        }
    }
    // The sifts wrote the positions of the entries they moved; the others moved in the compaction.
    for (std::size_t slot = 0; slot < count; ++slot)
    {
        positions[At(slot).Handle()] = static_cast<std::uint32_t>(slot) | tag;
    }
}

std::uint32_t TimerQueue::TakeHandle(TimerAction& timer)
{
    if (!freeHandles.empty())
    {
        const std::uint32_t handle = freeHandles.back();
        freeHandles.pop_back();
        timerOf[handle] = &timer;
        return handle;
    }
    const std::size_t added = timerOf.size();
    if (added >= FarHeap)
    {
        throw std::length_error("too many timers queued");
    }
    // Room for every handle to be freed again, so that leaving the queue never allocates.
    freeHandles.reserve(added + 1);
    positionOf.resize(added + 1);
    timerOf.push_back(&timer);
    return static_cast<std::uint32_t>(added);
}

void TimerQueue::FreeHandle(TimerAction& timer) noexcept
{
    const auto handle = static_cast<std::uint32_t>(timer.queueHandle);
    timer.queueHandle = TimerAction::NotQueued;
    timerOf[handle] = nullptr;
    freeHandles.push_back(handle);  // within the capacity reserved when the handle was made
}

void TimerQueue::Push(TimerAction& timer, std::int64_t due)
{
    // Whatever can throw comes before the first change, so a failed push leaves the queue whole.
    if (nextSequence == std::numeric_limits<std::uint32_t>::max())
    {
        Renumber();
    }
    Heap& heap = due < horizon ? near : far;
    heap.Reserve();
    const std::uint32_t handle = TakeHandle(timer);
    timer.queueHandle = handle;
    heap.Push(Entry{due, nextSequence++, handle}, positionOf);
}

TimerAction& TimerQueue::Pop() noexcept
{
    Heap& heap = Earliest();
    TimerAction& top = *timerOf[heap.Top().Handle()];
    static_cast<void>(heap.RemoveTop(positionOf));
    FreeHandle(top);
    return top;
}

void TimerQueue::PopDue(std::int64_t now, std::vector<DueTimer>& due)
{
    if (Empty() || MinDue() > now)
    {
        return;
    }
    const auto taken = [&due](const TimerAction& timer) {
        due.push_back(DueTimer{timer.Id, timer.tableSlot});
    };
    // Far timers due already (the horizon was not moved in time) interleave with near ones: the
    // plain way keeps the order exact.
    if (far.Count() != 0 && far.Top().Due() <= now)
    {
        due.reserve(due.size() + Size());
        while (!Empty() && MinDue() <= now)
        {
            taken(Pop());
        }
        return;
    }
    // What can throw (growing the scratch space and the list) comes before any change.
    const Entry limit(now, std::numeric_limits<std::uint32_t>::max(),
                      std::numeric_limits<std::uint32_t>::max());
    dueEntries.clear();
    near.CollectUpTo(limit, dueEntries, pendingSlots);
    due.reserve(due.size() + dueEntries.size());
    // Sifting each out costs about log4(n) sifts of a line; rebuilding the rest costs about n
    // steps. The cheaper way wins.
    std::size_t depth = 1;
    for (std::size_t reach = Arity; reach < near.Count(); reach *= Arity)
    {
        ++depth;
    }
    if (dueEntries.size() * depth * 2 < near.Count())
    {
        for (std::size_t count = 0; count < dueEntries.size(); ++count)
        {
            taken(Pop());
        }
        return;
    }
    std::sort(dueEntries.begin(), dueEntries.end(),
              [](const Entry& lhs, const Entry& rhs) { return lhs.Before(rhs); });
    if (dueEntries.size() == near.Count())
    {
        near.Clear();
    }
    else
    {
        near.DropUpTo(limit, positionOf);
    }
    for (const Entry& entry : dueEntries)
    {
        TimerAction& timer = *timerOf[entry.Handle()];
        FreeHandle(timer);
        taken(timer);
    }
}

void TimerQueue::Erase(TimerAction& timer) noexcept
{
    if (timer.queueHandle == TimerAction::NotQueued)
    {
        return;
    }
    const std::uint32_t position = positionOf[timer.queueHandle];
    Heap& heap = (position & FarHeap) != 0 ? far : near;
    static_cast<void>(heap.Remove(position & ~FarHeap, positionOf));
    FreeHandle(timer);
}

void TimerQueue::Clear() noexcept
{
    for (const Heap* heap : {&near, &far})
    {
        for (std::size_t slot = 0; slot < heap->Count(); ++slot)
        {
            timerOf[heap->At(slot).Handle()]->queueHandle = TimerAction::NotQueued;
        }
    }
    near.Clear();
    far.Clear();
    std::fill(timerOf.begin(), timerOf.end(), nullptr);
    freeHandles.clear();
    for (std::size_t handle = 0; handle < timerOf.size(); ++handle)
    {
        freeHandles.push_back(static_cast<std::uint32_t>(handle));
    }
}

void TimerQueue::MoveHorizon(std::int64_t now)
{
    std::int64_t limit = 0;
    if (__builtin_add_overflow(now, NearWindow, &limit))
    {
        limit = std::numeric_limits<std::int64_t>::max();
    }
    advancedAt = now;
    if (limit <= horizon)
    {
        return;
    }
    // Each crossing keeps its sequence, so ties stay in the order of queueing.
    while (far.Count() != 0 && far.Top().Due() < limit)
    {
        near.Reserve();  // may throw: the timer stays far, and the horizon where it was
        near.Push(far.RemoveTop(positionOf), positionOf);
    }
    horizon = limit;
}

// The sequence counter is about to wrap: the queued entries are numbered afresh in their order,
// which changes no comparison between them, so both heaps stay heaps. Near entries all come
// before far ones.
void TimerQueue::Renumber()
{
    std::uint32_t rank = 0;
    for (Heap* heap : {&near, &far})
    {
        std::vector<std::size_t> order(heap->Count());
        for (std::size_t slot = 0; slot < order.size(); ++slot)
        {
            order[slot] = slot;
        }
        std::sort(order.begin(), order.end(),
                  [heap](std::size_t lhs, std::size_t rhs) { return heap->At(lhs).Before(heap->At(rhs)); });
        for (const std::size_t slot : order)
        {
            Entry& entry = heap->At(slot);
            entry = Entry(entry.Due(), rank++, entry.Handle());
        }
    }
    nextSequence = rank;
}

}  // namespace Vyr
