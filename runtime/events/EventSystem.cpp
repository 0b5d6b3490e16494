#include "runtime/events/EventSystem.h"

#include <string>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/TypeInfo.h"
#include "core/reflection/TypeMap.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntityTypeName.h"
#include "runtime/entities/Root.h"
#include "runtime/entities/Scene.h"
#include "runtime/events/BaseAttribute.h"
#include "runtime/events/EventAttribute.h"
#include "runtime/events/InvokeAsyncAttribute.h"
#include "runtime/events/InvokeAttribute.h"
#include "runtime/events/ObjectSystemAttribute.h"

namespace Vyr
{

/// One generation of tables and the handler objects they point to.
struct EventSystem::Registration
{
    TypeMap allTypes;
    std::unordered_map<std::type_index, TypeSet> types;
    std::unordered_map<std::type_index, std::vector<EventInfo>> allEvents;
    std::unordered_map<std::type_index, InvokeMap> allInvokes;
    TypeSystems typeSystems;
    std::vector<std::unique_ptr<Object>> instances;

    [[nodiscard]] const TypeSet* TypesOf(std::type_index attributeType) const
    {
        const auto found = types.find(attributeType);
        return found == types.end() ? nullptr : &found->second;
    }
};

namespace
{

std::string DuplicateKeyMessage(std::int32_t key)
{
    return "An item with the same key has already been added. Key: " + std::to_string(key);
}

template <typename Attribute>
void AddInvokes(const EventSystem::TypeSet* marked,
                std::unordered_map<std::type_index, EventSystem::InvokeMap>& allInvokes,
                std::vector<std::unique_ptr<Object>>& instances)
{
    if (marked == nullptr)
    {
        return;
    }
    for (const TypeInfo* type : *marked)
    {
        std::unique_ptr<Object> instance = type->CreateInstance();
        auto* handler = dynamic_cast<IInvoke*>(instance.get());
        if (handler == nullptr)
        {
            throw Exception("type not is callback: " + std::string(type->Name()));
        }
        for (const Attribute* attribute : type->template GetAttributes<Attribute>(false))
        {
            auto& byKey = allInvokes[handler->Type()];
            if (!byKey.try_emplace(attribute->Type, EventSystem::InvokeEntry{handler}).second)
            {
                throw Exception(
                    "action type duplicate: " + SimpleTypeNameOf(handler->Type()) + " " +
                        std::to_string(attribute->Type),
                    std::make_exception_ptr(ArgumentException(DuplicateKeyMessage(attribute->Type))));
            }
        }
        instances.push_back(std::move(instance));
    }
}

}  // namespace

const OneTypeSystems* TypeSystems::GetOneTypeSystems(std::type_index type) const
{
    const auto found = typeSystemsMap.find(type);
    return found == typeSystemsMap.end() ? nullptr : &found->second;
}

const std::vector<ISystemType*>* TypeSystems::GetSystems(std::type_index type,
                                                         std::type_index systemType) const
{
    const OneTypeSystems* one = GetOneTypeSystems(type);
    if (one == nullptr)
    {
        return nullptr;
    }
    const auto found = one->Map.find(TypeKey::Of(systemType));
    return found == one->Map.end() ? nullptr : &found->second;
}

void OneTypeSystems::Seal()
{
    const auto fill = [this]<typename System>(std::vector<System*>& list)
    {
        list.clear();
        const auto found = Map.find(TypeKeyOf<System>());
        if (found == Map.end())
        {
            return;
        }
        for (ISystemType* system : found->second)
        {
            if (auto* typed = dynamic_cast<System*>(system))
            {
                list.push_back(typed);
            }
        }
    };
    std::apply([&fill](auto&... lists) { (fill(lists), ...); }, typed);
}

void TypeSystems::Seal()
{
    for (auto& entry : typeSystemsMap)
    {
        entry.second.Seal();
    }
}

void InstanceQueue::Enqueue(std::int64_t instanceId)
{
    if (count == ring.size())
    {
        std::vector<std::int64_t> grown(ring.empty() ? 64 : ring.size() * 2);
        for (std::size_t i = 0; i < count; ++i)
        {
            grown[i] = ring[(head + i) & (ring.size() - 1)];
        }
        ring = std::move(grown);
        head = 0;
    }
    // The ring is a power of two in size, so positions wrap with a mask rather than a division.
    ring[(head + count) & (ring.size() - 1)] = instanceId;
    ++count;
}

std::int64_t InstanceQueue::Dequeue() noexcept
{
    const std::int64_t instanceId = ring[head];
    head = (head + 1) & (ring.size() - 1);
    --count;
    return instanceId;
}

namespace
{

std::uint64_t NextGeneration() noexcept
{
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

EventSystem::EventSystem() : registration(std::make_unique<Registration>()), generation(NextGeneration()) {}

EventSystem::~EventSystem() = default;

void EventSystem::Dispose()
{
    // What the tree disposed at close goes now, before the handler objects it may point to.
    Entity::ReleaseAllDisposed();
}

void EventSystem::Add(const TypeMap& addTypes)
{
    MainThread::Check("EventSystem");
    auto next = std::make_unique<Registration>();
    next->allTypes = addTypes;
    for (const auto& [name, type] : addTypes)
    {
        if (type->IsAbstract())
        {
            continue;
        }
        for (const Attribute* attribute : type->GetAttributes(true))
        {
            if (dynamic_cast<const BaseAttribute*>(attribute) != nullptr)
            {
                next->types[typeid(*attribute)].Add(type);
            }
        }
    }

    if (const TypeSet* systems = next->TypesOf(typeid(ObjectSystemAttribute)))
    {
        for (const TypeInfo* type : *systems)
        {
            std::unique_ptr<Object> instance = type->CreateInstance();
            auto* system = dynamic_cast<ISystemType*>(instance.get());
            if (system == nullptr)
            {
                continue;
            }
            OneTypeSystems& one = next->typeSystems.GetOrCreateOneTypeSystems(system->Type());
            one.Map[TypeKey::Of(system->SystemType())].push_back(system);
            const auto queue = static_cast<std::int32_t>(system->GetInstanceQueueIndex());
            if (queue >= 0 && queue < static_cast<std::int32_t>(InstanceQueueIndex::Max))
            {
                one.QueueFlag.at(static_cast<std::size_t>(queue)) = true;
            }
            next->instances.push_back(std::move(instance));
        }
    }

    if (const TypeSet* events = next->TypesOf(typeid(EventAttribute)))
    {
        for (const TypeInfo* type : *events)
        {
            std::unique_ptr<Object> instance = type->CreateInstance();
            auto* handler = dynamic_cast<IEvent*>(instance.get());
            if (handler == nullptr)
            {
                throw Exception("type not is AEvent: " + std::string(type->Name()));
            }
            for (const EventAttribute* attribute : type->GetAttributes<EventAttribute>(false))
            {
                next->allEvents[handler->Type()].push_back(EventInfo{handler, attribute->SceneType});
            }
            next->instances.push_back(std::move(instance));
        }
    }

    AddInvokes<InvokeAttribute>(next->TypesOf(typeid(InvokeAttribute)), next->allInvokes, next->instances);
    AddInvokes<InvokeAsyncAttribute>(next->TypesOf(typeid(InvokeAsyncAttribute)), next->allInvokes,
                                     next->instances);

    next->typeSystems.Seal();
    retired.push_back(std::move(registration));
    registration = std::move(next);
    generation = NextGeneration();
    typeCache.fill(TypeCacheEntry{});
}

const EventSystem::TypeSet& EventSystem::GetTypes(std::type_index attributeType) const
{
    static const TypeSet empty;
    const TypeSet* found = registration->TypesOf(attributeType);
    return found == nullptr ? empty : *found;
}

const TypeMap& EventSystem::GetTypes() const
{
    return registration->allTypes;
}

const TypeInfo& EventSystem::GetType(std::string_view typeName) const
{
    return registration->allTypes.At(typeName);
}

void EventSystem::RegisterSystem(const Entity* entity)
{
    const OneTypeSystems* one = TypeSystemsOf(entity);
    if (one == nullptr)
    {
        return;
    }
    for (std::size_t index = 0; index < queues.size(); ++index)
    {
        if (one->QueueFlag.at(index))
        {
            queues.at(index).Enqueue(entity->InstanceId());
        }
    }
}

std::size_t EventSystem::QueueCount(InstanceQueueIndex index) const
{
    return queues.at(static_cast<std::size_t>(index)).Count();
}

const std::vector<ISystemType*>* EventSystem::SystemsOf(const Entity* entity, TypeKey::Value systemType) const
{
    const OneTypeSystems* one = TypeSystemsOf(entity);
    if (one == nullptr)
    {
        return nullptr;
    }
    const auto found = one->Map.find(systemType);
    return found == one->Map.end() ? nullptr : &found->second;
}

const EventSystem::OneTypeSystems* EventSystem::TypeSystemsOf(const Entity* entity) const
{
    MainThread::Check("EventSystem");
    // An entity's type never changes, so what its type has is looked up once per set of tables.
    if (entity->systemsGeneration != generation)
    {
        const std::type_info& type = typeid(*entity);
        TypeCacheEntry& cached =
            typeCache.at((reinterpret_cast<std::uintptr_t>(&type) >> 4U) % typeCache.size());
        if (cached.type != &type)
        {
            cached.type = &type;
            cached.systems = registration->typeSystems.GetOneTypeSystems(type);
        }
        entity->systemsOfType = cached.systems;
        entity->systemsGeneration = generation;
    }
    return entity->systemsOfType;
}

void EventSystem::Destroy(Entity* entity)
{
    RunFixed<IDestroySystem>(entity);
}

void EventSystem::Deserialize(Entity* entity)
{
    RunFixed<IDeserializeSystem>(entity);
}

void EventSystem::AddComponent(Entity* entity, Entity* component)
{
    RunFixed<IAddComponentSystem>(entity, component);
}

void EventSystem::AddComponentAsync(Entity* entity, Entity* component)
{
    AddComponent(entity, component);
}

void EventSystem::GetComponent(Entity* entity, Entity* component)
{
    RunFixed<IGetComponentSystem>(entity, component);
}

void EventSystem::Update()
{
    MainThread::Check("EventSystem");
    Entity::ReleaseDisposed();
    Drain<IUpdateSystem>(InstanceQueueIndex::Update);
}

void EventSystem::LateUpdate()
{
    MainThread::Check("EventSystem");
    Drain<ILateUpdateSystem>(InstanceQueueIndex::LateUpdate);
}

void EventSystem::Load()
{
    MainThread::Check("EventSystem");
    Drain<ILoadSystem>(InstanceQueueIndex::Load);
}

template <typename System>
void EventSystem::Drain(InstanceQueueIndex index)
{
    InstanceQueue& queue = queues.at(static_cast<std::size_t>(index));
    const Root* root = Root::Instance();
    // Ids queued during this drain wait behind the ones counted here, for the next drain.
    for (std::size_t remaining = queue.Count(); remaining > 0; --remaining)
    {
        const std::int64_t instanceId = queue.Dequeue();
        Entity* entity = root == nullptr ? nullptr : root->Get(instanceId);
        if (entity == nullptr || entity->IsDisposed())
        {
            continue;
        }
        // The list stays alive for the whole loop even when a system reloads the tables.
        const OneTypeSystems* one = TypeSystemsOf(entity);
        if (one == nullptr || one->Of<System>().empty())
        {
            continue;
        }
        queue.Enqueue(instanceId);
        RunEach(one->Of<System>(), entity);
    }
}

const std::vector<EventSystem::EventInfo>* EventSystem::EventsOf(std::type_index argumentType) const
{
    const auto found = registration->allEvents.find(argumentType);
    return found == registration->allEvents.end() ? nullptr : &found->second;
}

SceneType EventSystem::SceneTypeOf(const Scene* scene)
{
    return scene->SceneType();
}

void EventSystem::LogEventError(const IEvent* handler)
{
    Log::Error("event error: " + SimpleTypeNameOf(typeid(*handler)));
}

const EventSystem::InvokeMap* EventSystem::InvokesOf(std::type_index argumentType) const
{
    const auto found = registration->allInvokes.find(argumentType);
    return found == registration->allInvokes.end() ? nullptr : &found->second;
}

void EventSystem::ThrowNoInvokeTable(std::string_view argumentName)
{
    throw Exception("Invoke error: " + std::string(argumentName));
}

void EventSystem::ThrowNoInvokeKey(std::string_view argumentName, std::int32_t key)
{
    throw Exception("Invoke error: " + std::string(argumentName) + " " + std::to_string(key));
}

void EventSystem::ThrowNotInvokeHandler(std::string_view argumentName, std::int32_t key)
{
    throw Exception("Invoke error, not AInvokeHandler: " + std::string(argumentName) + " " +
                    std::to_string(key));
}

void EventSystem::LogSystemError(const std::exception_ptr& exception)
{
    Log::Error(exception);
}

void EventSystem::KeepFirst(std::exception_ptr& first, std::exception_ptr exception) noexcept
{
    if (!first)
    {
        first = std::move(exception);
        return;
    }
    Log::Error(exception);
}

}  // namespace Vyr
