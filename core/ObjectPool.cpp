#include "core/ObjectPool.h"

#include <boost/core/demangle.hpp>
#include <string>

#include "core/Exception.h"
#include "core/ObjectFactory.h"

namespace Vyr
{

std::unique_ptr<Object> ObjectPool::TakeIdle(std::type_index type)
{
    const auto found = pool.find(type);
    if (found == pool.end() || found->second.empty())
    {
        return nullptr;
    }
    std::unique_ptr<Object> idle = std::move(found->second.front());
    found->second.pop_front();
    return idle;
}

std::unique_ptr<Object> ObjectPool::Fetch(std::type_index type)
{
    if (std::unique_ptr<Object> idle = TakeIdle(type))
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
    if (obj == nullptr)
    {
        throw ArgumentNullException("Value cannot be null. (Parameter 'obj')");
    }
    const Object& object = *obj;
    auto& queue = pool[std::type_index(typeid(object))];
    if (queue.size() > MaxIdleCount)
    {
        return;
    }
    queue.push_back(std::move(obj));
}

std::size_t ObjectPool::Count(std::type_index type) const noexcept
{
    const auto found = pool.find(type);
    return found == pool.end() ? 0 : found->second.size();
}

}  // namespace Vyr
