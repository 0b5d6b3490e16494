#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/MainThread.h"
#include "runtime/entities/EntityCollections.h"
#include "runtime/entities/EntityMarkers.h"
#include "runtime/entities/EntityStatus.h"
#include "runtime/events/InstanceQueueIndex.h"
#include "runtime/events/SystemDispatch.h"
#include "runtime/objects/DisposeObject.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

/// The node of the framework's object tree. Entities are data: behaviour lives in systems that
/// the event system finds by attribute and calls by the entity's runtime type.
///
/// Ownership. The tree owns its entities: a parent owns its children and components, and the
/// top scene is owned by the root. `Dispose` ends an entity's life, and its memory outlives the
/// call: pooled or not, a disposed entity waits on the disposed list until the event system's
/// update of the frame after the one in which it was disposed (`ReleaseDisposed` keeps one
/// generation back); then an unpooled one is freed and a pooled one goes back to the object pool.
/// So a raw pointer stays safe to read for the rest of the frame in which its entity was
/// disposed, an entity disposed inside its own update stays the same object while the drain goes
/// on, and the pool never hands it out as another entity within that frame. Code that keeps an entity across
/// an await keeps an `EntityRef`, which resolves through the root's index and never touches the memory it
/// points to unless the entity is the same living one.
///
/// An entity outside the tree (one a deserializer made) is owned by its `std::unique_ptr` until
/// `AddChild` or `AddComponent` takes it in.
///
/// Main thread only.
class Entity : public DisposeObject
{
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    Entity(Entity&&) = delete;
    Entity& operator=(Entity&&) = delete;
    /// Frees a restored subtree that never joined the tree; a disposed entity owns nothing.
    ~Entity() override;

    /// Non-zero exactly while the entity is registered.
    [[nodiscard]] std::int64_t InstanceId() const noexcept { return instanceId; }
    /// The entity id; a component has its parent's.
    [[nodiscard]] std::int64_t Id() const noexcept { return id; }
    void SetId(std::int64_t value) noexcept { id = value; }

    [[nodiscard]] bool IsFromPool() const noexcept { return Has(EntityStatus::IsFromPool); }
    [[nodiscard]] bool IsRegister() const noexcept { return Has(EntityStatus::IsRegister); }
    [[nodiscard]] bool IsComponent() const noexcept { return Has(EntityStatus::IsComponent); }
    [[nodiscard]] bool IsCreated() const noexcept { return Has(EntityStatus::IsCreated); }
    [[nodiscard]] bool IsNew() const noexcept { return Has(EntityStatus::IsNew); }
    [[nodiscard]] bool IsDisposed() const noexcept { return instanceId == 0; }
    [[nodiscard]] EntityStatus Status() const noexcept { return status; }

    [[nodiscard]] Entity* Parent() const noexcept { return parent; }
    /// The scene that heads this entity's tree, or null until attached under one.
    [[nodiscard]] Entity* Domain() const noexcept { return domain; }

    /// The children by id; an empty table is fetched from the pool on first use. A table that
    /// empties goes back to the pool, except that a pooled entity keeps its tables while it idles
    /// in the pool.
    [[nodiscard]] EntityChildMap& Children();
    /// The components by their runtime type; an empty table is fetched on first use, and kept
    /// as the children's is.
    [[nodiscard]] EntityComponentMap& Components();
    /// The children and components serialised with this entity, or null when there are none.
    [[nodiscard]] const EntitySet* ChildrenDB() const noexcept { return childrenDB.get(); }
    [[nodiscard]] const EntitySet* ComponentsDB() const noexcept { return componentsDB.get(); }

    /// The simple name of the runtime type; scenes add their scene type.
    [[nodiscard]] virtual std::string ViewName() const;

    /// Disposes components, then children, then runs the destroy systems, detaches from the
    /// parent and returns to the pool when pooled. A second call does nothing.
    void Dispose() override;

    // ---- attaching entities that exist already (no awake runs) ----

    /// Takes an entity that is outside the tree (a restored one) in as a child.
    template <std::derived_from<Entity> T>
    T* AddChild(std::unique_ptr<T> entity)
    {
        return static_cast<T*>(AdoptChild(std::unique_ptr<Entity>(std::move(entity))));
    }

    /// Moves an entity of the tree under this one as a child.
    template <std::derived_from<Entity> T>
    T* AddChild(T* entity)
    {
        MoveChild(entity);
        return entity;
    }

    /// Takes an entity that is outside the tree in as a component.
    template <std::derived_from<Entity> T>
    T* AddComponent(std::unique_ptr<T> component)
    {
        auto* added = static_cast<T*>(AdoptComponent(std::unique_ptr<Entity>(std::move(component))));
        AfterComponentAdded(added);
        return added;
    }

    /// Moves an entity of the tree onto this one as a component.
    template <std::derived_from<Entity> T>
    T* AddComponent(T* component)
    {
        MoveComponent(component);
        return component;
    }

    // ---- creating: Id, then parent (domain, instance id, registration), then awake ----

    template <std::derived_from<Entity> T>
    T* AddChild(bool isFromPool = false)
    {
        return CreateChild<T>(NewEntityId(), isFromPool);
    }
    template <std::derived_from<Entity> T, typename A>
    T* AddChild(A a, bool isFromPool = false)
    {
        return CreateChild<T, A>(NewEntityId(), isFromPool, a);
    }
    template <std::derived_from<Entity> T, typename A, typename B>
    T* AddChild(A a, B b, bool isFromPool = false)
    {
        return CreateChild<T, A, B>(NewEntityId(), isFromPool, a, b);
    }
    template <std::derived_from<Entity> T, typename A, typename B, typename C>
    T* AddChild(A a, B b, C c, bool isFromPool = false)
    {
        return CreateChild<T, A, B, C>(NewEntityId(), isFromPool, a, b, c);
    }
    template <std::derived_from<Entity> T, typename A, typename B, typename C, typename D>
    T* AddChild(A a, B b, C c, D d, bool isFromPool = false)
    {
        return CreateChild<T, A, B, C, D>(NewEntityId(), isFromPool, a, b, c, d);
    }

    template <std::derived_from<Entity> T>
    T* AddChildWithId(std::int64_t childId, bool isFromPool = false)
    {
        return CreateChild<T>(childId, isFromPool);
    }
    template <std::derived_from<Entity> T, typename A>
    T* AddChildWithId(std::int64_t childId, A a, bool isFromPool = false)
    {
        return CreateChild<T, A>(childId, isFromPool, a);
    }
    template <std::derived_from<Entity> T, typename A, typename B>
    T* AddChildWithId(std::int64_t childId, A a, B b, bool isFromPool = false)
    {
        return CreateChild<T, A, B>(childId, isFromPool, a, b);
    }
    template <std::derived_from<Entity> T, typename A, typename B, typename C>
    T* AddChildWithId(std::int64_t childId, A a, B b, C c, bool isFromPool = false)
    {
        return CreateChild<T, A, B, C>(childId, isFromPool, a, b, c);
    }

    template <std::derived_from<Entity> K>
    K* AddComponent(bool isFromPool = false)
    {
        return CreateComponent<K>(isFromPool);
    }
    template <std::derived_from<Entity> K, typename P1>
    K* AddComponent(P1 p1, bool isFromPool = false)
    {
        return CreateComponent<K, P1>(isFromPool, p1);
    }
    template <std::derived_from<Entity> K, typename P1, typename P2>
    K* AddComponent(P1 p1, P2 p2, bool isFromPool = false)
    {
        return CreateComponent<K, P1, P2>(isFromPool, p1, p2);
    }
    template <std::derived_from<Entity> K, typename P1, typename P2, typename P3>
    K* AddComponent(P1 p1, P2 p2, P3 p3, bool isFromPool = false)
    {
        return CreateComponent<K, P1, P2, P3>(isFromPool, p1, p2, p3);
    }

    /// Creates a component of a registered entity type given by its runtime type.
    Entity* AddComponent(std::type_index type, bool isFromPool = false);

    // ---- creating with an awaited awake; failures fault the task ----

    template <std::derived_from<Entity> T>
    VyrTaskT<T*> AddChildAsync(bool isFromPool = false)
    {
        return CreateChildAsync<T>(false, 0, isFromPool);
    }
    template <std::derived_from<Entity> T, typename A>
    VyrTaskT<T*> AddChildAsync(A a, bool isFromPool = false)
    {
        return CreateChildAsync<T, A>(false, 0, isFromPool, std::move(a));
    }
    template <std::derived_from<Entity> T, typename A, typename B>
    VyrTaskT<T*> AddChildAsync(A a, B b, bool isFromPool = false)
    {
        return CreateChildAsync<T, A, B>(false, 0, isFromPool, std::move(a), std::move(b));
    }
    template <std::derived_from<Entity> T, typename A, typename B, typename C>
    VyrTaskT<T*> AddChildAsync(A a, B b, C c, bool isFromPool = false)
    {
        return CreateChildAsync<T, A, B, C>(false, 0, isFromPool, std::move(a), std::move(b), std::move(c));
    }
    template <std::derived_from<Entity> T, typename A, typename B, typename C, typename D>
    VyrTaskT<T*> AddChildAsync(A a, B b, C c, D d, bool isFromPool = false)
    {
        return CreateChildAsync<T, A, B, C, D>(false, 0, isFromPool, std::move(a), std::move(b), std::move(c),
                                               std::move(d));
    }

    template <std::derived_from<Entity> T>
    VyrTaskT<T*> AddChildWithIdAsync(std::int64_t childId, bool isFromPool = false)
    {
        return CreateChildAsync<T>(true, childId, isFromPool);
    }
    template <std::derived_from<Entity> T, typename A>
    VyrTaskT<T*> AddChildWithIdAsync(std::int64_t childId, A a, bool isFromPool = false)
    {
        return CreateChildAsync<T, A>(true, childId, isFromPool, std::move(a));
    }
    template <std::derived_from<Entity> T, typename A, typename B>
    VyrTaskT<T*> AddChildWithIdAsync(std::int64_t childId, A a, B b, bool isFromPool = false)
    {
        return CreateChildAsync<T, A, B>(true, childId, isFromPool, std::move(a), std::move(b));
    }
    template <std::derived_from<Entity> T, typename A, typename B, typename C>
    VyrTaskT<T*> AddChildWithIdAsync(std::int64_t childId, A a, B b, C c, bool isFromPool = false)
    {
        return CreateChildAsync<T, A, B, C>(true, childId, isFromPool, std::move(a), std::move(b),
                                            std::move(c));
    }

    template <std::derived_from<Entity> K>
    VyrTaskT<K*> AddComponentAsync(bool isFromPool = false)
    {
        return CreateComponentAsync<K>(isFromPool);
    }
    template <std::derived_from<Entity> K, typename P1>
    VyrTaskT<K*> AddComponentAsync(P1 p1, bool isFromPool = false)
    {
        return CreateComponentAsync<K, P1>(isFromPool, std::move(p1));
    }
    template <std::derived_from<Entity> K, typename P1, typename P2>
    VyrTaskT<K*> AddComponentAsync(P1 p1, P2 p2, bool isFromPool = false)
    {
        return CreateComponentAsync<K, P1, P2>(isFromPool, std::move(p1), std::move(p2));
    }
    template <std::derived_from<Entity> K, typename P1, typename P2, typename P3>
    VyrTaskT<K*> AddComponentAsync(P1 p1, P2 p2, P3 p3, bool isFromPool = false)
    {
        return CreateComponentAsync<K, P1, P2, P3>(isFromPool, std::move(p1), std::move(p2), std::move(p3));
    }

    VyrTaskT<Entity*> AddComponentAsync(std::type_index type, bool isFromPool = false);

    // ---- looking up ----

    /// The child of that id as a K, or null.
    template <std::derived_from<Entity> K>
    [[nodiscard]] K* GetChild(std::int64_t childId) const
    {
        return dynamic_cast<K*>(FindChild(childId));
    }

    /// The component stored under exactly K (a derived class is not found under its base).
    template <std::derived_from<Entity> K>
    [[nodiscard]] K* GetComponent()
    {
        return static_cast<K*>(GetComponentByKey(TypeKeyOf<K>()));
    }
    [[nodiscard]] Entity* GetComponent(std::type_index type);

    template <typename T>
    [[nodiscard]] T* GetParent() const
    {
        return dynamic_cast<T*>(parent);
    }

    // ---- removing ----

    /// Removes and disposes the child of that id; nothing when there is none.
    void RemoveChild(std::int64_t childId);

    template <std::derived_from<Entity> K>
    void RemoveComponent()
    {
        RemoveComponentByKey(TypeKeyOf<K>());
    }
    void RemoveComponent(std::type_index type);
    /// Acts only when `component` is the living entity stored under its type.
    void RemoveComponent(Entity* component);

    /// Releases the entities disposed before the last call: unpooled ones are freed, pooled ones go
    /// back to the pool. The event system calls it at the start of every frame's update, when no
    /// drain is running; at process end what is left goes.
    static void ReleaseDisposed() noexcept;
    /// Releases every disposed entity still kept, at once; for the event system's close.
    static void ReleaseAllDisposed() noexcept;

protected:
    /// For subclasses that register themselves (scenes).
    void SetInstanceId(std::int64_t value) noexcept { instanceId = value; }
    void SetStatus(EntityStatus flag, bool on) noexcept { status = on ? (status | flag) : (status & ~flag); }
    void SetIsRegister(bool value);
    /// The parent link without any check and without the serialisable set (a scene's).
    void LinkParentUnchecked(Entity* value);
    /// Stores the domain only: no instance id, no recursion, no deserialize step (a scene's).
    void SetDomainUnchecked(Entity* value) noexcept { domain = value; }

private:
    friend class EntitySerialization;
    friend class EventSystem;
    friend class InstanceQueue;

    static constexpr std::uint32_t NotQueued = UINT32_MAX;
    [[nodiscard]] bool IsQueued() const noexcept
    {
        for (const std::uint32_t place : queuePlaces)
        {
            if (place != NotQueued)
            {
                return true;
            }
        }
        return false;
    }
    /// Clears the entity's places in the frame queues, which hold it by pointer.
    void LeaveQueues() noexcept;
    /// Frees the members of the serialised sets that were never linked into the tree.
    void FreeUnlinkedMembers() noexcept;

    [[nodiscard]] bool Has(EntityStatus flag) const noexcept { return (status & flag) != EntityStatus::None; }

    template <std::derived_from<Entity> T>
    [[nodiscard]] static std::unique_ptr<T> Create(bool isFromPool)
    {
        std::unique_ptr<T> entity = isFromPool ? FetchPooled<T>() : std::make_unique<T>();
        entity->MarkCreated(isFromPool);
        entity->markers = MarkersOf<T>();
        entity->typeKey = TypeKeyOf<T>();
        return entity;
    }
    template <std::derived_from<Entity> T>
    [[nodiscard]] static std::unique_ptr<T> FetchPooled();
    [[nodiscard]] static std::unique_ptr<Entity> Create(std::type_index type, bool isFromPool);
    void MarkCreated(bool isFromPool) noexcept
    {
        SetStatus(EntityStatus::IsFromPool, isFromPool);
        SetStatus(EntityStatus::IsCreated, true);
        SetStatus(EntityStatus::IsNew, true);
        id = 0;
    }

    [[nodiscard]] static std::int64_t NewEntityId();

    template <std::derived_from<Entity> T, typename... A>
    T* CreateChild(std::int64_t childId, bool isFromPool, const A&... args)
    {
        std::unique_ptr<T> created = Create<T>(isFromPool);
        created->id = childId;
        T* entity = static_cast<T*>(AttachCreated(std::move(created), false));
        if (EventSystem* events = EventSystem::Instance())
        {
            events->template Awake<A...>(entity, args...);
        }
        return entity;
    }

    template <std::derived_from<Entity> K, typename... A>
    K* CreateComponent(bool isFromPool, const A&... args)
    {
        std::unique_ptr<K> created = Create<K>(isFromPool);
        created->id = id;
        K* component = static_cast<K*>(AttachCreated(std::move(created), true));
        if (EventSystem* events = EventSystem::Instance())
        {
            events->template Awake<A...>(component, args...);
        }
        AfterComponentAdded(component);
        return component;
    }

    // Coroutines: parameters by value, and nothing of `this` is touched after the await.
    template <std::derived_from<Entity> T, typename... A>
    VyrTaskT<T*> CreateChildAsync(bool withId, std::int64_t childId, bool isFromPool, A... args)
    {
        const std::int64_t newId = withId ? childId : NewEntityId();
        std::unique_ptr<T> created = Create<T>(isFromPool);
        created->id = newId;
        T* entity = static_cast<T*>(AttachCreated(std::move(created), false));
        if (EventSystem* events = EventSystem::Instance())
        {
            co_await events->template AwakeAsync<A...>(entity, std::move(args)...);
        }
        co_return entity;
    }

    template <std::derived_from<Entity> K, typename... A>
    VyrTaskT<K*> CreateComponentAsync(bool isFromPool, A... args)
    {
        std::unique_ptr<K> created = Create<K>(isFromPool);
        created->id = id;
        K* component = static_cast<K*>(AttachCreated(std::move(created), true));
        if (EventSystem* events = EventSystem::Instance())
        {
            // The owner's add-component systems run once the component is awake, as in the
            // synchronous form, and only while both are still the living entities they were.
            const std::int64_t ownerInstanceId = instanceId;
            const std::int64_t componentInstanceId = component->instanceId;
            Entity* owner = this;
            co_await events->template AwakeAsync<A...>(component, std::move(args)...);
            AfterComponentAwoken(owner, ownerInstanceId, component, componentInstanceId);
        }
        else
        {
            AfterComponentAdded(component);
        }
        co_return component;
    }

    Entity* AdoptChild(std::unique_ptr<Entity> entity);
    /// Takes in an entity `Create` just made; a component of its type or a child of its id that is
    /// there already is refused.
    Entity* AttachCreated(std::unique_ptr<Entity> created, bool asComponent);
    Entity* AdoptComponent(std::unique_ptr<Entity> component);
    static void ThrowIfDisposedMember(const Entity& member);
    void MoveChild(Entity* entity);
    void MoveComponent(Entity* component);
    void ThrowIfHasComponent(TypeKey::Value key, std::type_index type) const
    {
        if (components && components->contains(key)) [[unlikely]]
        {
            ThrowHasComponent(type);
        }
    }
    [[noreturn]] static void ThrowHasComponent(std::type_index type);
    [[nodiscard]] Entity* GetComponentByKey(TypeKey::Value key);
    void RemoveComponentByKey(TypeKey::Value key);
    /// The key of this entity's runtime type, found once.
    [[nodiscard]] TypeKey::Value KeyOfType() const
    {
        if (typeKey == 0)
        {
            typeKey = TypeKey::Of(typeid(*this));
        }
        return typeKey;
    }
    void AfterComponentAdded(Entity* component)
    {
        if (Implements(Marker::AddComponent)) [[unlikely]]
        {
            RunAddComponentSystems(component);
        }
    }
    void RunAddComponentSystems(Entity* component);
    static void AfterComponentAwoken(Entity* owner, std::int64_t ownerInstanceId, Entity* component,
                                     std::int64_t componentInstanceId);
    [[nodiscard]] Entity* FindChild(std::int64_t childId) const noexcept;

    /// The checks of both parent setters; nothing changes when one fails.
    void CheckNewParent(const Entity* value) const
    {
        if (value == nullptr || value == this || value->domain == nullptr || value->IsDisposed()) [[unlikely]]
        {
            RefuseParent(value);
        }
    }
    /// Throws what the first failing check of `CheckNewParent` says.
    [[noreturn]] void RefuseParent(const Entity* value) const;
    /// Refuses a restored subtree whose sets would clash once linked (two components of one
    /// type, two children of one id, a member that already has a parent).
    void CheckRestored() const;
    void SetParent(Entity* value);
    void SetComponentParent(Entity* value);
    /// Leaves the parent the entity is attached to now, the way it is attached.
    void LeaveParent();
    /// The links of both setters, after their checks.
    void LinkAsChild(Entity* value);
    void LinkAsComponent(Entity* value);
    /// The parent link and the parent's tables, the part of the links a created entity needs.
    void Link(Entity* value, bool asComponent);
    void SetDomain(Entity* value);
    /// Joins the first domain: the domain, an instance id, then the registration.
    void EnterDomain(Entity* value);
    void Register();
    void Unregister() noexcept;
    /// The rarer unregistration, of an entity in a frame queue: out of line, as the common one is
    /// inline.
    [[gnu::noinline]] void LeaveQueuesAndIndex() noexcept;
    /// Takes the instance id out of the Root's index.
    void LeaveIndex() const noexcept;

    /// The table entries alone, each the check that its key is free: a taken id or type throws
    /// and leaves the table as it was.
    void InsertChild(Entity* entity);
    void InsertComponent(Entity* component);
    void AddToChildren(Entity* entity);
    void RemoveFromChildren(Entity* entity);
    // The sets of serialised members, for a member that implements ISerializeToEntity; the
    // removals also need the set to exist.
    void AddToChildrenDB(Entity* entity);
    void RemoveFromChildrenDB(Entity* entity);
    void AddToComponents(Entity* component);
    void RemoveFromComponents(Entity* component);
    void AddToComponentsDB(Entity* component);
    void RemoveFromComponentsDB(Entity* component);

    /// Puts the disposed entity on the frame's disposed list, which frees or recycles it later.
    void Release() noexcept;

    // Which marker interfaces the runtime type implements, found once per object.
    enum class Marker : std::uint8_t
    {
        Known = 1,
        Destroy = 2,
        AddComponent = 4,
        GetComponent = 8,
        SerializeToEntity = 16,
    };
    [[nodiscard]] bool Implements(Marker marker) const noexcept
    {
        // Inline: known at creation for nearly every entity.
        if ((markers & static_cast<std::uint8_t>(Marker::Known)) == 0) [[unlikely]]
        {
            FindMarkers();
        }
        return (markers & static_cast<std::uint8_t>(marker)) != 0;
    }
    void FindMarkers() const noexcept;
    /// What `Implements` finds, known at compile time for a creation by type argument.
    template <typename T>
    [[nodiscard]] static constexpr std::uint8_t MarkersOf() noexcept
    {
        return static_cast<std::uint8_t>(Marker::Known) |
               (std::is_base_of_v<IDestroy, T> ? static_cast<std::uint8_t>(Marker::Destroy) : 0) |
               (std::is_base_of_v<IAddComponent, T> ? static_cast<std::uint8_t>(Marker::AddComponent) : 0) |
               (std::is_base_of_v<IGetComponent, T> ? static_cast<std::uint8_t>(Marker::GetComponent) : 0) |
               (std::is_base_of_v<ISerializeToEntity, T>
                    ? static_cast<std::uint8_t>(Marker::SerializeToEntity)
                    : 0);
    }

    std::int64_t instanceId = 0;
    Entity* parent = nullptr;
    std::int64_t id = 0;
    Entity* domain = nullptr;
    std::unique_ptr<EntitySet> childrenDB;
    std::unique_ptr<EntityChildMap> children;
    std::unique_ptr<EntitySet> componentsDB;
    std::unique_ptr<EntityComponentMap> components;
    EntityStatus status = EntityStatus::None;
    mutable std::uint8_t markers = 0;
    // The key of the runtime type; 0 until known.
    mutable TypeKey::Value typeKey = 0;
    // The event system's systems of this entity's type, for the tables of `systemsGeneration`.
    mutable const OneTypeSystems* systemsOfType = nullptr;
    mutable std::uint64_t systemsGeneration = 0;
    // Its place in each frame queue, kept by the queues.
    std::array<std::uint32_t, static_cast<std::size_t>(InstanceQueueIndex::Max)> queuePlaces{
        NotQueued, NotQueued, NotQueued};
};

inline const EventSystem::OneTypeSystems* EventSystem::CacheOn(const Entity* entity,
                                                               const OneTypeSystems* systems) const
{
    entity->systemsOfType = systems;
    entity->systemsGeneration = generation;
    return systems;
}

inline const EventSystem::OneTypeSystems* EventSystem::TypeSystemsOf(const Entity* entity) const
{
    MainThread::Check("EventSystem");
    // An entity's type never changes, so what its type has is looked up once per set of tables;
    // an entity made anew mostly finds its type's answer by its key.
    if (entity->systemsGeneration != generation) [[unlikely]]
    {
        if (const TypeKey::Value key = entity->typeKey; key < typeCache.size() && typeCache[key].known)
        {
            return CacheOn(entity, typeCache[key].systems);
        }
        return LookUpTypeSystems(entity);
    }
    return entity->systemsOfType;
}

inline const std::vector<ISystemType*>* EventSystem::SystemsOf(const Entity* entity,
                                                               TypeKey::Value systemType) const
{
    const OneTypeSystems* one = TypeSystemsOf(entity);
    return one == nullptr ? nullptr : FindSystems(*one, systemType);
}

inline void EventSystem::RegisterSystem(Entity* entity)
{
    // Most entity types have no systems: their registration costs the cached look-up alone.
    if (const OneTypeSystems* one = TypeSystemsOf(entity))
    {
        Enqueue(entity, one);
    }
}

}  // namespace Vyr

#include "core/ObjectPool.h"

template <std::derived_from<Vyr::Entity> T>
std::unique_ptr<T> Vyr::Entity::FetchPooled()
{
    if (ObjectPool* pool = ObjectPool::Instance())
    {
        return pool->Fetch<T>();
    }
    return std::make_unique<T>();
}
