#pragma once

#include <memory>

namespace Vyr
{

class Entity;
class EntitySet;
template <typename T>
class TypeBuilder;

/// What readers and writers of serialized entities use to reach the serialisable sets: the
/// children ("Children") and components ("C") that are written with their parent. A restored
/// entity arrives with only these sets filled; its tables are rebuilt from them when it joins a
/// tree. Until then the restored entity owns the members of its sets.
class EntitySerialization
{
public:
    EntitySerialization() = delete;

    /// Puts a restored child into the set of a restored (not yet attached) parent. Throws
    /// InvalidOperationException when the parent is attached already or the child is not an
    /// `ISerializeToEntity`.
    static void AddRestoredChild(Entity& parent, std::unique_ptr<Entity> child);
    static void AddRestoredComponent(Entity& parent, std::unique_ptr<Entity> component);

    /// The registration of `Entity`: its id ("_id") and the two sets ("Children", "C"); the
    /// status, the links and the tables are never written.
    static void Describe(TypeBuilder<Entity>& type);
};

}  // namespace Vyr
