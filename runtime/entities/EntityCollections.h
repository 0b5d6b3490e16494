#pragma once

#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "core/Object.h"

namespace Vyr
{

class Entity;

// The tables an entity keeps of what it owns. They are pooled objects, so an entity that gains
// and loses children every frame reuses the same tables. They point at entities and own none:
// ownership lies in the tree's links, and the tables are views of it.

/// Children by entity id.
class EntityChildMap final : public Object, public std::unordered_map<std::int64_t, Entity*>
{
};

/// Components by their own runtime type.
class EntityComponentMap final : public Object, public std::unordered_map<std::type_index, Entity*>
{
};

/// The children or components that are serialised with their parent.
class EntitySet final : public Object, public std::unordered_set<Entity*>
{
};

}  // namespace Vyr
