#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/ISingleton.h"
#include "core/Singleton.h"
#include "runtime/events/EventTables.h"
#include "runtime/events/InstanceQueue.h"
#include "runtime/events/InstanceQueueIndex.h"

namespace Vyr
{

class Entity;
class Scene;
class TypeInfo;
class TypeMap;
class VyrTask;
template <typename T>
class VyrTaskT;

/// Connects entity types to behaviour. `Add` scans the registry's attributes of the loaded
/// modules' types, makes one instance of every system, event handler and invoke handler, and
/// builds the tables through which the tree's calls, the frame drains, `Publish` and `Invoke`
/// find them. A reload calls `Add` again: it builds new tables aside and installs them only when
/// the whole scan succeeded. Old tables and handler objects are kept until the event system
/// closes, so a call running (or a handler coroutine suspended) across a reload never reaches
/// freed memory. Main thread only (checked in debug builds).
///
/// This header holds the class with its registration, tables and frame drains. The template
/// calls are defined by concern: `Awake` and `AwakeAsync` in SystemDispatch.h, `Publish` in
/// EventPublish.h, `Invoke` in EventInvoke.h; include the one whose calls you make, or
/// EventSystem.h for all of them.
class EventSystem final : public Singleton<EventSystem>, public ISingletonUpdate, public ISingletonLateUpdate
{
public:
    using TypeSet = Vyr::TypeSet;
    using EventInfo = Vyr::EventInfo;
    using InvokeEntry = Vyr::InvokeEntry;
    using InvokeMap = Vyr::InvokeMap;
    using OneTypeSystems = Vyr::OneTypeSystems;
    using TypeSystems = Vyr::TypeSystems;

    EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    EventSystem(EventSystem&&) = delete;
    EventSystem& operator=(EventSystem&&) = delete;
    ~EventSystem() override;

    // ---- registration ----

    /// Rebuilds every table from the types (full name to type). A failure leaves the previous
    /// tables in force and reaches the caller. The frame queues are kept.
    void Add(const TypeMap& addTypes);

    /// The non-abstract types carrying that attribute class; an empty set when none does.
    [[nodiscard]] const TypeSet& GetTypes(std::type_index attributeType) const;
    template <typename Attribute>
    [[nodiscard]] const TypeSet& GetTypes() const
    {
        return GetTypes(typeid(Attribute));
    }
    /// Every type given to the last `Add`.
    [[nodiscard]] const TypeMap& GetTypes() const;
    /// The type of that full name; throws KeyNotFoundException when absent.
    [[nodiscard]] const TypeInfo& GetType(std::string_view typeName) const;

    // ---- frame queues ----

    /// Queues a newly registered entity in the frame queues its type's systems ask for; defined
    /// inline with the entity (Entity.h), as every registration makes it.
    inline void RegisterSystem(Entity* entity);

    /// Takes an entity that stops being registered out of the frame queues.
    void UnregisterSystem(Entity* entity) noexcept;

    /// Places taken in a frame queue (disposed entities' places included until a drain drops
    /// them).
    [[nodiscard]] std::size_t QueueCount(InstanceQueueIndex index) const;

    /// The per-frame drain; first frees the entities disposed during the previous frame.
    void Update() override;
    /// The late-frame drain.
    void LateUpdate() override;
    /// Serves every living entity that has load systems once.
    void Load();

    // ---- system dispatch (SystemDispatch.h): every system runs inside its own guard ----

    /// Runs the entity's awake systems of exactly these argument types.
    template <typename... P>
    void Awake(Entity* entity, const P&... args);

    /// Starts every asynchronous awake system of these argument types, then awaits them all.
    /// A failure (at start or later) does not stop the others; once all have finished the task
    /// faults with the first one, and any further one is logged.
    template <typename... P>
    VyrTask AwakeAsync(Entity* entity, P... args);

    /// The entity's destroy systems. The singleton's `Destroy()` is private here on purpose: the
    /// frame loop ends the event system through `ISingleton`, and a call on the event system with
    /// no entity is a mistake the compiler should refuse.
    void Destroy(Entity* entity);
    void Deserialize(Entity* entity);
    /// The owner's add-component systems.
    void AddComponent(Entity* entity, Entity* component);
    /// The same as AddComponent: it awaits nothing.
    void AddComponentAsync(Entity* entity, Entity* component);
    /// The owner's get-component systems.
    void GetComponent(Entity* entity, Entity* component);

    // ---- events (EventPublish.h) ----

    /// Runs the handlers of A whose scene type is the scene's or `None`, fire-and-forget.
    template <typename A>
    void Publish(Scene* scene, A a);

    /// Starts the same handlers, then completes when all have completed.
    template <typename A>
    VyrTask PublishAsync(Scene* scene, A a);

    // ---- invoke handlers (EventInvoke.h): a missing or mismatched handler is an error for the
    // caller ----

    template <typename A>
    void Invoke(std::int32_t type, A args);
    template <typename A, typename T>
    T Invoke(std::int32_t type, A args);
    template <typename A>
    void Invoke(A args);
    template <typename A, typename T>
    T Invoke(A args);

    /// Awaits the asynchronous handler; a missing handler faults the task.
    template <typename A>
    VyrTask InvokeAsync(std::int32_t type, A args);
    template <typename A, typename T>
    VyrTaskT<T> InvokeAsync(std::int32_t type, A args);
    template <typename A>
    VyrTask InvokeAsync(A args);
    template <typename A, typename T>
    VyrTaskT<T> InvokeAsync(A args);

    void Dispose() override;

private:
    using Singleton<EventSystem>::Destroy;

    struct Registration;

    // system dispatch
    // Inline, with the entity (Entity.h), as every creation asks them: an entity type with no
    // systems, the common one, costs a compare and a load.
    [[nodiscard]] inline const std::vector<ISystemType*>* SystemsOf(const Entity* entity,
                                                                    TypeKey::Value systemType) const;
    /// The systems of the entity's type, or null; cached on the entity for the tables in force.
    [[nodiscard]] inline const OneTypeSystems* TypeSystemsOf(const Entity* entity) const;
    // The rarer halves of the look-ups, out of line so that the common answer (a type with no
    // systems, cached) needs no stack frame.
    [[gnu::noinline]] const OneTypeSystems* LookUpTypeSystems(const Entity* entity) const;
    /// Stores the answer for the tables in force on the entity.
    const OneTypeSystems* CacheOn(const Entity* entity, const OneTypeSystems* systems) const;
    [[gnu::noinline]] static const std::vector<ISystemType*>* FindSystems(const OneTypeSystems& one,
                                                                          TypeKey::Value systemType);
    [[gnu::noinline]] void Enqueue(Entity* entity, const OneTypeSystems* one);
    /// Runs each system of the list that implements `System`, each inside its own guard.
    template <typename System, typename... Args>
    static void RunEach(const std::vector<ISystemType*>& systems, const Args&... args);
    template <typename System, typename... Args>
    static void RunEach(const std::vector<System*>& systems, const Args&... args);
    template <typename System, typename... Args>
    static void RunGuarded(System* system, const Args&... args);
    template <typename System, typename... Args>
    void RunFixed(Entity* entity, const Args&... args) const;
    static void LogSystemError(const std::exception_ptr& exception);
    static void KeepFirst(std::exception_ptr& first, std::exception_ptr exception) noexcept;

    // events
    [[nodiscard]] const std::vector<EventInfo>* EventsOf(std::type_index argumentType) const;
    template <typename A>
    [[nodiscard]] const std::vector<EventInfo>* EventsOf() const;
    template <typename A, typename Start>
    void ForEachMatchingHandler(Scene* scene, const Start& start) const;
    [[nodiscard]] static Vyr::SceneType SceneTypeOf(const Scene* scene);
    static void LogEventError(const IEvent* handler);

    // invoke handlers
    [[nodiscard]] const InvokeMap* InvokesOf(std::type_index argumentType) const;
    template <typename A>
    [[nodiscard]] const InvokeMap* InvokesOf() const;
    template <typename Handler, typename A>
    [[nodiscard]] Handler* HandlerOf(std::int32_t key) const;
    template <typename Handler, typename A>
    [[nodiscard]] Handler* FindHandler(std::int32_t key) const;
    [[noreturn]] static void ThrowNoInvokeTable(std::string_view argumentName);
    [[noreturn]] static void ThrowNoInvokeKey(std::string_view argumentName, std::int32_t key);
    [[noreturn]] static void ThrowNotInvokeHandler(std::string_view argumentName, std::int32_t key);

    /// `dynamic_cast` once per target type, remembered beside the pointer in the tables.
    template <typename Target, typename Source>
    [[nodiscard]] static Target* CachedCast(Source* source, const std::type_info*& castTo, void*& cast)
    {
        if (castTo != &typeid(Target))
        {
            cast = dynamic_cast<Target*>(source);
            castTo = &typeid(Target);
        }
        return static_cast<Target*>(cast);
    }

    // frame queues
    template <typename System>
    void Drain(InstanceQueueIndex index);

    std::unique_ptr<Registration> registration;
    /// Tells the tables in force from every earlier set, across event system objects too.
    std::uint64_t generation;
    /// The answers of the table by the key of the entity type, so that an entity made anew (which
    /// has no cached answer yet) finds its type's with an index instead of hashing its type.
    struct TypeCacheEntry
    {
        const OneTypeSystems* systems = nullptr;
        bool known = false;
    };
    mutable std::vector<TypeCacheEntry> typeCache;
    std::vector<std::unique_ptr<Registration>> retired;
    std::array<InstanceQueue, static_cast<std::size_t>(InstanceQueueIndex::Max)> queues{
        InstanceQueue(InstanceQueueIndex::Update), InstanceQueue(InstanceQueueIndex::LateUpdate),
        InstanceQueue(InstanceQueueIndex::Load)};
};

}  // namespace Vyr
