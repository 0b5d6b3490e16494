#include "runtime/entities/Entity.h"

#include <array>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/MainThread.h"
#include "core/ObjectPool.h"
#include "core/errors/CollectionErrors.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/ObjectFactory.h"
#include "runtime/entities/EntityTypeName.h"
#include "runtime/entities/Root.h"
#include "runtime/ids/IdGenerater.h"

namespace Vyr
{
namespace
{

/// Entities disposed since the last `ReleaseDisposed`, pooled and unpooled alike. Their memory
/// outlives `Dispose` by one more release: an entity disposed early in a frame (by work that runs
/// before the event system's update) is still readable when the frame ends, and goes at the
/// update of the frame after. A pooled one goes back to the pool only then, so nothing that runs
/// in the frame of its disposal (the rest of a drain above all) is handed the same object as
/// another entity.
struct DisposedEntity
{
    // Owned by the list that holds the entry.
    Entity* entity;
    // The key of its runtime type when it goes back to the pool, 0 otherwise.
    TypeKey::Value poolKey;
};

/// Three lists that take turns: the one filling with this frame's disposals, the one the next
/// release frees, and an empty one that fills while a release runs. They keep their capacity, so
/// a steady frame allocates nothing, and a release moves an index instead of the lists.
class DisposedGenerations
{
public:
    constexpr DisposedGenerations() = default;
    DisposedGenerations(const DisposedGenerations&) = delete;
    DisposedGenerations& operator=(const DisposedGenerations&) = delete;
    DisposedGenerations(DisposedGenerations&&) = delete;
    DisposedGenerations& operator=(DisposedGenerations&&) = delete;
    /// At process end what is left goes.
    ~DisposedGenerations()
    {
        for (std::vector<DisposedEntity>& list : lists)
        {
            for (const DisposedEntity& disposed : list)
            {
                std::unique_ptr<Entity>{disposed.entity}.reset();
            }
        }
    }

    [[nodiscard]] std::vector<DisposedEntity>& Filling() noexcept { return *filling; }

    /// Starts a release: returns the list filled before the last one, whose entities go now,
    /// and turns to the empty list for the disposals that come meanwhile. The list filled until
    /// now goes at the next release.
    [[nodiscard]] std::vector<DisposedEntity>& BeginRelease() noexcept
    {
        std::vector<DisposedEntity>* released = Next(filling);
        filling = Next(released);
        releasing = true;
        return *released;
    }
    /// Empties the released list, which becomes the spare one.
    void EndRelease(std::vector<DisposedEntity>& released) noexcept
    {
        released.clear();
        releasing = false;
    }
    /// A release asked for by code that a release runs (a destructor) waits for the next one:
    /// it would turn the lists under the one being walked.
    [[nodiscard]] bool IsReleasing() const noexcept { return releasing; }

private:
    [[nodiscard]] std::vector<DisposedEntity>* Next(std::vector<DisposedEntity>* list) noexcept
    {
        return list == &lists.back() ? lists.data() : list + 1;
    }

    std::array<std::vector<DisposedEntity>, 3> lists;
    // A pointer rather than an index, so a disposal reaches its list with one load.
    std::vector<DisposedEntity>* filling = lists.data();
    bool releasing = false;
};

// Constant-initialised, so that every disposal reaches it without a guard of first use.
constinit DisposedGenerations disposedGenerations;

[[gnu::noinline]] void GrowDisposedList() noexcept
{
    std::vector<DisposedEntity>& disposed = disposedGenerations.Filling();
    disposed.reserve(disposed.empty() ? 64 : disposed.capacity() * 2);
}

/// Hands a released entity to the pool when it came from there and the pool has room; frees it
/// otherwise.
void RecycleOrFree(const DisposedEntity& released, ObjectPool* pool) noexcept
{
    std::unique_ptr<Entity> entity{released.entity};
    if (released.poolKey == 0 || pool == nullptr)
    {
        return;
    }
    try
    {
        pool->Recycle(std::move(entity), released.poolKey);
    }
    catch (...)
    {
        // Recycling off the main thread is refused; the entity is freed instead.
    }
}

template <typename T>
[[gnu::always_inline]] inline std::unique_ptr<T> FetchTable()
{
    if (ObjectPool* pool = ObjectPool::Instance())
    {
        return pool->Fetch<T>();
    }
    return std::make_unique<T>();
}

/// The table, fetched first when the entity has none yet.
template <typename T>
[[gnu::always_inline]] inline T& TableOf(std::unique_ptr<T>& table)
{
    if (!table)
    {
        table = FetchTable<T>();
    }
    return *table;
}

// Always inline, as fetching: a parent whose only child comes and goes every frame (a scene's)
// makes both every time.
template <typename T>
[[gnu::always_inline]] inline void RecycleTable(std::unique_ptr<T>& table)
{
    if (ObjectPool* pool = ObjectPool::Instance())
    {
        pool->Recycle(std::move(table), TypeKeyOf<T>());
    }
    table.reset();
}

/// The simple name of the entity's runtime type, which the tree's own texts carry (a scene's view
/// name adds its scene type; these texts do not).
std::string TypeNameOf(const Entity& entity)
{
    return SimpleTypeNameOf(typeid(entity));
}

// Out of line, as the duplicate-key throw: building the message would otherwise give the paths
// every creation takes a stack frame.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowInvalidOperation(const char* message)
{
    throw InvalidOperationException(message);
}

/// A copy of a table's entities, for passes that run game code which may edit the table.
template <typename Table>
std::vector<Entity*> Snapshot(const Table& table)
{
    std::vector<Entity*> entities;
    entities.reserve(table.size());
    for (const auto& entry : table)
    {
        entities.push_back(entry.second);
    }
    return entities;
}

}  // namespace

Entity::~Entity()
{
    // Only an entity freed while still registered is queued; its places must not outlive it.
    if (IsQueued())
    {
        LeaveQueues();
    }
    // A restored subtree that never joined the tree is owned through its sets; once attached,
    // its members are linked and disposal empties the sets.
    if (childrenDB || componentsDB) [[unlikely]]
    {
        FreeUnlinkedMembers();
    }
}

void Entity::FreeUnlinkedMembers() noexcept
{
    for (EntitySet* set : {childrenDB.get(), componentsDB.get()})
    {
        if (set == nullptr)
        {
            continue;
        }
        for (Entity* member : *set)
        {
            if (member->parent == nullptr && member->domain == nullptr)
            {
                std::unique_ptr<Entity> owned(member);
            }
        }
    }
}

EntityChildMap& Entity::Children()
{
    MainThread::Check("Entity");
    return TableOf(children);
}

EntityComponentMap& Entity::Components()
{
    MainThread::Check("Entity");
    return TableOf(components);
}

std::string Entity::ViewName() const
{
    return SimpleTypeNameOf(typeid(*this));
}

std::unique_ptr<Entity> Entity::Create(std::type_index type, bool isFromPool)
{
    MainThread::Check("Entity");
    std::unique_ptr<Object> object;
    ObjectPool* pool = ObjectPool::Instance();
    if (isFromPool && pool != nullptr)
    {
        object = pool->Fetch(type);
    }
    else
    {
        const ObjectFactory factory = FindObjectFactory(type);
        if (factory == nullptr)
        {
            throw ArgumentException("type cannot be created: " + FullTypeNameOf(type));
        }
        object = factory();
    }
    auto* entity = dynamic_cast<Entity*>(object.get());
    if (entity == nullptr)
    {
        if (isFromPool && pool != nullptr)
        {
            pool->Recycle(std::move(object));
        }
        throw ArgumentException("type is not an entity: " + FullTypeNameOf(type));
    }
    static_cast<void>(object.release());
    std::unique_ptr<Entity> created(entity);
    created->MarkCreated(isFromPool);
    return created;
}

std::int64_t Entity::NewEntityId()
{
    MainThread::Check("Entity");
    IdGenerater* generator = IdGenerater::Instance();
    if (generator == nullptr)
    {
        ThrowInvalidOperation("entity ids need the IdGenerater registered");
    }
    return generator->GenerateId();
}

Entity* Entity::AddComponent(std::type_index type, bool isFromPool)
{
    ThrowIfHasComponent(TypeKey::Of(type), type);
    std::unique_ptr<Entity> created = Create(type, isFromPool);
    created->id = id;
    Entity* component = AttachCreated(std::move(created), true);
    if (EventSystem* events = EventSystem::Instance())
    {
        events->Awake(component);
    }
    AfterComponentAdded(component);
    return component;
}

VyrTaskT<Entity*> Entity::AddComponentAsync(std::type_index type, bool isFromPool)
{
    ThrowIfHasComponent(TypeKey::Of(type), type);
    std::unique_ptr<Entity> created = Create(type, isFromPool);
    created->id = id;
    Entity* component = AttachCreated(std::move(created), true);
    if (EventSystem* events = EventSystem::Instance())
    {
        const std::int64_t ownerInstanceId = instanceId;
        const std::int64_t componentInstanceId = component->instanceId;
        Entity* owner = this;
        co_await events->AwakeAsync(component);
        AfterComponentAwoken(owner, ownerInstanceId, component, componentInstanceId);
    }
    else
    {
        AfterComponentAdded(component);
    }
    co_return component;
}

void Entity::AfterComponentAwoken(Entity* owner, std::int64_t ownerInstanceId, Entity* component,
                                  std::int64_t componentInstanceId)
{
    const Root* root = Root::Instance();
    if (root != nullptr && owner != nullptr && root->Get(ownerInstanceId) == owner &&
        root->Get(componentInstanceId) == component)
    {
        owner->AfterComponentAdded(component);
    }
}

void Entity::ThrowHasComponent(std::type_index type)
{
    throw Exception("entity already has component: " + FullTypeNameOf(type));
}

void Entity::RunAddComponentSystems(Entity* component)
{
    if (EventSystem* events = EventSystem::Instance())
    {
        events->AddComponent(this, component);
    }
}

// Inline in this file: every creation and disposal makes these steps, and a call of each would
// cost about as much as the step.

[[gnu::always_inline]] inline void Entity::Register()
{
    Root* root = Root::Instance();
    if (root == nullptr)
    {
        ThrowInvalidOperation("entities register with the Root: register it first");
    }
    // The flag is stored only once the index took the entity: a refused id must not make
    // disposal remove the entity that holds it.
    root->Add(instanceId, this);
    SetStatus(EntityStatus::IsRegister, true);
    if (EventSystem* events = EventSystem::Instance())
    {
        events->RegisterSystem(this);
    }
}

[[gnu::always_inline]] inline void Entity::LeaveIndex() const noexcept
{
    if (Root* root = Root::Instance())
    {
        root->Remove(instanceId);
    }
}

[[gnu::always_inline]] inline void Entity::Unregister() noexcept
{
    SetStatus(EntityStatus::IsRegister, false);
    // An entity in no frame queue, the common one, only leaves the index; leaving the queues
    // stays out of line.
    if (IsQueued()) [[unlikely]]
    {
        LeaveQueuesAndIndex();
        return;
    }
    LeaveIndex();
}

void Entity::SetIsRegister(bool value)
{
    if (value == IsRegister())
    {
        return;
    }
    if (value)
    {
        Register();
    }
    else
    {
        Unregister();
    }
}

[[gnu::always_inline]] inline void Entity::InsertChild(Entity* entity)
{
    if (!TableOf(children).try_emplace(entity->id, entity).second)
    {
        CollectionErrors::ThrowDuplicateKey(entity->id);
    }
}

[[gnu::always_inline]] inline void Entity::InsertComponent(Entity* component)
{
    if (!TableOf(components).try_emplace(component->KeyOfType(), component).second)
    {
        ThrowHasComponent(typeid(*component));
    }
}

[[gnu::always_inline]] inline void Entity::EnterDomain(Entity* value)
{
    IdGenerater* generator = IdGenerater::Instance();
    if (generator == nullptr)
    {
        ThrowInvalidOperation("instance ids need the IdGenerater registered");
    }
    // Stored first: an id the generator refuses leaves the entity in its domain, unregistered.
    domain = value;
    instanceId = generator->GenerateInstanceId();
    if (!IsRegister())
    {
        Register();
    }
}

Entity* Entity::AdoptChild(std::unique_ptr<Entity> entity)
{
    MainThread::Check("Entity");
    if (!entity)
    {
        throw ArgumentNullException("entity");
    }
    entity->CheckNewParent(this);
    entity->CheckRestored();
    if (children && children->contains(entity->id))
    {
        CollectionErrors::ThrowDuplicateKey(entity->id);
    }
    // From here the tree owns it: a failure further on leaves it linked under this entity.
    Entity* adopted = entity.release();
    adopted->LinkAsChild(this);
    return adopted;
}

Entity* Entity::AttachCreated(std::unique_ptr<Entity> created, bool asComponent)
{
    MainThread::Check("Entity");
    created->CheckNewParent(this);
    Entity* attached = created.get();
    // What the parent setters do, less what a created entity cannot have: it has no domain yet,
    // and neither members nor restored sets whose domain would follow its own. The entry is added
    // first, as the check of the component's type or the child's id, so a clash (or a table that
    // cannot be had) leaves this entity as it was and frees the created one.
    if (asComponent)
    {
        InsertComponent(attached);
    }
    else
    {
        InsertChild(attached);
    }
    // From here the tree owns it: a failure further on leaves it linked under this entity.
    static_cast<void>(created.release());
    attached->parent = this;
    attached->SetStatus(EntityStatus::IsComponent, asComponent);
    if (attached->Implements(Marker::SerializeToEntity)) [[unlikely]]
    {
        if (asComponent)
        {
            AddToComponentsDB(attached);
        }
        else
        {
            AddToChildrenDB(attached);
        }
    }
    attached->EnterDomain(domain);
    return attached;
}

Entity* Entity::AdoptComponent(std::unique_ptr<Entity> component)
{
    MainThread::Check("Entity");
    if (!component)
    {
        throw ArgumentNullException("component");
    }
    const Entity& taken = *component;
    ThrowIfHasComponent(taken.KeyOfType(), typeid(taken));
    component->CheckNewParent(this);
    component->CheckRestored();
    Entity* adopted = component.release();
    adopted->LinkAsComponent(this);
    return adopted;
}

void Entity::ThrowIfDisposedMember(const Entity& member)
{
    // One that is being disposed still has its links while its destroy systems run; moving it
    // would edit the table its disposing parent is walking and link a dead entity elsewhere.
    if (member.IsDisposed())
    {
        throw ObjectDisposedException("a disposed entity cannot be moved: " + member.ViewName());
    }
}

void Entity::MoveChild(Entity* entity)
{
    MainThread::Check("Entity");
    if (entity == nullptr)
    {
        throw ArgumentNullException("entity");
    }
    ThrowIfDisposedMember(*entity);
    if (entity->parent == nullptr && entity->domain == nullptr)
    {
        throw InvalidOperationException("an entity outside the tree is added through its unique_ptr: " +
                                        entity->ViewName());
    }
    entity->SetParent(this);
}

void Entity::MoveComponent(Entity* component)
{
    MainThread::Check("Entity");
    if (component == nullptr)
    {
        throw ArgumentNullException("component");
    }
    ThrowIfDisposedMember(*component);
    ThrowIfHasComponent(component->KeyOfType(), typeid(*component));
    if (component->parent == nullptr && component->domain == nullptr)
    {
        throw InvalidOperationException("an entity outside the tree is added through its unique_ptr: " +
                                        component->ViewName());
    }
    component->SetComponentParent(this);
    AfterComponentAdded(component);
}

Entity* Entity::FindChild(std::int64_t childId) const noexcept
{
    if (!children)
    {
        return nullptr;
    }
    auto* const found = children->find(childId);
    return found == children->end() ? nullptr : found->second;
}

void Entity::RefuseParent(const Entity* value) const
{
    if (value == nullptr)
    {
        throw Exception("cant set parent null: " + TypeNameOf(*this));
    }
    if (value == this)
    {
        throw Exception("cant set parent self: " + TypeNameOf(*this));
    }
    if (value->domain == nullptr)
    {
        throw Exception("cant set parent because parent domain is null: " + TypeNameOf(*this) + " " +
                        TypeNameOf(*value));
    }
    // What is left: the parent is being disposed, and would never dispose what joins it now.
    throw ObjectDisposedException("cant set parent because parent is disposed: " + TypeNameOf(*this) + " " +
                                  TypeNameOf(*value));
}

void Entity::CheckRestored() const
{
    if (componentsDB)
    {
        absl::flat_hash_set<TypeKey::Value> types;
        for (const Entity* component : *componentsDB)
        {
            if (component->parent != nullptr || component->domain != nullptr)
            {
                throw InvalidOperationException("restored component already has a parent: " +
                                                component->ViewName());
            }
            if (!types.insert(component->KeyOfType()).second)
            {
                ThrowHasComponent(typeid(*component));
            }
            component->CheckRestored();
        }
    }
    if (childrenDB)
    {
        std::unordered_set<std::int64_t> ids;
        for (const Entity* child : *childrenDB)
        {
            if (child->parent != nullptr || child->domain != nullptr)
            {
                throw InvalidOperationException("restored child already has a parent: " + child->ViewName());
            }
            if (!ids.insert(child->id).second)
            {
                CollectionErrors::ThrowDuplicateKey(child->id);
            }
            child->CheckRestored();
        }
    }
}

void Entity::SetParent(Entity* value)
{
    CheckNewParent(value);
    if (parent == value)
    {
        Log::Error("重复设置了Parent: " + TypeNameOf(*this) + " parent: " + TypeNameOf(*parent));
        return;
    }
    // Checked before the entity leaves its old parent, so a clash never leaves it orphaned.
    if (value->children && value->children->contains(id))
    {
        CollectionErrors::ThrowDuplicateKey(id);
    }
    if (parent != nullptr)
    {
        LeaveParent();
    }
    LinkAsChild(value);
}

void Entity::LinkAsChild(Entity* value)
{
    Link(value, false);
    SetDomain(parent->domain);
}

void Entity::Link(Entity* value, bool asComponent)
{
    parent = value;
    SetStatus(EntityStatus::IsComponent, asComponent);
    if (asComponent)
    {
        parent->AddToComponents(this);
    }
    else
    {
        parent->AddToChildren(this);
    }
}

void Entity::SetComponentParent(Entity* value)
{
    CheckNewParent(value);
    if (parent == value)
    {
        Log::Error("重复设置了Parent: " + TypeNameOf(*this) + " parent: " + TypeNameOf(*parent));
        return;
    }
    value->ThrowIfHasComponent(KeyOfType(), typeid(*this));
    if (parent != nullptr)
    {
        LeaveParent();
    }
    LinkAsComponent(value);
}

void Entity::LinkAsComponent(Entity* value)
{
    Link(value, true);
    SetDomain(parent->domain);
}

void Entity::LeaveParent()
{
    if (IsComponent())
    {
        parent->RemoveFromComponents(this);
    }
    else
    {
        parent->RemoveFromChildren(this);
    }
}

void Entity::LinkParentUnchecked(Entity* value)
{
    MainThread::Check("Entity");
    parent = value;
    if (value != nullptr)
    {
        value->InsertChild(this);
    }
}

void Entity::SetDomain(Entity* value)
{
    if (value == nullptr)
    {
        throw Exception("domain cant set null: " + TypeNameOf(*this));
    }
    if (value == domain)
    {
        return;
    }
    if (domain != nullptr)
    {
        domain = value;
    }
    else
    {
        EnterDomain(value);
        if (componentsDB)
        {
            for (Entity* component : *componentsDB)
            {
                component->SetStatus(EntityStatus::IsComponent, true);
                Components().try_emplace(component->KeyOfType(), component);
                component->parent = this;
            }
        }
        if (childrenDB)
        {
            for (Entity* child : *childrenDB)
            {
                child->SetStatus(EntityStatus::IsComponent, false);
                Children().try_emplace(child->id, child);
                child->parent = this;
            }
        }
    }
    // Deserialize systems of the members run in here and may edit these tables.
    if (children)
    {
        for (Entity* child : Snapshot(*children))
        {
            if (child->parent == this)
            {
                child->SetDomain(value);
            }
        }
    }
    if (components)
    {
        for (Entity* component : Snapshot(*components))
        {
            if (component->parent == this)
            {
                component->SetDomain(value);
            }
        }
    }
    if (!IsCreated())
    {
        SetStatus(EntityStatus::IsCreated, true);
        if (EventSystem* events = EventSystem::Instance())
        {
            events->Deserialize(this);
        }
    }
}

void Entity::LeaveQueuesAndIndex() noexcept
{
    LeaveQueues();
    LeaveIndex();
}

void Entity::LeaveQueues() noexcept
{
    if (EventSystem* events = EventSystem::Instance())
    {
        events->UnregisterSystem(this);
    }
    queuePlaces.fill(NotQueued);
}

void Entity::AddToChildren(Entity* entity)
{
    InsertChild(entity);
    if (entity->Implements(Marker::SerializeToEntity))
    {
        AddToChildrenDB(entity);
    }
}

void Entity::RemoveFromChildren(Entity* entity)
{
    if (!children)
    {
        return;
    }
    auto* const found = children->find(entity->id);
    if (found != children->end() && found->second == entity)
    {
        children->erase(found);
    }
    else
    {
        // Its id was changed while attached: find it by value, so no stale link stays behind.
        for (auto* it = children->begin(); it != children->end(); ++it)
        {
            if (it->second == entity)
            {
                children->erase(it);
                break;
            }
        }
    }
    if (children->empty())
    {
        RecycleTable(children);
    }
    if (entity->Implements(Marker::SerializeToEntity) && childrenDB)
    {
        RemoveFromChildrenDB(entity);
    }
}

void Entity::AddToChildrenDB(Entity* entity)
{
    if (!childrenDB)
    {
        childrenDB = FetchTable<EntitySet>();
    }
    childrenDB->insert(entity);
}

void Entity::RemoveFromChildrenDB(Entity* entity)
{
    childrenDB->erase(entity);
    if (childrenDB->empty() && IsNew())
    {
        RecycleTable(childrenDB);
    }
}

void Entity::AddToComponents(Entity* component)
{
    InsertComponent(component);
    if (component->Implements(Marker::SerializeToEntity))
    {
        AddToComponentsDB(component);
    }
}

void Entity::RemoveFromComponents(Entity* component)
{
    if (!components)
    {
        return;
    }
    auto* const found = components->find(component->KeyOfType());
    if (found != components->end() && found->second == component)
    {
        components->erase(found);
    }
    if (components->empty())
    {
        RecycleTable(components);
    }
    if (component->Implements(Marker::SerializeToEntity) && componentsDB)
    {
        RemoveFromComponentsDB(component);
    }
}

void Entity::AddToComponentsDB(Entity* component)
{
    if (!componentsDB)
    {
        componentsDB = FetchTable<EntitySet>();
    }
    componentsDB->insert(component);
}

void Entity::RemoveFromComponentsDB(Entity* component)
{
    componentsDB->erase(component);
    if (componentsDB->empty() && IsNew())
    {
        RecycleTable(componentsDB);
    }
}

Entity* Entity::GetComponent(std::type_index type)
{
    return GetComponentByKey(TypeKey::Of(type));
}

Entity* Entity::GetComponentByKey(TypeKey::Value key)
{
    MainThread::Check("Entity");
    if (!components)
    {
        return nullptr;
    }
    auto* const found = components->find(key);
    if (found == components->end())
    {
        return nullptr;
    }
    Entity* component = found->second;
    if (Implements(Marker::GetComponent))
    {
        if (EventSystem* events = EventSystem::Instance())
        {
            events->GetComponent(this, component);
        }
    }
    return component;
}

void Entity::RemoveChild(std::int64_t childId)
{
    MainThread::Check("Entity");
    // A parent being disposed is walking its table; its children go with it.
    if (IsDisposed() || !children)
    {
        return;
    }
    auto* const found = children->find(childId);
    if (found == children->end())
    {
        return;
    }
    Entity* child = found->second;
    // Out of the tables first, so its destroy systems no longer find it through this entity. A
    // child linked but never registered (its attachment failed half-way) is only unlinked.
    RemoveFromChildren(child);
    child->Dispose();
}

void Entity::RemoveComponent(std::type_index type)
{
    RemoveComponentByKey(TypeKey::Of(type));
}

void Entity::RemoveComponentByKey(TypeKey::Value key)
{
    MainThread::Check("Entity");
    if (IsDisposed() || !components)
    {
        return;
    }
    auto* const found = components->find(key);
    if (found == components->end())
    {
        return;
    }
    Entity* component = found->second;
    RemoveFromComponents(component);
    component->Dispose();
}

void Entity::RemoveComponent(Entity* component)
{
    MainThread::Check("Entity");
    if (IsDisposed() || !components || component == nullptr)
    {
        return;
    }
    auto* const found = components->find(component->KeyOfType());
    if (found == components->end() || found->second != component ||
        found->second->instanceId != component->instanceId)
    {
        return;
    }
    RemoveFromComponents(component);
    component->Dispose();
}

// Inline in Dispose, which every disposal runs.
[[gnu::always_inline]] inline void Entity::Release() noexcept
{
    const TypeKey::Value poolKey = IsFromPool() ? KeyOfType() : 0;
    status = EntityStatus::None;
    std::vector<DisposedEntity>& disposed = disposedGenerations.Filling();
    // The list keeps its capacity from frame to frame, so it nearly always has room; growing it
    // stays out of line.
    if (disposed.size() == disposed.capacity()) [[unlikely]]
    {
        GrowDisposedList();
    }
    // Growing leaves room; saying so spares the push a growth path of its own.
    if (disposed.size() == disposed.capacity())
    {
        __builtin_unreachable();
    }
    disposed.push_back(DisposedEntity{this, poolKey});
}

void Entity::Dispose()
{
    MainThread::Check("Entity");
    if (IsDisposed())
    {
        return;
    }
    if (IsRegister())
    {
        Unregister();
    }
    instanceId = 0;

    // Members see this entity disposed, so they leave its tables alone while they go. A member
    // that game code disposed or moved away meanwhile still has its entry here; its object may
    // already serve another entity from the pool, so only what still hangs under this one goes.
    if (components)
    {
        for (const auto& entry : *components)
        {
            if (entry.second->parent == this)
            {
                entry.second->Dispose();
            }
        }
        components->clear();
        // A pooled entity keeps its emptied tables while it idles in the pool, as the pool keeps
        // everything of an object: made again, it adds members without fetching a table.
        if (!IsFromPool())
        {
            RecycleTable(components);
        }
    }
    if (componentsDB)
    {
        componentsDB->clear();
        if (IsNew())
        {
            RecycleTable(componentsDB);
        }
    }
    if (children)
    {
        for (const auto& entry : *children)
        {
            if (entry.second->parent == this)
            {
                entry.second->Dispose();
            }
        }
        children->clear();
        if (!IsFromPool())
        {
            RecycleTable(children);
        }
    }
    if (childrenDB)
    {
        childrenDB->clear();
        if (IsNew())
        {
            RecycleTable(childrenDB);
        }
    }

    if (Implements(Marker::Destroy))
    {
        if (EventSystem* events = EventSystem::Instance())
        {
            events->Destroy(this);
        }
    }

    domain = nullptr;
    if (parent != nullptr && !parent->IsDisposed())
    {
        if (IsComponent())
        {
            parent->RemoveComponent(this);
        }
        else
        {
            parent->RemoveFromChildren(this);
        }
    }
    parent = nullptr;
    DisposeObject::Dispose();
    Release();
}

void Entity::ReleaseDisposed() noexcept
{
    DisposedGenerations& generations = disposedGenerations;
    if (generations.IsReleasing()) [[unlikely]]
    {
        return;
    }
    // Recycling or freeing disposes nothing further (the entities are disposed already); what
    // their destructors dispose goes to the list that fills meanwhile.
    std::vector<DisposedEntity>& released = generations.BeginRelease();
    ObjectPool* const pool = ObjectPool::Instance();
    for (const DisposedEntity& entity : released)
    {
        RecycleOrFree(entity, pool);
    }
    generations.EndRelease(released);
}

void Entity::ReleaseAllDisposed() noexcept
{
    ReleaseDisposed();
    ReleaseDisposed();
}

void Entity::FindMarkers() const noexcept
{
    {
        auto found = static_cast<std::uint8_t>(Marker::Known);
        const auto mark = [&found](bool implemented, Marker bit)
        {
            if (implemented)
            {
                found |= static_cast<std::uint8_t>(bit);
            }
        };
        mark(dynamic_cast<const IDestroy*>(this) != nullptr, Marker::Destroy);
        mark(dynamic_cast<const IAddComponent*>(this) != nullptr, Marker::AddComponent);
        mark(dynamic_cast<const IGetComponent*>(this) != nullptr, Marker::GetComponent);
        mark(dynamic_cast<const ISerializeToEntity*>(this) != nullptr, Marker::SerializeToEntity);
        markers = found;
    }
}

}  // namespace Vyr
