#pragma once

#include <string_view>

#include "runtime/entities/Scene.h"
#include "runtime/entities/SceneType.h"

namespace Vyr::Client
{

class LoadingComponent;

/// What the sample game's modules share: its scenes below the root's top scene, and the loading.
/// The hotfix module calls it directly.
class SampleGame
{
public:
    SampleGame() = delete;

    static constexpr std::string_view GameSceneName{"Game"};

    /// A new scene of that type below the top scene, in a zone of its own.
    static Scene* CreateScene(SceneType sceneType, std::string_view name);
    /// The scene below the top scene of that name; throws when there is none.
    [[nodiscard]] static Scene& FindScene(std::string_view name);
    /// The loading component of the game scene; throws before `Entry::Start`.
    [[nodiscard]] static LoadingComponent& Loading();
    /// The loading component of the game scene, or null when the game's entry has not started
    /// (the battle test enters the hotfix alone).
    [[nodiscard]] static LoadingComponent* FindLoading();
};

}  // namespace Vyr::Client
