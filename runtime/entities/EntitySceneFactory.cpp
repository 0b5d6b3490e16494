/*
 * Builds scenes on the heap and hands back raw pointers; the shorter overload only draws a fresh
 * instance id and forwards to the one that runs the constructor.
 */
#include "runtime/entities/EntitySceneFactory.h"

#include <memory>
#include <utility>

#include "core/errors/Exception.h"
#include "runtime/entities/Scene.h"
#include "runtime/ids/IdGenerater.h"

namespace Vyr
{

Scene* EntitySceneFactory::CreateScene(std::int64_t id, std::int64_t instanceId, std::int32_t zone,
                                       SceneType sceneType, std::string name, Entity* parent)
{
    // The constructor is the scene's own; from its end on the tree owns the scene.
    std::unique_ptr<Scene> scene(new Scene(id, instanceId, zone, sceneType, std::move(name), parent));
    return scene.release();
}

Scene* EntitySceneFactory::CreateScene(std::int32_t zone, SceneType sceneType, std::string name,
                                       Entity* parent)
{
    IdGenerater* generator = IdGenerater::Instance();
    // Checked before anything is built, so this failure leaves no scene behind.
    if (generator == nullptr)
    {
        throw InvalidOperationException("instance ids need the IdGenerater registered");
    }
    const std::int64_t instanceId = generator->GenerateInstanceId();
    // The zone doubles as the id: two scenes of zone 3 both get id 3 and differ by instance id.
    return CreateScene(zone, instanceId, zone, sceneType, std::move(name), parent);
}

}  // namespace Vyr
