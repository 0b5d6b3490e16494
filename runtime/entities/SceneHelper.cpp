#include "runtime/entities/SceneHelper.h"

#include "core/errors/Exception.h"
#include "runtime/entities/Entity.h"
#include "runtime/entities/Scene.h"

namespace Vyr
{

Scene* SceneHelper::DomainScene(const Entity* entity)
{
    if (entity == nullptr)
    {
        throw ArgumentNullException("entity");
    }
    Entity* domain = entity->Domain();
    if (domain == nullptr)
    {
        return nullptr;
    }
    auto* scene = dynamic_cast<Scene*>(domain);
    if (scene == nullptr)
    {
        throw InvalidOperationException("Unable to cast object of type '" + domain->ViewName() +
                                        "' to type 'Scene'.");
    }
    return scene;
}

}  // namespace Vyr
