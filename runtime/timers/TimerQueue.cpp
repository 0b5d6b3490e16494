#include "runtime/timers/TimerQueue.h"

#include "runtime/timers/TimerAction.h"

namespace Vyr
{

// Defined first and inline, so the sifts are compiled into their callers rather than called
// through the shared library's symbol table.
inline void TimerQueue::Place(std::size_t slot, const Entry& entry) noexcept
{
    heap[slot] = entry;
    entry.Timer->queueSlot = slot;
}

inline void TimerQueue::SiftUp(std::size_t slot, Entry entry) noexcept
{
    while (slot > 0)
    {
        const std::size_t parent = Parent(slot);
        if (!entry.Before(heap[parent]))
        {
            break;
        }
        Place(slot, heap[parent]);
        slot = parent;
    }
    Place(slot, entry);
}

inline void TimerQueue::SiftDown(std::size_t slot, Entry entry) noexcept
{
    const std::size_t count = heap.size();
    for (;;)
    {
        const std::size_t first = Arity * slot + 1;
        if (first >= count)
        {
            break;
        }
        const std::size_t last = first + Arity < count ? first + Arity : count;
        std::size_t child = first;
        for (std::size_t other = first + 1; other < last; ++other)
        {
            child = heap[other].Before(heap[child]) ? other : child;
        }
        if (!heap[child].Before(entry))
        {
            break;
        }
        Place(slot, heap[child]);
        slot = child;
    }
    Place(slot, entry);
}

void TimerQueue::Push(TimerAction& timer, std::int64_t due)
{
    heap.emplace_back();
    SiftUp(heap.size() - 1, Entry{due, nextSequence++, &timer});
}

TimerAction& TimerQueue::Pop() noexcept
{
    TimerAction& top = *heap.front().Timer;
    top.queueSlot = TimerAction::NotQueued;
    const Entry last = heap.back();
    heap.pop_back();
    if (!heap.empty())
    {
        SiftDown(0, last);
    }
    return top;
}

void TimerQueue::Erase(TimerAction& timer) noexcept
{
    const std::size_t slot = timer.queueSlot;
    if (slot == TimerAction::NotQueued)
    {
        return;
    }
    timer.queueSlot = TimerAction::NotQueued;
    const Entry last = heap.back();
    heap.pop_back();
    if (slot == heap.size())
    {
        return;  // it was the last entry
    }
    // The entry moved into the hole may belong above or below it.
    if (slot > 0 && last.Before(heap[Parent(slot)]))
    {
        SiftUp(slot, last);
    }
    else
    {
        SiftDown(slot, last);
    }
}

void TimerQueue::Clear() noexcept
{
    for (const Entry& entry : heap)
    {
        entry.Timer->queueSlot = TimerAction::NotQueued;
    }
    heap.clear();
}

}  // namespace Vyr
