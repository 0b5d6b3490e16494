#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/timers/TimerAction.h"

namespace Vyr
{

/// The live timers of a timer component, by id. A timer's id names the slot that holds it, so
/// finding, adding and removing a timer is one step into a compact table, with no hashing and no
/// allocation once the table has grown: firing a thousand timers touches a thousand slots, not a
/// thousand scattered nodes of a map. Ids are unique for the life of the table (never reused,
/// never 0) and grow with each timer added; slots are reused, the id's upper part tells uses apart.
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
    // The low bits of an id are its slot, the high ones count the timers added.
    static constexpr unsigned SlotBits = 24;
    static constexpr std::int64_t SlotMask = (std::int64_t{1} << SlotBits) - 1;

    struct Slot
    {
        std::int64_t Id = 0;
        std::unique_ptr<TimerAction> Timer;
    };

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    std::int64_t added = 0;
};

}  // namespace Vyr
