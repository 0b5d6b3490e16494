#pragma once

#include <string>

#include "host/engine/Application.h"

namespace Vyr::Engine
{

/// The running application's build list of scenes (ApplicationSettings::Scenes).
class SceneManager
{
public:
    SceneManager() = delete;

    [[nodiscard]] static int SceneCountInBuildSettings()
    {
        return static_cast<int>(Application::Current().Settings().Scenes.size());
    }
    /// The build index of the active scene: 0 at start, -1 when the build lists no scene.
    [[nodiscard]] static int ActiveSceneBuildIndex() { return Application::Current().ActiveSceneIndex(); }
    /// The name of the active scene; "" when the build lists no scene.
    [[nodiscard]] static std::string ActiveSceneName()
    {
        const Application& application = Application::Current();
        const int index = application.ActiveSceneIndex();
        return index < 0 ? std::string()
                         : application.Settings().Scenes[static_cast<std::size_t>(index)].Name;
    }
    /// Loads the scene at `buildIndex` in place of the active one (Application::LoadScene).
    static void LoadScene(int buildIndex) { Application::Current().LoadScene(buildIndex); }
};

}  // namespace Vyr::Engine
