#include "runtime/Root.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Exception.h"
#include "core/Format.h"
#include "runtime/Entity.h"
#include "runtime/EntitySceneFactory.h"
#include "runtime/EntityTypeName.h"
#include "runtime/Scene.h"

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

void Root::Awake()
{
    scene = EntitySceneFactory::CreateScene(0, SceneType::Process, "Process");
}

void Root::Add(Entity* entity)
{
    if (!allEntities.try_emplace(entity->InstanceId(), entity).second)
    {
        throw ArgumentException("An item with the same key has already been added. Key: " +
                                std::to_string(entity->InstanceId()));
    }
}

void Root::Remove(std::int64_t instanceId) noexcept
{
    allEntities.erase(instanceId);
}

Entity* Root::Get(std::int64_t instanceId) const noexcept
{
    const auto found = allEntities.find(instanceId);
    return found == allEntities.end() ? nullptr : found->second;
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
    for (const auto& entry : allEntities)
    {
        const Entity* entity = entry.second;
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
    }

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
