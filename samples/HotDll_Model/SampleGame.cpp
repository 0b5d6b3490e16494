/*
 * Creates and finds the sample game's scenes, which are direct children of the root's top scene,
 * and reaches the loading component in the game scene. Nothing is cached: each call starts again
 * from the root. CreateScene, FindScene and Loading throw when something on that way is missing,
 * while FindLoading returns null.
 */
#include "samples/HotDll_Model/SampleGame.h"

#include <string>
#include <string_view>

#include "core/errors/Exception.h"
#include "runtime/entities/EntitySceneFactory.h"
#include "runtime/entities/Root.h"
#include "samples/HotDll_Model/LoadingComponent.h"

namespace Vyr::Client
{
namespace
{

Scene* TopSceneOrNull()
{
    Root* root = Root::Instance();
    return root == nullptr ? nullptr : root->Scene();
}

Scene& TopScene()
{
    Scene* top = TopSceneOrNull();
    if (top == nullptr)
    {
        throw InvalidOperationException("the sample game has no root: call Entry.Init first");
    }
    return *top;
}

Scene* SceneNamed(Scene& top, std::string_view name)
{
    for (const auto& [id, child] : top.Children())
    {
        // Children need not be scenes: the cast gives null for the others, which are skipped. If
        // two scenes share a name, the first in the order of the children is returned.
        auto* scene = dynamic_cast<Scene*>(child);
        if (scene != nullptr && scene->Name() == name)
        {
            return scene;
        }
    }
    return nullptr;
}

}  // namespace

Scene* SampleGame::CreateScene(SceneType sceneType, std::string_view name)
{
    Scene& top = TopScene();
    // One more than the number of children before the new scene is added: 1 for the first, 2 for
    // the second.
    const auto zone = static_cast<std::int32_t>(top.Children().size()) + 1;
    return EntitySceneFactory::CreateScene(zone, sceneType, std::string(name), &top);
}

Scene& SampleGame::FindScene(std::string_view name)
{
    Scene* scene = SceneNamed(TopScene(), name);
    if (scene == nullptr)
    {
        throw InvalidOperationException("the sample game has no scene " + std::string(name));
    }
    return *scene;
}

LoadingComponent& SampleGame::Loading()
{
    // FindScene throws by itself when the game scene is missing, so the check below is for a game
    // scene that has no loading component.
    auto* loading = FindScene(GameSceneName).GetComponent<LoadingComponent>();
    if (loading == nullptr)
    {
        throw InvalidOperationException("the sample game is not loading: call Entry.Start first");
    }
    return *loading;
}

LoadingComponent* SampleGame::FindLoading()
{
    Scene* top = TopSceneOrNull();
    Scene* game = top == nullptr ? nullptr : SceneNamed(*top, GameSceneName);
    return game == nullptr ? nullptr : game->GetComponent<LoadingComponent>();
}

}  // namespace Vyr::Client
