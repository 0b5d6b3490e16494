#include "runtime/CoroutineLock.h"

#include <utility>

#include "runtime/CoroutineLockComponent.h"

namespace Vyr
{

CoroutineLock::CoroutineLock(CoroutineLock&& other) noexcept
    : owner(std::exchange(other.owner, nullptr)),
      type(std::exchange(other.type, 0)),
      key(std::exchange(other.key, 0)),
      level(std::exchange(other.level, 0))
{
}

CoroutineLock& CoroutineLock::operator=(CoroutineLock&& other) noexcept
{
    if (this != &other)
    {
        Dispose();
        owner = std::exchange(other.owner, nullptr);
        type = std::exchange(other.type, 0);
        key = std::exchange(other.key, 0);
        level = std::exchange(other.level, 0);
    }
    return *this;
}

CoroutineLock CoroutineLock::Create(std::int32_t type, std::int64_t key, std::int32_t level) noexcept
{
    CoroutineLock lock;
    lock.owner = CoroutineLockComponent::Instance();
    lock.type = type;
    lock.key = key;
    lock.level = level;
    return lock;
}

void CoroutineLock::Dispose() noexcept
{
    CoroutineLockComponent* component = std::exchange(owner, nullptr);
    if (component != nullptr && component == CoroutineLockComponent::Instance())
    {
        component->RunNextCoroutine(type, key, level + 1);
    }
    type = 0;
    key = 0;
    level = 0;
}

}  // namespace Vyr
