#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/ISingleton.h"
#include "core/Singleton.h"

namespace Vyr
{

class Entity;
class Scene;

/// Knows every registered entity by instance id and owns the process's top scene. The frame
/// drains and `EntityRef` resolve instance ids through it. Register it after the id generator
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
    /// Forgets the id; an unknown id is ignored.
    void Remove(std::int64_t instanceId) noexcept;
    /// The registered entity of that id, or null.
    [[nodiscard]] Entity* Get(std::int64_t instanceId) const noexcept;

    /// The top scene.
    [[nodiscard]] Vyr::Scene* Scene() const noexcept { return scene; }

    /// Disposes the top scene, and with it every entity below it.
    void Dispose() override;

    /// Statistics: the types of entities without parent, without domain, and the count of every
    /// type that has more than one entity, most numerous first.
    [[nodiscard]] std::string ToString() const;

private:
    std::unordered_map<std::int64_t, Entity*> allEntities;
    Vyr::Scene* scene = nullptr;
};

}  // namespace Vyr
