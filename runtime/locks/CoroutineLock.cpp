#include "runtime/locks/CoroutineLock.h"

#include <utility>

#include "runtime/locks/CoroutineLockComponent.h"

namespace Vyr
{

CoroutineLock::CoroutineLock(CoroutineLock&& other) noexcept
    : owner(std::exchange(other.owner, nullptr)),
      ownerSerial(std::exchange(other.ownerSerial, 0)),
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
        ownerSerial = std::exchange(other.ownerSerial, 0);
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
    lock.ownerSerial = lock.owner != nullptr ? lock.owner->Serial() : 0;
    lock.type = type;
    lock.key = key;
    lock.level = level;
    return lock;
}

void CoroutineLock::Dispose() noexcept
{
    CoroutineLockComponent* component = std::exchange(owner, nullptr);
    // Only the registered component is dereferenced: the owner may be gone.
    CoroutineLockComponent* current = CoroutineLockComponent::Instance();
    if (component != nullptr && component == current && current->Serial() == ownerSerial)
    {
        component->RunNextCoroutine(type, key, level + 1);
    }
    ownerSerial = 0;
    type = 0;
    key = 0;
    level = 0;
}

}  // namespace Vyr
