#pragma once

#include <concepts>
#include <cstdint>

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
    [[nodiscard]] T* operator->() const noexcept { return Get(); }
    /// The instance id the entity had when the ref was taken.
    [[nodiscard]] std::int64_t InstanceId() const noexcept { return instanceId; }

private:
    std::int64_t instanceId = 0;
    // Kept as the base pointer: comparing it needs no conversion of a possibly dead object.
    Entity* entity = nullptr;
};

}  // namespace Vyr
