#include "runtime/timers/TimerTable.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace Vyr
{

std::int64_t TimerTable::Add(std::unique_ptr<TimerAction> timer)
{
    // What can throw comes first: a failed add changes nothing.
    if (freeSlots.empty())
    {
        if (slots.size() >= std::numeric_limits<std::uint32_t>::max())
        {
            throw std::length_error("too many timers");
        }
        // Room for every slot to be freed again, so that taking a timer out never allocates.
        freeSlots.reserve(slots.size() + 1);
        slots.emplace_back();
        freeSlots.push_back(static_cast<std::uint32_t>(slots.size() - 1));
    }
    if (index.size() >= 2 * live + 64)
    {
        // Mostly stale entries of timers that fired: sweeping them keeps the map at the size of
        // the live timers, each sweep paid for by as many fired timers.
        for (auto entry = index.begin(); entry != index.end();)
        {
            const auto stale = entry++;
            if (slots[stale->second].Id != stale->first)
            {
                index.erase(stale);
            }
        }
    }
    const std::int64_t id = added + 1;
    const std::uint32_t slot = freeSlots.back();
    index.insert_or_assign(id, slot);
    freeSlots.pop_back();
    added = id;
    timer->Id = id;
    timer->tableSlot = slot;
    slots[slot] = Slot{id, std::move(timer)};
    ++live;
    return id;
}

TimerAction* TimerTable::Find(std::int64_t id) const noexcept
{
    const auto found = index.find(id);
    return found == index.end() ? nullptr : FindAt(found->second, id);
}

std::unique_ptr<TimerAction> TimerTable::Take(std::int64_t id) noexcept
{
    const auto found = index.find(id);
    if (found == index.end() || FindAt(found->second, id) == nullptr)
    {
        return nullptr;
    }
    const std::uint32_t slot = found->second;
    index.erase(found);
    return TakeAt(slot);
}

std::unique_ptr<TimerAction> TimerTable::TakeAt(std::uint32_t slot) noexcept
{
    slots[slot].Id = 0;
    freeSlots.push_back(slot);  // within the capacity reserved by Add
    --live;
    return std::move(slots[slot].Timer);
}

TimerTable TimerTable::TakeAll() noexcept
{
    TimerTable taken;
    taken.slots.swap(slots);
    taken.freeSlots.swap(freeSlots);
    taken.index.swap(index);
    taken.live = std::exchange(live, 0);
    taken.added = added;
    return taken;
}

}  // namespace Vyr
