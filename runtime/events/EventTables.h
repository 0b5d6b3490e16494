#pragma once

#include <absl/container/flat_hash_map.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/reflection/TypeKey.h"
#include "runtime/entities/SceneType.h"
#include "runtime/events/InstanceQueueIndex.h"

namespace Vyr
{

class IAddComponentSystem;
class IDeserializeSystem;
class IDestroySystem;
class IEvent;
class IGetComponentSystem;
class IInvoke;
class ILateUpdateSystem;
class ILoadSystem;
class ISystemType;
class IUpdateSystem;
class TypeInfo;

// The tables the event system's scan builds: which types carry an attribute, the systems by
// entity type, the event handlers and the invoke handlers by argument type. They point to the
// handler objects the scan made; the event system owns both.

/// The types that carry one attribute class, in the order the scan found them.
class TypeSet
{
public:
    void Add(const TypeInfo* type)
    {
        if (index.insert(type).second)
        {
            types.push_back(type);
        }
    }
    [[nodiscard]] bool Contains(const TypeInfo* type) const { return index.contains(type); }
    [[nodiscard]] std::size_t Size() const noexcept { return types.size(); }
    [[nodiscard]] bool Empty() const noexcept { return types.empty(); }
    [[nodiscard]] auto begin() const noexcept { return types.begin(); }
    [[nodiscard]] auto end() const noexcept { return types.end(); }

private:
    std::vector<const TypeInfo*> types;
    std::unordered_set<const TypeInfo*> index;
};

/// An event handler and the scene type its attribute names.
struct EventInfo
{
    IEvent* Event = nullptr;
    Vyr::SceneType SceneType = Vyr::SceneType::None;
    // The handler as the AEvent<A> it was last published as, so a publish casts once.
    mutable const std::type_info* castTo = nullptr;
    mutable void* cast = nullptr;
};

/// An invoke handler under its key, with the base it was last called through.
struct InvokeEntry
{
    IInvoke* Handler = nullptr;
    mutable const std::type_info* castTo = nullptr;
    mutable void* cast = nullptr;
};
using InvokeMap = std::unordered_map<std::int32_t, InvokeEntry>;

/// The systems of one entity type.
class OneTypeSystems
{
public:
    /// System interface type to the systems registered under it, in registration order.
    absl::flat_hash_map<TypeKey::Value, std::vector<ISystemType*>> Map;
    /// True at each frame queue index one of the type's systems asked for.
    std::array<bool, static_cast<std::size_t>(InstanceQueueIndex::Max)> QueueFlag{};

    /// The systems of one of the framework's fixed interfaces, checked once at registration to
    /// implement it, so the frame drains and the tree's calls need neither a lookup nor a cast.
    template <typename System>
    [[nodiscard]] const std::vector<System*>& Of() const noexcept
    {
        return std::get<std::vector<System*>>(typed);
    }

    /// Fills the fixed-interface lists from `Map`; called once the scan is complete.
    void Seal();

private:
    std::tuple<std::vector<IUpdateSystem*>, std::vector<ILateUpdateSystem*>, std::vector<ILoadSystem*>,
               std::vector<IDestroySystem*>, std::vector<IDeserializeSystem*>,
               std::vector<IAddComponentSystem*>, std::vector<IGetComponentSystem*>>
        typed;
};

/// The systems by entity type.
class TypeSystems
{
public:
    OneTypeSystems& GetOrCreateOneTypeSystems(std::type_index type) { return typeSystemsMap[type]; }
    void Seal();
    [[nodiscard]] const OneTypeSystems* GetOneTypeSystems(std::type_index type) const;
    /// The systems of that entity type for that interface, or null.
    [[nodiscard]] const std::vector<ISystemType*>* GetSystems(std::type_index type,
                                                              std::type_index systemType) const;

private:
    std::unordered_map<std::type_index, OneTypeSystems> typeSystemsMap;
};

}  // namespace Vyr
