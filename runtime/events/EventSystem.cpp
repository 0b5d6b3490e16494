#include "runtime/events/EventSystem.h"

#include <string>
#include <utility>

#include "core/MainThread.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/TypeInfo.h"
#include "core/reflection/TypeMap.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/EntityTypeName.h"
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

void InstanceQueue::Grow(std::size_t atLeast)
{
    std::size_t size = ring.empty() ? 64 : ring.size();
    while (size < atLeast)
    {
        size *= 2;
    }
    if (size > std::size_t{IndexMask / 2 + 1})
    {
        throw InvalidOperationException("a frame queue cannot hold more entities");
    }
    std::vector<Place> grown(size);
    // Every entity keeps its position; only its slot in the larger ring changes.
    for (std::uint32_t position = head; position != tail; position = (position + 1) & IndexMask)
    {
        grown[position & (size - 1)] = ring[Slot(position)];
    }
    ring = std::move(grown);
}

void InstanceQueue::Enqueue(Entity* entity, const OneTypeSystems* systems)
{
    if (draining)
    {
        entity->queuePlaces[index] = PendingFlag | static_cast<std::uint32_t>(pending.size());
        pending.push_back(Pending{Place{entity, systems}, drainNext - head - drainDropped});
        return;
    }
    const std::uint32_t count = (tail - head) & IndexMask;
    if (count == ring.size())
    {
        Grow(ring.size() + 1);
    }
    ring[Slot(tail)] = Place{entity, systems};
    entity->queuePlaces[index] = tail;
    tail = (tail + 1) & IndexMask;
}

void InstanceQueue::Remove(Entity* entity) noexcept
{
    std::uint32_t& place = entity->queuePlaces[index];
    // A place recorded by another event system's queue finds another entity here, or none.
    if ((place & PendingFlag) != 0)
    {
        const std::size_t at = place & ~PendingFlag;
        if (draining && at < pending.size() && pending[at].place.entity == entity)
        {
            pending[at].place = Place{};
        }
    }
    else if (place != Entity::NotQueued && !ring.empty() && ring[Slot(place)].entity == entity)
    {
        ring[Slot(place)] = Place{};
    }
    place = Entity::NotQueued;
}

void InstanceQueue::ForgetSystems() noexcept
{
    for (Place& place : ring)
    {
        place.systems = nullptr;
    }
    for (Pending& aside : pending)
    {
        aside.place.systems = nullptr;
    }
}

template <typename LookUp, typename Pick, typename Run>
void InstanceQueue::Drain(const LookUp& lookUp, const Pick& pick, const Run& run)
{
    if (draining)
    {
        // A system that starts the same drain again gets nothing: the outer drain serves everyone.
        return;
    }
    const std::uint32_t first = head;
    const std::uint32_t count = (tail - head) & IndexMask;
    if (count == 0)
    {
        return;
    }
    draining = true;
    drainCount = count;
    drainNext = first;
    drainDropped = 0;
    // Ends the drain however the loop ends; it reads the progress the loop stores, so the loop's
    // own counters stay in registers.
    class Ending
    {
    public:
        Ending(InstanceQueue& queue, std::uint32_t first) noexcept : queue(queue), first(first) {}
        Ending(const Ending&) = delete;
        Ending& operator=(const Ending&) = delete;
        Ending(Ending&&) = delete;
        Ending& operator=(Ending&&) = delete;
        ~Ending() { queue.EndDrain(first); }

    private:
        InstanceQueue& queue;
        std::uint32_t first;
    } const ending(*this, first);
    // The entities served stay where they are; once one has been dropped, the ones after it move
    // down over the gap. In a frame in which no entity left, the drain writes nothing but its
    // progress. The loop keeps only its position in a register: the count of dropped entities
    // lives in the queue, read once per entity and written only when it changes, which is rare,
    // so that the few values the loop needs across the systems' calls fit in registers.
    Place* const slots = ring.data();
    const auto mask = static_cast<std::uint32_t>(ring.size() - 1);
    // Positions below 2^31 and a count no larger than the ring: the sum does not wrap.
    const std::uint32_t end = first + count;
    for (std::uint32_t at = first; at != end;)
    {
        Place& place = slots[at & mask];
        Entity* entity = place.entity;
        drainNext = ++at;
        // A null place is an entity that stopped being registered since it was queued.
        if (entity == nullptr)
        {
            ++drainDropped;
            continue;
        }
        const OneTypeSystems* typeSystems = place.systems;
        if (typeSystems == nullptr) [[unlikely]]
        {
            typeSystems = lookUp(entity);
            place.systems = typeSystems;
        }
        const auto* systems = pick(typeSystems);
        if (systems == nullptr || systems->empty())
        {
            entity->queuePlaces[index] = Entity::NotQueued;
            ++drainDropped;
            continue;
        }
        if (const std::uint32_t dropped = drainDropped; dropped != 0) [[unlikely]]
        {
            const std::uint32_t position = (at - 1 - dropped) & IndexMask;
            slots[position & mask] = Place{entity, typeSystems};
            entity->queuePlaces[index] = position;
        }
        run(entity, *systems);
    }
}

void InstanceQueue::EndDrain(std::uint32_t first) noexcept
{
    const std::uint32_t read = drainNext - first;
    const std::uint32_t unread = drainCount - read;
    const std::uint32_t served = read - drainDropped;
    if (unread != 0)
    {
        // Only a failing look-up ends a drain early. What it did not read goes back ahead of what
        // it served, as when the served ones had gone to the tail one by one: close the gap the
        // read left, then rotate the unread ones to the front by three reversals.
        const auto at = [this, first](std::uint32_t offset) -> Place&
        { return ring[Slot((first + offset) & IndexMask)]; };
        for (std::uint32_t offset = 0; offset < unread; ++offset)
        {
            at(served + offset) = at(read + offset);
        }
        const auto reverse = [&at](std::uint32_t from, std::uint32_t to)
        {
            while (from + 1 < to)
            {
                std::swap(at(from), at(to - 1));
                ++from;
                --to;
            }
        };
        const std::uint32_t length = served + unread;
        reverse(0, served);
        reverse(served, length);
        reverse(0, length);
        for (std::uint32_t offset = 0; offset < length; ++offset)
        {
            if (Entity* entity = at(offset).entity)
            {
                entity->queuePlaces[index] = (first + offset) & IndexMask;
            }
        }
    }
    head = first;
    tail = (first + unread + served) & IndexMask;
    draining = false;
    MergePending(unread);
}

void InstanceQueue::MergePending(std::uint32_t unread) noexcept
{
    if (pending.empty())
    {
        return;
    }
    const auto queued = static_cast<std::uint32_t>((tail - head) & IndexMask);
    const std::size_t total = queued + pending.size();
    if (total > ring.size())
    {
        try
        {
            Grow(total);
        }
        catch (...)
        {
            // No room to merge: the entities set aside leave the queue rather than overwrite it.
            for (const Pending& aside : pending)
            {
                if (aside.place.entity != nullptr)
                {
                    aside.place.entity->queuePlaces[index] = Entity::NotQueued;
                }
            }
            pending.clear();
            return;
        }
    }
    // From the back: each served entity moves up by the number of entities set aside before it;
    // the unread ones ahead of them stay.
    std::size_t moved = queued;
    for (std::size_t at = pending.size(); at-- > 0;)
    {
        const Pending& aside = pending[at];
        while (moved > unread + aside.after)
        {
            --moved;
            const auto from = static_cast<std::uint32_t>((head + moved) & IndexMask);
            const auto to = static_cast<std::uint32_t>((head + moved + at + 1) & IndexMask);
            const Place place = ring[Slot(from)];
            ring[Slot(to)] = place;
            if (place.entity != nullptr)
            {
                place.entity->queuePlaces[index] = to;
            }
        }
        const auto to = static_cast<std::uint32_t>((head + unread + aside.after + at) & IndexMask);
        ring[Slot(to)] = aside.place;
        if (aside.place.entity != nullptr)
        {
            aside.place.entity->queuePlaces[index] = to;
        }
    }
    tail = static_cast<std::uint32_t>((head + total) & IndexMask);
    pending.clear();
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
    typeCache.clear();
    for (InstanceQueue& queue : queues)
    {
        queue.ForgetSystems();
    }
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

void EventSystem::Enqueue(Entity* entity, const OneTypeSystems* one)
{
    for (std::size_t index = 0; index < queues.size(); ++index)
    {
        if (one->QueueFlag.at(index))
        {
            queues.at(index).Enqueue(entity, one);
        }
    }
}

void EventSystem::UnregisterSystem(Entity* entity) noexcept
{
    for (std::size_t index = 0; index < queues.size(); ++index)
    {
        if (entity->queuePlaces[index] != Entity::NotQueued)
        {
            queues[index].Remove(entity);
        }
    }
}

std::size_t EventSystem::QueueCount(InstanceQueueIndex index) const
{
    return queues.at(static_cast<std::size_t>(index)).Count();
}

const std::vector<ISystemType*>* EventSystem::FindSystems(const OneTypeSystems& one,
                                                          TypeKey::Value systemType)
{
    const auto found = one.Map.find(systemType);
    return found == one.Map.end() ? nullptr : &found->second;
}

const EventSystem::OneTypeSystems* EventSystem::LookUpTypeSystems(const Entity* entity) const
{
    const TypeKey::Value key = entity->KeyOfType();
    if (key >= typeCache.size())
    {
        typeCache.resize(key + 1);
    }
    TypeCacheEntry& cached = typeCache[key];
    if (!cached.known)
    {
        cached.systems = registration->typeSystems.GetOneTypeSystems(typeid(*entity));
        cached.known = true;
    }
    return CacheOn(entity, cached.systems);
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
    // The list stays alive for the whole call even when a system reloads the tables.
    queues.at(static_cast<std::size_t>(index))
        .Drain([this](const Entity* entity) { return TypeSystemsOf(entity); },
               [](const OneTypeSystems* one) -> const std::vector<System*>*
               { return one == nullptr ? nullptr : &one->Of<System>(); },
               [](Entity* entity, const std::vector<System*>& systems) { RunEach(systems, entity); });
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
