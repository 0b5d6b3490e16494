/*
 * Resizes and repairs the instance-id index, creates and disposes the top scene, and formats the
 * statistics. The index probes linearly over a power-of-two slot array: an insert that would pass
 * half full first rebuilds it at double size, and an erase closes its gap and may rebuild at half
 * size. Either can move entries, so a slot position must not be kept across them.
 */
#include "runtime/entities/Root.h"

#include <algorithm>
#include <bit>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/errors/CollectionErrors.h"
#include "core/errors/Exception.h"
#include "core/text/Format.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntitySceneFactory.h"
#include "runtime/entities/EntityTypeName.h"
#include "runtime/entities/Scene.h"

namespace Vyr
{
namespace
{

/// Types in the order they were first met, each once.
class OrderedTypes
{
public:
    void Add(std::type_index type)
    {
        if (seen.insert(type).second)
        {
            types.push_back(type);
        }
    }
    [[nodiscard]] const std::vector<std::type_index>& Types() const noexcept { return types; }

private:
    std::vector<std::type_index> types;
    std::unordered_set<std::type_index> seen;
};

}  // namespace

void Root::InstanceIndex::Rebuild(std::size_t capacity)
{
    // The allocation comes before any member changes, so a failure here leaves the old table
    // intact; Shrink relies on that.
    std::vector<Slot> previous(capacity);
    previous.swap(slots);
    // Needs a power of two: 64 slots give 6 index bits and a shift of 58.
    shift = 64U - static_cast<unsigned>(std::countr_zero(capacity));
    live = 0;
    for (const Slot& slot : previous)
    {
        if (slot.entity != nullptr)
        {
            Place(slot);
        }
    }
}

// Skips the duplicate check of Insert, because the entries come from a table where each id was
// already unique. Needs a free slot, or the probe would not end.
void Root::InstanceIndex::Place(const Slot& entry) noexcept
{
    const std::size_t mask = slots.size() - 1;
    std::size_t index = Home(entry.instanceId);
    while (slots[index].entity != nullptr)
    {
        index = (index + 1) & mask;
    }
    slots[index] = entry;
    ++live;
}

bool Root::InstanceIndex::GrowAndInsert(std::int64_t instanceId, Entity* entity)
{
    // With 64 slots the 33rd insert lands here, as 33 * 2 exceeds 64. Growth precedes the
    // duplicate check, so even a refused id can enlarge the table.
    Rebuild(slots.empty() ? MinCapacity : slots.size() * 2);
    return Insert(instanceId, entity);
}

void Root::InstanceIndex::EraseMovingBack(std::size_t at) noexcept
{
    if (slots[(at + 1) & (slots.size() - 1)].entity != nullptr)
    {
        at = MoveBackInto(at);
    }
    Vacate(at);
    // Vacate has already lowered the count, so this is the same test Erase made with live - 1.
    if (MostlyEmptyWith(live))
    {
        Shrink();
    }
}

std::size_t Root::InstanceIndex::MoveBackInto(std::size_t gap) noexcept
{
    const std::size_t mask = slots.size() - 1;
    // Entries after the gap that would no longer be found past it move back into it, so no
    // removal leaves a marker behind and probes stay as short as the table's fill allows.
    for (std::size_t next = (gap + 1) & mask; slots[next].entity != nullptr; next = (next + 1) & mask)
    {
        // With the gap at 5 and an entry at 6, home 5 gives 1 >= 1 and the entry moves; home 6
        // gives 0 >= 1 and it stays, since a probe from 6 would miss slot 5. The mask keeps the
        // distances right across the wrap.
        const std::size_t home = Home(slots[next].instanceId);
        // The entry may fill the gap when its home is not cyclically within (gap, next].
        if (((next - home) & mask) >= ((next - gap) & mask))
        {
            slots[gap] = slots[next];
            gap = next;
        }
    }
    return gap;
}

void Root::InstanceIndex::Shrink() noexcept
{
    // Failing to allocate only keeps the larger table.
    try
    {
        // At 128 slots this runs with 15 entries left; in 64 slots they are still well below half
        // full, so the next insert does not grow the table again.
        Rebuild(slots.size() / 2);
    }
    catch (...)
    {
    }
}

void Root::Awake()
{
    scene = EntitySceneFactory::CreateScene(0, SceneType::Process, "Process");
}

void Root::Add(Entity* entity)
{
    Add(entity->InstanceId(), entity);
}

void Root::ThrowTaken(std::int64_t instanceId)
{
    CollectionErrors::ThrowDuplicateKey(instanceId);
}

void Root::Dispose()
{
    if (scene != nullptr)
    {
        // The member is cleared first, so a repeated or nested call finds null and does nothing.
        Vyr::Scene* top = std::exchange(scene, nullptr);
        top->Dispose();
    }
}

std::string Root::ToString() const
{
    OrderedTypes noParent;
    OrderedTypes noDomain;
    OrderedTypes counted;
    std::unordered_map<std::type_index, int> counts;
    allEntities.ForEach(
        [&](const Entity* entity)
        {
            const std::type_index type = typeid(*entity);
            if (entity->Parent() == nullptr)
            {
                noParent.Add(type);
            }
            if (entity->Domain() == nullptr)
            {
                noDomain.Add(type);
            }
            counted.Add(type);
            ++counts[type];
        });

    std::string text;
    text += "not set parent type: \n";
    for (const auto type : noParent.Types())
    {
        text += "\t" + SimpleTypeNameOf(type) + "\n";
    }
    text += "not set domain type: \n";
    for (const auto type : noDomain.Types())
    {
        text += "\t" + SimpleTypeNameOf(type) + "\n";
    }
    text += "Entity Count: \n";
    std::vector<std::type_index> byCount = counted.Types();
    // Stable, so types with equal counts keep the order in which the index walk met them.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&counts](std::type_index a, std::type_index b) { return counts.at(a) > counts.at(b); });
    for (const auto type : byCount)
    {
        const int count = counts.at(type);
        if (count == 1)
        {
            continue;
        }
        text += Format("\t{0}: {1}", SimpleTypeNameOf(type), count) + "\n";
    }
    return text;
}

}  // namespace Vyr
