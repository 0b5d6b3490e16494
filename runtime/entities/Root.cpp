#include "runtime/entities/Root.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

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

std::size_t Root::InstanceIndex::Home(std::int64_t instanceId) const noexcept
{
    // Instance ids count up within a second (the low 18 bits), and the frame drains look them up
    // in that order: neighbours stay neighbours, so a drain walks the table nearly in sequence.
    // The second and the process only move the run to another place in the table.
    const auto bits = static_cast<std::uint64_t>(instanceId);
    return static_cast<std::size_t>(bits + (bits >> 18U) * 0x9E3779B97F4A7C15ULL) & (slots.size() - 1);
}

void Root::InstanceIndex::Grow()
{
    // Room for twice the live entities at most half full, so a table of removals shrinks back.
    std::size_t capacity = 64;
    while (capacity < live * 4)
    {
        capacity *= 2;
    }
    spare.assign(capacity, Slot{});  // within its capacity when the size stays
    spare.swap(slots);
    live = 0;
    used = 0;
    for (const Slot& slot : spare)
    {
        if (slot.entity != nullptr)
        {
            static_cast<void>(Insert(slot.instanceId, slot.entity));
        }
    }
}

bool Root::InstanceIndex::Insert(std::int64_t instanceId, Entity* entity)
{
    if ((used + 1) * 2 > slots.size())
    {
        Grow();
    }
    const std::size_t mask = slots.size() - 1;
    Slot* reusable = nullptr;
    for (std::size_t index = Home(instanceId);; index = (index + 1) & mask)
    {
        Slot& slot = slots[index];
        if (!slot.used)
        {
            Slot& target = reusable != nullptr ? *reusable : slot;
            if (!target.used)
            {
                ++used;
            }
            target = Slot{instanceId, entity, true};
            ++live;
            return true;
        }
        if (slot.entity != nullptr && slot.instanceId == instanceId)
        {
            return false;
        }
        if (slot.entity == nullptr && reusable == nullptr)
        {
            reusable = &slot;
        }
    }
}

void Root::InstanceIndex::Erase(std::int64_t instanceId) noexcept
{
    if (slots.empty())
    {
        return;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t index = Home(instanceId); slots[index].used; index = (index + 1) & mask)
    {
        Slot& slot = slots[index];
        if (slot.entity != nullptr && slot.instanceId == instanceId)
        {
            slot.entity = nullptr;
            --live;
            return;
        }
    }
}

Entity* Root::InstanceIndex::Find(std::int64_t instanceId) const noexcept
{
    if (slots.empty())
    {
        return nullptr;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t index = Home(instanceId); slots[index].used; index = (index + 1) & mask)
    {
        const Slot& slot = slots[index];
        if (slot.entity != nullptr && slot.instanceId == instanceId)
        {
            return slot.entity;
        }
    }
    return nullptr;
}

void Root::Awake()
{
    scene = EntitySceneFactory::CreateScene(0, SceneType::Process, "Process");
}

void Root::Add(Entity* entity)
{
    if (!allEntities.Insert(entity->InstanceId(), entity))
    {
        throw ArgumentException("An item with the same key has already been added. Key: " +
                                std::to_string(entity->InstanceId()));
    }
}

void Root::Remove(std::int64_t instanceId) noexcept
{
    allEntities.Erase(instanceId);
}

Entity* Root::Get(std::int64_t instanceId) const noexcept
{
    return allEntities.Find(instanceId);
}

void Root::Dispose()
{
    if (scene != nullptr)
    {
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
