#pragma once

#include <cstdint>
#include <string>

#include "runtime/entities/SceneType.h"

namespace Vyr
{

class Entity;
class Scene;

/// Makes scenes. A scene made with a parent belongs to the parent's tree; one without a parent is
/// disposed by whoever made it (the root disposes its top scene).
class EntitySceneFactory
{
public:
    EntitySceneFactory() = delete;

    static Scene* CreateScene(std::int64_t id, std::int64_t instanceId, std::int32_t zone,
                              SceneType sceneType, std::string name, Entity* parent = nullptr);

    /// A scene whose `Id` is the zone and whose instance id is new.
    static Scene* CreateScene(std::int32_t zone, SceneType sceneType, std::string name,
                              Entity* parent = nullptr);
};

}  // namespace Vyr
