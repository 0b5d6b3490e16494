#include "runtime/EntitySerialization.h"

#include <utility>

#include "core/Exception.h"
#include "core/ObjectPool.h"
#include "runtime/Entity.h"

namespace Vyr
{
namespace
{

void CheckRestore(const Entity& parent, const std::unique_ptr<Entity>& member)
{
    if (!member)
    {
        throw ArgumentNullException("member");
    }
    if (parent.Domain() != nullptr || parent.Parent() != nullptr)
    {
        throw InvalidOperationException("only an entity outside the tree is restored: " + parent.ViewName());
    }
    if (dynamic_cast<const ISerializeToEntity*>(member.get()) == nullptr)
    {
        throw InvalidOperationException("only an ISerializeToEntity is serialised with its parent: " +
                                        member->ViewName());
    }
}

std::unique_ptr<EntitySet> NewSet()
{
    if (ObjectPool* pool = ObjectPool::Instance())
    {
        return pool->Fetch<EntitySet>();
    }
    return std::make_unique<EntitySet>();
}

}  // namespace

void EntitySerialization::AddRestoredChild(Entity& parent, std::unique_ptr<Entity> child)
{
    CheckRestore(parent, child);
    if (!parent.childrenDB)
    {
        parent.childrenDB = NewSet();
    }
    parent.childrenDB->insert(child.release());
}

void EntitySerialization::AddRestoredComponent(Entity& parent, std::unique_ptr<Entity> component)
{
    CheckRestore(parent, component);
    if (!parent.componentsDB)
    {
        parent.componentsDB = NewSet();
    }
    parent.componentsDB->insert(component.release());
}

}  // namespace Vyr
