#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ISingleton.h"
#include "core/Singleton.h"

namespace Vyr
{

class Entity;
class Scene;

/// Knows every registered entity by instance id and owns the process's top scene. `EntityRef`
/// and the tree's checks resolve instance ids through it. Register it after the id generator
/// and the event system and before any entity is made; destroying it disposes the whole tree.
class Root final : public Singleton<Root>, public ISingletonAwake
{
public:
    Root() = default;
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;
    Root(Root&&) = delete;
    Root& operator=(Root&&) = delete;
    ~Root() override = default;

    /// Creates the top scene: zone 0, `Process`, "Process", no parent.
    void Awake() override;

    /// Indexes an entity under its instance id; a second entity with that id is refused.
    void Add(Entity* entity);
    /// The same, for the caller that has the id at hand: inline, as every registration makes it.
    void Add(std::int64_t instanceId, Entity* entity)
    {
        if (!allEntities.Insert(instanceId, entity)) [[unlikely]]
        {
            ThrowTaken(instanceId);
        }
    }
    /// Forgets the id; an unknown id is ignored. Always inline, as every disposal makes it.
    [[gnu::always_inline]] void Remove(std::int64_t instanceId) noexcept { allEntities.Erase(instanceId); }
    /// The registered entity of that id, or null.
    [[nodiscard]] Entity* Get(std::int64_t instanceId) const noexcept { return allEntities.Find(instanceId); }

    /// The top scene.
    [[nodiscard]] Vyr::Scene* Scene() const noexcept { return scene; }

    /// Disposes the top scene, and with it every entity below it.
    void Dispose() override;

    /// Statistics: the types of entities without parent, without domain, and the count of every
    /// type that has more than one entity, most numerous first.
    [[nodiscard]] std::string ToString() const;

private:
    [[noreturn]] static void ThrowTaken(std::int64_t instanceId);

    /// Entities by instance id in one open-addressed table: registering and unregistering, done
    /// for every entity, allocate nothing once the table has grown, and a removal moves the
    /// entries behind it back rather than leaving a marker, so the table never fills with them.
    class InstanceIndex
    {
    public:
        /// False when the id is taken.
        bool Insert(std::int64_t instanceId, Entity* entity)
        {
            // At most half full, so a probe ends after a slot or two.
            if ((live + 1) * 2 > slots.size()) [[unlikely]]
            {
                return GrowAndInsert(instanceId, entity);
            }
            const std::size_t mask = slots.size() - 1;
            std::size_t index = Home(instanceId);
            for (; slots[index].entity != nullptr; index = (index + 1) & mask)
            {
                if (slots[index].instanceId == instanceId)
                {
                    return false;
                }
            }
            slots[index] = Slot{instanceId, entity};
            ++live;
            return true;
        }

        [[gnu::always_inline]] void Erase(std::int64_t instanceId) noexcept
        {
            const std::size_t at = SlotOf(instanceId);
            if (at == slots.size())
            {
                return;
            }
            // Most removals leave no entry behind that must move back, and no table to shrink:
            // they stay inline, with no stack frame.
            if (slots[(at + 1) & (slots.size() - 1)].entity != nullptr || MostlyEmptyWith(live - 1))
                [[unlikely]]
            {
                EraseMovingBack(at);
                return;
            }
            Vacate(at);
        }

        [[nodiscard]] Entity* Find(std::int64_t instanceId) const noexcept
        {
            const std::size_t at = SlotOf(instanceId);
            return at == slots.size() ? nullptr : slots[at].entity;
        }

        template <typename Visit>
        void ForEach(const Visit& visit) const
        {
            for (const Slot& slot : slots)
            {
                if (slot.entity != nullptr)
                {
                    visit(slot.entity);
                }
            }
        }

    private:
        // A slot is free while it holds no entity.
        struct Slot
        {
            std::int64_t instanceId = 0;
            Entity* entity = nullptr;
        };

        static constexpr std::size_t MinCapacity = 64;

        [[nodiscard]] std::size_t Home(std::int64_t instanceId) const noexcept
        {
            // Instance ids count up, so their low bits alone would pile up in runs; the
            // multiplication spreads every bit of the id over the top bits, which pick the slot.
            return static_cast<std::size_t>(
                (static_cast<std::uint64_t>(instanceId) * 0x9E3779B97F4A7C15ULL) >> shift);
        }
        /// The slot holding the id, or `slots.size()` when none does.
        [[nodiscard]] std::size_t SlotOf(std::int64_t instanceId) const noexcept
        {
            if (slots.empty())
            {
                return 0;
            }
            const std::size_t mask = slots.size() - 1;
            for (std::size_t at = Home(instanceId); slots[at].entity != nullptr; at = (at + 1) & mask)
            {
                if (slots[at].instanceId == instanceId)
                {
                    return at;
                }
            }
            return slots.size();
        }
        /// Moves the entries behind a gap back where they would still be found; returns the gap
        /// that is left, for the caller to clear.
        [[nodiscard]] std::size_t MoveBackInto(std::size_t gap) noexcept;
        void Shrink() noexcept;
        /// Whether a table holding that many entries is mostly empty: after a peak it shrinks back.
        [[nodiscard]] bool MostlyEmptyWith(std::size_t count) const noexcept
        {
            return slots.size() > MinCapacity && count * 8 < slots.size();
        }
        void Vacate(std::size_t at) noexcept
        {
            slots[at] = Slot{};
            --live;
        }
        /// The erase that moves entries back or shrinks the table.
        [[gnu::noinline]] void EraseMovingBack(std::size_t at) noexcept;
        /// The insert that must grow the table first; out of line, so that the common insert
        /// needs no stack frame.
        [[gnu::noinline]] bool GrowAndInsert(std::int64_t instanceId, Entity* entity);
        void Rebuild(std::size_t capacity);
        void Place(const Slot& entry) noexcept;

        std::vector<Slot> slots;
        // 64 minus the bits of a slot index: the top bits of the mixed id pick the slot.
        unsigned shift = 64;
        std::size_t live = 0;
    };

    InstanceIndex allEntities;
    Vyr::Scene* scene = nullptr;
};

}  // namespace Vyr
