#include "runtime/entities/Scene.h"

#include <string_view>
#include <utility>

#include "core/errors/CollectionErrors.h"
#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "core/reflection/EnumHelper.h"
#include "runtime/entities/Root.h"

namespace Vyr
{

Scene::Scene(std::int64_t instanceId, std::int32_t zone, Vyr::SceneType sceneType, std::string name,
             Entity* parent)
    : Scene(instanceId, instanceId, zone, sceneType, std::move(name), parent)
{
}

Scene::Scene(std::int64_t id, std::int64_t instanceId, std::int32_t zone, Vyr::SceneType sceneType,
             std::string name, Entity* parent)
    : zone(zone), sceneType(sceneType), name(std::move(name))
{
    SetId(id);
    SetInstanceId(instanceId);
    SetStatus(EntityStatus::IsCreated, true);
    SetStatus(EntityStatus::IsNew, true);

    // Everything that can refuse the scene is checked before it is linked into its parent, so a
    // refused scene leaves no link behind.
    const Root* root = Root::Instance();
    if (root == nullptr)
    {
        throw InvalidOperationException("scenes register with the Root: register it first");
    }
    if (root->Get(instanceId) != nullptr)
    {
        CollectionErrors::ThrowDuplicateKey(instanceId);
    }
    // A disposed parent would never dispose the scene, which would stay in the root's index with
    // a parent whose memory goes at the next frame.
    if (parent != nullptr && parent->IsDisposed())
    {
        throw ObjectDisposedException("cant create scene under a disposed parent: " + parent->ViewName());
    }
    if (parent != nullptr && parent->GetChild<Entity>(id) != nullptr)
    {
        CollectionErrors::ThrowDuplicateKey(id);
    }

    LinkParentUnchecked(parent);
    SetDomainUnchecked(this);
    SetIsRegister(true);
    Log::Info("scene create: {0} {1} {2} {3} {4}", EnumHelper::ToString(sceneType), Name(), Id(),
              InstanceId(), zone);
}

std::string Scene::ViewName() const
{
    return Entity::ViewName() + " (" + std::string(EnumHelper::ToString(sceneType)) + ")";
}

void Scene::Dispose()
{
    Entity::Dispose();
    // The memory outlives the disposal until the next frame, so the scene can still report.
    Log::Info("scene dispose: {0} {1} {2} {3} {4}", EnumHelper::ToString(sceneType), Name(), Id(),
              InstanceId(), zone);
}

}  // namespace Vyr
