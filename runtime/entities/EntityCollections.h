#pragma once

#include <absl/container/flat_hash_set.h>

#include <cstdint>

#include "core/Object.h"
#include "core/reflection/TypeKey.h"
#include "runtime/entities/EntityTable.h"

namespace Vyr
{

class Entity;

// The tables an entity keeps of what it owns. They are pooled objects, so an entity that gains
// and loses children every frame reuses the same tables. They point at entities and own none:
// ownership lies in the tree's links, and the tables are views of it. They are flat tables: an
// entry needs no node of its own, so a pooled table that has grown once adds and removes entries
// without allocating, and the few members most entities have are found without hashing.

/// Children by entity id.
class EntityChildMap final : public Object, public EntityTable<std::int64_t>
{
};

/// Components by the key of their own runtime type (no type name is hashed to find one).
class EntityComponentMap final : public Object, public EntityTable<TypeKey::Value>
{
};

/// The children or components that are serialised with their parent.
class EntitySet final : public Object, public absl::flat_hash_set<Entity*>
{
};

}  // namespace Vyr
