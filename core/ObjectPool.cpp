/*
 * Stores recycled objects in one ring queue per exact type and hands them out again oldest first.
 * The map owns the queues; the recent entries and the key table only point into it, which works
 * because rehashing an unordered_map does not move its elements. Unkeyed recycles search the
 * recent entries before the map, and keyed calls come here when the inline path in the header
 * cannot finish.
 */
#include "core/ObjectPool.h"

#include <boost/core/demangle.hpp>
#include <string>

#include "core/errors/Exception.h"
#include "core/reflection/ObjectFactory.h"

namespace Vyr
{

ObjectPool::Queue* ObjectPool::RecentQueue(const std::type_info& type)
{
    for (const RecentEntry& entry : recent)
    {
        // A miss by address is not final: one type may have several type_info objects, and the map
        // lookup below compares types instead.
        if (entry.type == &type)
        {
            return entry.queue;
        }
    }
    const auto found = pool.find(std::type_index(type));
    if (found == pool.end())
    {
        return nullptr;
    }
    recent[nextRecent] = RecentEntry{&type, &found->second};
    nextRecent = (nextRecent + 1) % recentSize;
    return &found->second;
}

void ObjectPool::Queue::Grow()
{
    // Doubling from 8 keeps the size a power of two, which the index masks depend on.
    std::vector<std::unique_ptr<Object>> grown(ring.empty() ? 8 : ring.size() * 2);
    for (std::size_t i = 0; i < count; ++i)
    {
        // Unrolls the ring into age order: with size 8 and head 3, element 5 comes from slot (3 +
        // 5) & 7 = 0. An empty ring has count 0 and skips the loop.
        grown[i] = std::move(ring[(head + i) & (ring.size() - 1)]);
    }
    ring = std::move(grown);
    mask = ring.size() - 1;
    head = 0;
}

ObjectPool::Queue* ObjectPool::KeyQueue(TypeKey::Value key, const std::type_info& type)
{
    Queue* queue = RecentQueue(type);
    if (queue != nullptr)
    {
        FileUnderKey(key, *queue);
    }
    return queue;
}

void ObjectPool::FileUnderKey(TypeKey::Value key, Queue& queue)
{
    if (key >= byKey.size())
    {
        byKey.resize(key + 1, nullptr);
    }
    byKey[key] = &queue;
}

std::unique_ptr<Object> ObjectPool::TakeIdle(Queue* queue)
{
    if (queue == nullptr || queue->empty())
    {
        return nullptr;
    }
    return queue->PopFront();
}

std::unique_ptr<Object> ObjectPool::Fetch(std::type_index type)
{
    MainThread::Check("ObjectPool");
    const auto found = pool.find(type);
    if (std::unique_ptr<Object> idle = TakeIdle(found == pool.end() ? nullptr : &found->second))
    {
        return idle;
    }
    const ObjectFactory factory = FindObjectFactory(type);
    if (factory == nullptr)
    {
        throw InvalidOperationException("ObjectPool cannot create " + boost::core::demangle(type.name()) +
                                        ": the type has no registered factory");
    }
    return factory();
}

void ObjectPool::Recycle(std::unique_ptr<Object> obj)
{
    MainThread::Check("ObjectPool");
    if (obj == nullptr)
    {
        throw ArgumentNullException("Value cannot be null. (Parameter 'obj')");
    }
    const Object& object = *obj;
    // Yields the dynamic type, so a derived object does not land in its base's queue.
    const std::type_info& type = typeid(object);
    Queue* queue = RecentQueue(type);
    if (queue == nullptr)
    {
        queue = &pool[std::type_index(type)];
    }
    Keep(*queue, std::move(obj));
}

void ObjectPool::RecycleByKey(std::unique_ptr<Object> obj, TypeKey::Value key)
{
    // The inline Recycle also sends null here, so the throw for keyed calls happens at this point.
    if (obj == nullptr)
    {
        throw ArgumentNullException("Value cannot be null. (Parameter 'obj')");
    }
    Queue* queue = QueueOfKey(key);
    if (queue == nullptr)
    {
        const Object& object = *obj;
        const std::type_info& type = typeid(object);
        queue = KeyQueue(key, type);
        if (queue == nullptr)
        {
            queue = &pool[std::type_index(type)];
            FileUnderKey(key, *queue);
        }
    }
    Keep(*queue, std::move(obj));
}

void ObjectPool::Keep(Queue& queue, std::unique_ptr<Object> obj)
{
    if (queue.size() > MaxIdleCount)
    {
        // The parameter still owns the object, so returning destroys it.
        return;
    }
    queue.push_back(std::move(obj));
}

std::size_t ObjectPool::Count(std::type_index type) const
{
    MainThread::Check("ObjectPool");
    const auto found = pool.find(type);
    return found == pool.end() ? 0 : found->second.size();
}

}  // namespace Vyr
