#pragma once

#include <cstdint>

namespace Vyr
{

/// Where an entity stands in its life, as bit flags in one byte.
enum class EntityStatus : std::uint8_t
{
    None = 0,
    /// Taken from the object pool; goes back to it when disposed.
    IsFromPool = 1,
    /// In the root's index and in the event system's frame queues.
    IsRegister = 2,
    /// Attached to its parent as a component (clear: as a child).
    IsComponent = 4,
    /// Created by this process, or already deserialized once.
    IsCreated = 8,
    /// Created by this process (not restored from data); its serialisable sets came from the pool.
    IsNew = 16,
};

[[nodiscard]] constexpr EntityStatus operator|(EntityStatus a, EntityStatus b) noexcept
{
    return static_cast<EntityStatus>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

[[nodiscard]] constexpr EntityStatus operator&(EntityStatus a, EntityStatus b) noexcept
{
    return static_cast<EntityStatus>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

[[nodiscard]] constexpr EntityStatus operator~(EntityStatus a) noexcept
{
    return static_cast<EntityStatus>(static_cast<std::uint8_t>(~static_cast<std::uint8_t>(a)));
}

}  // namespace Vyr
