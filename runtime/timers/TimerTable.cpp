#include "runtime/timers/TimerTable.h"

#include <stdexcept>
#include <utility>

namespace Vyr
{

std::int64_t TimerTable::Add(std::unique_ptr<TimerAction> timer)
{
    if (added >= (std::numeric_limits<std::int64_t>::max() >> SlotBits))
    {
        throw std::length_error("timer ids exhausted");
    }
    std::uint32_t slot = 0;
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        if (slots.size() > static_cast<std::size_t>(SlotMask))
        {
            throw std::length_error("too many timers");
        }
        // Room for every slot to be freed again, so that taking a timer out never allocates.
        freeSlots.reserve(slots.size() + 1);
        slots.emplace_back();
        slot = static_cast<std::uint32_t>(slots.size() - 1);
    }
    const std::int64_t id = ((added + 1) << SlotBits) | slot;
    ++added;
    timer->Id = id;
    slots[slot] = Slot{id, std::move(timer)};
    ++live;
    return id;
}

TimerAction* TimerTable::Find(std::int64_t id) const noexcept
{
    const auto slot = static_cast<std::size_t>(id & SlotMask);
    if (id <= 0 || slot >= slots.size() || slots[slot].Id != id)
    {
        return nullptr;
    }
    return slots[slot].Timer.get();
}

std::unique_ptr<TimerAction> TimerTable::Take(std::int64_t id) noexcept
{
    if (Find(id) == nullptr)
    {
        return nullptr;
    }
    const auto slot = static_cast<std::size_t>(id & SlotMask);
    slots[slot].Id = 0;
    freeSlots.push_back(static_cast<std::uint32_t>(slot));  // within the capacity reserved by Add
    --live;
    return std::move(slots[slot].Timer);
}

TimerTable TimerTable::TakeAll() noexcept
{
    TimerTable taken;
    taken.slots.swap(slots);
    taken.freeSlots.swap(freeSlots);
    taken.live = std::exchange(live, 0);
    taken.added = added;
    return taken;
}

}  // namespace Vyr
