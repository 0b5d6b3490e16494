#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/timers/TimerAction.h"

namespace Vyr
{

/// The live timers of a timer component, by id. Each timer lives in a slot of a compact table,
/// and a flat hash map finds the slot of an id, so adding, finding and removing a timer cost no
/// allocation once the tables have grown. A timer that fires leaves by its slot alone: its id's
/// entry goes stale (the slot no longer holds that id) and is swept out when the map would grow,
/// so firing a burst of timers touches their slots and nothing scattered. Ids count the timers
/// added, from 1, and are never reused.
class TimerTable
{
public:
    [[nodiscard]] std::size_t Size() const noexcept { return live; }
    [[nodiscard]] bool Empty() const noexcept { return live == 0; }

    /// Makes `timer` live under a new id, which it returns and stores in the timer.
    std::int64_t Add(std::unique_ptr<TimerAction> timer);
    /// The live timer of that id, or null (also for 0 and for ids this table never gave).
    [[nodiscard]] TimerAction* Find(std::int64_t id) const noexcept;
    /// Takes the live timer of that id out; null when there is none.
    [[nodiscard]] std::unique_ptr<TimerAction> Take(std::int64_t id) noexcept;

    /// Where a live timer stands, to find it again without the map (see `FindAt`).
    [[nodiscard]] static std::uint32_t SlotOf(const TimerAction& timer) noexcept { return timer.tableSlot; }
    /// The live timer of `id` when `slot` still holds it, else null.
    [[nodiscard]] TimerAction* FindAt(std::uint32_t slot, std::int64_t id) const noexcept
    {
        return slot < slots.size() && slots[slot].Id == id && id != 0 ? slots[slot].Timer.get() : nullptr;
    }
    /// Takes out the live timer that `FindAt(slot, id)` finds.
    [[nodiscard]] std::unique_ptr<TimerAction> TakeAt(std::uint32_t slot) noexcept;
    /// Takes every live timer out into the table returned; later ids still differ from all given
    /// before.
    [[nodiscard]] TimerTable TakeAll() noexcept;
    /// Calls `visit` with each live timer.
    template <typename Visit>
    void ForEach(const Visit& visit) const
    {
        for (const Slot& slot : slots)
        {
            if (slot.Id != 0)
            {
                visit(*slot.Timer);
            }
        }
    }

private:
    struct Slot
    {
        std::int64_t Id = 0;
        std::unique_ptr<TimerAction> Timer;
    };

    std::vector<Slot> slots;
    /// Id to slot; also ids of timers that fired since the last sweep (stale).
    absl::flat_hash_map<std::int64_t, std::uint32_t> index;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    std::int64_t added = 0;
};

}  // namespace Vyr
