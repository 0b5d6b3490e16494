#include "samples/HotDll_Model/SampleGame.h"

#include <string>

#include "core/errors/Exception.h"
#include "runtime/entities/EntitySceneFactory.h"
#include "runtime/entities/Root.h"
#include "samples/HotDll_Model/LoadingComponent.h"

namespace Vyr::Client
{
namespace
{

Scene& TopScene()
{
    Root* root = Root::Instance();
    if (root == nullptr || root->Scene() == nullptr)
    {
        throw InvalidOperationException("the sample game has no root: call Entry.Init first");
    }
    return *root->Scene();
}

}  // namespace

Scene* SampleGame::CreateScene(SceneType sceneType, std::string_view name)
{
    Scene& top = TopScene();
    const auto zone = static_cast<std::int32_t>(top.Children().size()) + 1;
    return EntitySceneFactory::CreateScene(zone, sceneType, std::string(name), &top);
}

Scene& SampleGame::FindScene(std::string_view name)
{
    for (const auto& [id, child] : TopScene().Children())
    {
        auto* scene = dynamic_cast<Scene*>(child);
        if (scene != nullptr && scene->Name() == name)
        {
            return *scene;
        }
    }
    throw InvalidOperationException("the sample game has no scene " + std::string(name));
}

LoadingComponent& SampleGame::Loading()
{
    auto* loading = FindScene(GameSceneName).GetComponent<LoadingComponent>();
    if (loading == nullptr)
    {
        throw InvalidOperationException("the sample game is not loading: call Entry.Start first");
    }
    return *loading;
}

LoadingComponent* SampleGame::FindLoading()
{
    Root* root = Root::Instance();
    if (root == nullptr || root->Scene() == nullptr)
    {
        return nullptr;
    }
    for (const auto& [id, child] : root->Scene()->Children())
    {
        auto* scene = dynamic_cast<Scene*>(child);
        if (scene != nullptr && scene->Name() == GameSceneName)
        {
            return scene->GetComponent<LoadingComponent>();
        }
    }
    return nullptr;
}

}  // namespace Vyr::Client
