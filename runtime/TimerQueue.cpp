/*
 * Keeps timers in a binary heap whose front is the entry that Entry::Before ranks first. Each
 * timer stores its own slot, so Erase reaches it without a search. Entries therefore move only
 * through Place, which updates the heap and the timer together.
 */
#include "runtime/TimerQueue.h"

#include "runtime/TimerAction.h"

namespace Vyr
{

void TimerQueue::Push(TimerAction& timer, std::int64_t due)
{
    // Grown before anything else changes, so a failed allocation leaves the timer unqueued; SiftUp
    // overwrites the blank entry.
    heap.emplace_back();
    SiftUp(heap.size() - 1, Entry{due, nextSequence++, &timer});
}

TimerAction& TimerQueue::Pop() noexcept
{
    TimerAction& top = *heap.front().Timer;
    top.queueSlot = TimerAction::NotQueued;
    const Entry last = heap.back();
    heap.pop_back();
    // A lone entry was its own last: sifting it would write into an empty heap and mark it queued
    // again.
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
    // After the pop, the size equals the last entry's old slot: erasing slot 4 of 5 leaves size 4,
    // with no hole.
    if (slot == heap.size())
    {
        return;  // it was the last entry
    }
    // The entry moved into the hole may belong above or below it.
    if (slot > 0 && last.Before(heap[(slot - 1) / 2]))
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

void TimerQueue::Place(std::size_t slot, const Entry& entry) noexcept
{
    heap[slot] = entry;
    entry.Timer->queueSlot = slot;
}

void TimerQueue::SiftUp(std::size_t slot, Entry entry) noexcept
{
    while (slot > 0)
    {
        const std::size_t parent = (slot - 1) / 2;
        if (!entry.Before(heap[parent]))
        {
            break;
        }
        Place(slot, heap[parent]);
        slot = parent;
    }
    Place(slot, entry);
}

void TimerQueue::SiftDown(std::size_t slot, Entry entry) noexcept
{
    const std::size_t count = heap.size();
    for (;;)
    {
        std::size_t child = 2 * slot + 1;
        if (child >= count)
        {
            break;
        }
        // The earlier child must rise, since it becomes its sibling's parent; slot 1 compares 3
        // and 4.
        if (child + 1 < count && heap[child + 1].Before(heap[child]))
        {
            ++child;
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

}  // namespace Vyr
