#pragma once

#include <cstdint>
#include <string>

#include "runtime/entities/Entity.h"
#include "runtime/entities/SceneType.h"

namespace Vyr
{

class EntitySceneFactory;

/// The entity at the head of a tree: it is its own domain, so everything attached below it gets
/// it as domain, and a scene attached under another scene keeps itself. Scenes are made by
/// `EntitySceneFactory` (never pooled, never deserialized) and owned by the tree they join; a
/// scene without a parent is owned by whoever made it, who disposes it.
class Scene : public Entity
{
public:
    [[nodiscard]] std::int32_t Zone() const noexcept { return zone; }
    [[nodiscard]] Vyr::SceneType SceneType() const noexcept { return sceneType; }
    [[nodiscard]] const std::string& Name() const noexcept { return name; }

    /// "{0} ({1})": the simple type name and the scene type's name.
    [[nodiscard]] std::string ViewName() const override;

    /// Disposes the scene as an entity, then logs the disposal (again on a second call).
    void Dispose() override;

protected:
    friend class EntitySceneFactory;

    /// A scene whose `Id` and `InstanceId` are both `instanceId`.
    Scene(std::int64_t instanceId, std::int32_t zone, Vyr::SceneType sceneType, std::string name,
          Entity* parent);
    Scene(std::int64_t id, std::int64_t instanceId, std::int32_t zone, Vyr::SceneType sceneType,
          std::string name, Entity* parent);

private:
    std::int32_t zone;
    Vyr::SceneType sceneType;
    std::string name;
};

}  // namespace Vyr
