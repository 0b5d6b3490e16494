#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/ISingleton.h"
#include "core/MainThread.h"
#include "core/Singleton.h"
#include "core/containers/ListComponent.h"
#include "core/logging/Log.h"
#include "core/reflection/TypeMap.h"
#include "core/reflection/TypeName.h"
#include "runtime/entities/SceneType.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/AInvokeAsyncHandler.h"
#include "runtime/events/AInvokeHandler.h"
#include "runtime/events/IEvent.h"
#include "runtime/events/IInvoke.h"
#include "runtime/events/ISystemType.h"
#include "runtime/events/InstanceQueueIndex.h"
#include "runtime/events/systems/IAddComponentSystem.h"
#include "runtime/events/systems/IAwakeAsyncSystem.h"
#include "runtime/events/systems/IAwakeSystem.h"
#include "runtime/events/systems/IDeserializeSystem.h"
#include "runtime/events/systems/IDestroySystem.h"
#include "runtime/events/systems/IGetComponentSystem.h"
#include "runtime/events/systems/ILateUpdateSystem.h"
#include "runtime/events/systems/ILoadSystem.h"
#include "runtime/events/systems/IUpdateSystem.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr
{

class Entity;
class Scene;
class TypeInfo;

/// Connects entity types to behaviour. `Add` scans the registry's attributes of the loaded
/// modules' types, makes one instance of every system, event handler and invoke handler, and
/// builds the tables through which the tree's calls, the frame drains, `Publish` and `Invoke`
/// find them. A reload calls `Add` again: it builds new tables aside and installs them only when
/// the whole scan succeeded. Old tables and handler objects are kept until the event system
/// closes, so a call running (or a handler coroutine suspended) across a reload never reaches
/// freed memory. Main thread only (checked in debug builds).
class EventSystem final : public Singleton<EventSystem>, public ISingletonUpdate, public ISingletonLateUpdate
{
public:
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
        IEvent* Event;
        Vyr::SceneType SceneType;
        // The handler as the AEvent<A> it was last published as, so a publish casts once.
        mutable const std::type_info* castTo = nullptr;
        mutable void* cast = nullptr;
    };

    /// An invoke handler under its key, with the base it was last called through.
    struct InvokeEntry
    {
        IInvoke* Handler;
        mutable const std::type_info* castTo = nullptr;
        mutable void* cast = nullptr;
    };
    using InvokeMap = std::unordered_map<std::int32_t, InvokeEntry>;

    /// The systems of one entity type.
    class OneTypeSystems
    {
    public:
        /// System interface type to the systems registered under it, in registration order.
        std::unordered_map<std::type_index, std::vector<ISystemType*>> Map;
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

    /// Queues a newly registered entity in the frame queues its type's systems ask for.
    void RegisterSystem(const Entity* entity);

    /// Ids waiting in a frame queue (disposed entities' ids included until a drain drops them).
    [[nodiscard]] std::size_t QueueCount(InstanceQueueIndex index) const;

    // ---- system dispatch: every system runs inside its own guard ----

    /// Runs the entity's awake systems of exactly these argument types.
    template <typename... P>
    void Awake(Entity* entity, const P&... args)
    {
        using System = IAwakeSystem<P...>;
        RunEach<System>(SystemsOf(entity, typeid(System)), entity, args...);
    }

    /// Starts every asynchronous awake system of these argument types, then awaits them all.
    /// A failure (at start or later) does not stop the others; once all have finished the task
    /// faults with the first one, and any further one is logged.
    template <typename... P>
    VyrTask AwakeAsync(Entity* entity, P... args)
    {
        using System = IAwakeAsyncSystem<P...>;
        const auto* systems = SystemsOf(entity, typeid(System));
        if (systems == nullptr)
        {
            co_return;
        }
        std::exception_ptr first;
        auto started = ListComponent<VyrTask>::Create();
        for (ISystemType* system : *systems)
        {
            auto* awake = dynamic_cast<System*>(system);
            if (awake == nullptr)
            {
                continue;
            }
            try
            {
                started->push_back(awake->RunAsync(entity, args...));
            }
            catch (...)
            {
                KeepFirst(first, std::current_exception());
            }
        }
        for (VyrTask& task : *started)
        {
            try
            {
                co_await task;
            }
            catch (...)
            {
                KeepFirst(first, std::current_exception());
            }
        }
        if (first)
        {
            std::rethrow_exception(first);
        }
    }

    void Destroy(Entity* entity);
    void Deserialize(Entity* entity);
    /// The owner's add-component systems.
    void AddComponent(Entity* entity, Entity* component);
    /// The same as AddComponent: it awaits nothing.
    void AddComponentAsync(Entity* entity, Entity* component);
    /// The owner's get-component systems.
    void GetComponent(Entity* entity, Entity* component);

    /// The per-frame drain; first frees the entities disposed during the previous frame.
    void Update() override;
    /// The late-frame drain.
    void LateUpdate() override;
    /// Serves every living entity that has load systems once.
    void Load();

    // ---- events ----

    /// Runs the handlers of A whose scene type is the scene's or `None`, fire-and-forget.
    template <typename A>
    void Publish(Scene* scene, A a)
    {
        ForEachMatchingHandler<A>(scene,
                                  [scene, &a](AEvent<A>* handler) { handler->Handle(scene, a).Coroutine(); });
    }

    /// Starts the same handlers, then completes when all have completed.
    template <typename A>
    VyrTask PublishAsync(Scene* scene, A a)
    {
        auto started = ListComponent<VyrTask>::Create();
        ForEachMatchingHandler<A>(scene, [scene, &a, &started](AEvent<A>* handler)
                                  { started->push_back(handler->Handle(scene, a)); });
        // Handle never faults, so awaiting in order is waiting for all of them.
        for (VyrTask& task : *started)
        {
            co_await task;
        }
    }

    // ---- invoke handlers: a missing or mismatched handler is an error for the caller ----

    template <typename A>
    void Invoke(std::int32_t type, A args)
    {
        HandlerOf<AInvokeHandler<A>, A>(type)->Handle(std::move(args));
    }
    template <typename A, typename T>
    T Invoke(std::int32_t type, A args)
    {
        return HandlerOf<AInvokeHandler<A, T>, A>(type)->Handle(std::move(args));
    }
    template <typename A>
    void Invoke(A args)
    {
        Invoke<A>(0, std::move(args));
    }
    template <typename A, typename T>
    T Invoke(A args)
    {
        return Invoke<A, T>(0, std::move(args));
    }

    /// Awaits the asynchronous handler; a missing handler faults the task.
    template <typename A>
    VyrTask InvokeAsync(std::int32_t type, A args)
    {
        co_await HandlerOf<AInvokeAsyncHandler<A>, A>(type)->Handle(std::move(args));
    }
    template <typename A, typename T>
    VyrTaskT<T> InvokeAsync(std::int32_t type, A args)
    {
        co_return co_await HandlerOf<AInvokeAsyncHandler<A, T>, A>(type)->Handle(std::move(args));
    }
    template <typename A>
    VyrTask InvokeAsync(A args)
    {
        return InvokeAsync<A>(0, std::move(args));
    }
    template <typename A, typename T>
    VyrTaskT<T> InvokeAsync(A args)
    {
        return InvokeAsync<A, T>(0, std::move(args));
    }

    void Dispose() override;

private:
    struct Registration;

    /// A first-in-first-out ring of instance ids: moving an id from head to tail allocates
    /// nothing, so the frame drains allocate nothing per entity.
    class InstanceQueue
    {
    public:
        [[nodiscard]] std::size_t Count() const noexcept { return count; }
        void Enqueue(std::int64_t instanceId);
        std::int64_t Dequeue() noexcept;

    private:
        std::vector<std::int64_t> ring;
        std::size_t head = 0;
        std::size_t count = 0;
    };

    [[nodiscard]] const std::vector<ISystemType*>* SystemsOf(const Entity* entity,
                                                             std::type_index systemType) const;
    [[nodiscard]] const std::vector<EventInfo>* EventsOf(std::type_index argumentType) const;
    [[nodiscard]] static Vyr::SceneType SceneTypeOf(const Scene* scene);
    static void LogEventError(const IEvent* handler);
    [[nodiscard]] const InvokeMap* InvokesOf(std::type_index argumentType) const;
    [[noreturn]] static void ThrowNoInvokeTable(std::string_view argumentName);
    [[noreturn]] static void ThrowNoInvokeKey(std::string_view argumentName, std::int32_t key);
    [[noreturn]] static void ThrowNotInvokeHandler(std::string_view argumentName, std::int32_t key);
    static void KeepFirst(std::exception_ptr& first, std::exception_ptr exception) noexcept;

    template <typename A, typename Start>
    void ForEachMatchingHandler(Scene* scene, const Start& start) const
    {
        MainThread::Check("EventSystem");
        if (scene == nullptr)
        {
            return;
        }
        const auto* events = EventsOf<A>();
        if (events == nullptr)
        {
            return;
        }
        const Vyr::SceneType sceneType = SceneTypeOf(scene);
        for (const EventInfo& info : *events)
        {
            if (info.SceneType != sceneType && info.SceneType != Vyr::SceneType::None)
            {
                continue;
            }
            if (auto* handler = CachedCast<AEvent<A>>(info.Event, info.castTo, info.cast))
            {
                start(handler);
            }
            else
            {
                LogEventError(info.Event);
            }
        }
    }

    /// Runs each system of the list that implements `System`, each inside its own guard.
    template <typename System, typename... Args>
    static void RunEach(const std::vector<ISystemType*>* systems, const Args&... args)
    {
        if (systems == nullptr)
        {
            return;
        }
        for (ISystemType* system : *systems)
        {
            if (auto* typed = dynamic_cast<System*>(system))
            {
                RunGuarded(typed, args...);
            }
        }
    }

    template <typename System, typename... Args>
    static void RunEach(const std::vector<System*>& systems, const Args&... args)
    {
        for (System* system : systems)
        {
            RunGuarded(system, args...);
        }
    }

    template <typename System, typename... Args>
    static void RunGuarded(System* system, const Args&... args)
    {
        try
        {
            system->Run(args...);
        }
        catch (...)
        {
            Log::Error(std::current_exception());
        }
    }

    /// The systems of the entity's type, or null; cached on the entity for the tables in force.
    [[nodiscard]] const OneTypeSystems* TypeSystemsOf(const Entity* entity) const;
    template <typename System, typename... Args>
    void RunFixed(Entity* entity, const Args&... args) const
    {
        if (const OneTypeSystems* one = TypeSystemsOf(entity))
        {
            RunEach(one->Of<System>(), entity, args...);
        }
    }

    template <typename Handler, typename A>
    [[nodiscard]] Handler* HandlerOf(std::int32_t key) const
    {
        MainThread::Check("EventSystem");
        constexpr std::string_view argumentName = SimpleTypeName<A>();
        const InvokeMap* byKey = InvokesOf<A>();
        if (byKey == nullptr)
        {
            ThrowNoInvokeTable(argumentName);
        }
        const auto found = byKey->find(key);
        if (found == byKey->end())
        {
            ThrowNoInvokeKey(argumentName, key);
        }
        auto* handler = CachedCast<Handler>(found->second.Handler, found->second.castTo, found->second.cast);
        if (handler == nullptr)
        {
            ThrowNotInvokeHandler(argumentName, key);
        }
        return handler;
    }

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

    // The tables of one argument type, found once per set of tables (per template instance).
    template <typename A>
    [[nodiscard]] const std::vector<EventInfo>* EventsOf() const
    {
        static std::uint64_t cachedGeneration = 0;
        static const std::vector<EventInfo>* cached = nullptr;
        if (cachedGeneration != generation)
        {
            cached = EventsOf(typeid(A));
            cachedGeneration = generation;
        }
        return cached;
    }
    template <typename A>
    [[nodiscard]] const InvokeMap* InvokesOf() const
    {
        static std::uint64_t cachedGeneration = 0;
        static const InvokeMap* cached = nullptr;
        if (cachedGeneration != generation)
        {
            cached = InvokesOf(typeid(A));
            cachedGeneration = generation;
        }
        return cached;
    }

    template <typename System>
    void Drain(InstanceQueueIndex index);

    std::unique_ptr<Registration> registration;
    /// Tells the tables in force from every earlier set, across event system objects too.
    std::uint64_t generation;
    /// The lookups of entity types by the identity of their type information, so that entities
    /// made anew (which have no cached answer yet) mostly skip hashing their type's name. A miss
    /// falls back to the table, so two records of one type only cost a lookup.
    struct TypeCacheEntry
    {
        const std::type_info* type = nullptr;
        const OneTypeSystems* systems = nullptr;
    };
    mutable std::array<TypeCacheEntry, 64> typeCache{};
    std::vector<std::unique_ptr<Registration>> retired;
    std::array<InstanceQueue, static_cast<std::size_t>(InstanceQueueIndex::Max)> queues;
};

}  // namespace Vyr
