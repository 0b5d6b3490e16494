#pragma once

namespace Vyr
{

class Entity;
class Scene;

class SceneHelper
{
public:
    SceneHelper() = delete;

    /// The entity's domain as a scene; null when it has none. A domain that is not a scene is an
    /// InvalidOperationException.
    [[nodiscard]] static Scene* DomainScene(const Entity* entity);
};

}  // namespace Vyr
