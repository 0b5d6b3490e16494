#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "core/errors/Exception.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Root.h"

namespace Vyr
{

/// What code keeps of an entity across an await: the pointer and the instance id it had.
///
/// `Get` asks the root's index for the instance id and hands the pointer out only when the index
/// still maps that id to the very same object. The held pointer is compared, never followed, so
/// the check is safe even after the entity's memory was freed; and a pooled object that now
/// serves another entity has another instance id, so it is not mistaken for the one held.
template <std::derived_from<Entity> T = Entity>
class EntityRef
{
public:
    EntityRef() noexcept = default;
    // Implicit on purpose: an entity pointer is what one stores into a ref.
    EntityRef(T* entity) noexcept  // NOLINT(google-explicit-constructor)
        : instanceId(entity == nullptr ? 0 : entity->InstanceId()), entity(entity)
    {
    }

    /// The entity while it is the same living one, else null.
    [[nodiscard]] T* Get() const noexcept
    {
        if (instanceId == 0)
        {
            return nullptr;
        }
        const Root* root = Root::Instance();
        if (root == nullptr || root->Get(instanceId) != entity)
        {
            return nullptr;
        }
        return static_cast<T*>(entity);
    }

    [[nodiscard]] explicit operator bool() const noexcept { return Get() != nullptr; }
    /// The entity while it is the same living one; throws ObjectDisposedException once it is gone,
    /// so a member access never goes through null. Code that may meet a gone entity asks `Get`.
    [[nodiscard]] T* operator->() const
    {
        T* living = Get();
        if (living == nullptr)
        {
            ThrowGone(instanceId);
        }
        return living;
    }
    /// The instance id the entity had when the ref was taken.
    [[nodiscard]] std::int64_t InstanceId() const noexcept { return instanceId; }

private:
    [[noreturn]] static void ThrowGone(std::int64_t instanceId)
    {
        throw ObjectDisposedException(instanceId == 0 ? std::string("EntityRef holds no entity")
                                                      : "EntityRef: the entity " +
                                                            std::to_string(instanceId) + " is gone");
    }

    std::int64_t instanceId = 0;
    // Kept as the base pointer: comparing it needs no conversion of a possibly dead object.
    Entity* entity = nullptr;
};

}  // namespace Vyr
