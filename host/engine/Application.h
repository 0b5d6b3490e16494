#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/ApplicationSettings.h"
#include "host/engine/EngineEvent.h"
#include "host/engine/PreferencesStore.h"

namespace Vyr::Engine
{

/// The running application: its folders, name and device facts, and its preferences. The
/// player makes one at start-up and tests make one over a temporary folder; while it lives the
/// static queries answer from it. One at a time; make and destroy it on the main thread (any
/// thread may query it meanwhile).
///
/// The preferences are read from their file when the application is made, and saved when the
/// engine quits and whenever `PlayerPrefs::Save` is called. The application starts in the first
/// scene of its build list (SceneManager loads the others). Opening a URL records it and raises
/// `UrlOpened`: the headless engine has no browser, the player shows the address.
class Application
{
public:
    explicit Application(ApplicationSettings settings);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    Application(Application&&) = delete;
    Application& operator=(Application&&) = delete;
    ~Application();

    /// The running application; throws InvalidOperationException when there is none.
    [[nodiscard]] static Application& Current();
    /// The running application, or null.
    [[nodiscard]] static Application* TryCurrent() noexcept;

    [[nodiscard]] const ApplicationSettings& Settings() const noexcept { return settings_; }
    [[nodiscard]] PreferencesStore& Preferences() noexcept { return preferences_; }

    // The running application's facts.
    [[nodiscard]] static const std::string& StreamingAssetsPath()
    {
        return Current().settings_.StreamingAssetsPath;
    }
    [[nodiscard]] static const std::string& PersistentDataPath()
    {
        return Current().settings_.PersistentDataPath;
    }
    [[nodiscard]] static const std::string& DataPath() { return Current().settings_.DataPath; }
    [[nodiscard]] static const std::string& TemporaryCachePath()
    {
        return Current().settings_.TemporaryCachePath;
    }
    [[nodiscard]] static const std::string& ProductName() { return Current().settings_.ProductName; }
    [[nodiscard]] static RuntimePlatform Platform() { return Current().settings_.Platform; }
    [[nodiscard]] static bool IsMobilePlatform() { return IsMobile(Platform()); }
    /// The device's language.
    [[nodiscard]] static SystemLanguage Language() { return Current().settings_.Language; }

    /// Opens the address in the device's browser: here, records it and raises `UrlOpened`.
    static void OpenURL(std::string url);
    /// Every address opened so far, in order.
    [[nodiscard]] std::vector<std::string> OpenedUrls() const;
    [[nodiscard]] EngineEvent<std::string>& UrlOpened() noexcept { return urlOpened_; }

    // The build list (see SceneManager).
    [[nodiscard]] int ActiveSceneIndex() const noexcept { return activeScene_; }
    /// Unloads the scene's objects (all but those kept across loads), populates the scene at
    /// `buildIndex` into the running engine, makes it the active scene and raises `SceneLoaded`.
    /// Throws ArgumentOutOfRangeException for an index outside the build list.
    void LoadScene(int buildIndex);
    /// Raised with the build index of each scene loaded.
    [[nodiscard]] EngineEvent<int>& SceneLoaded() noexcept { return sceneLoaded_; }

private:
    ApplicationSettings settings_;
    PreferencesStore preferences_;
    int activeScene_;
    EngineEvent<int> sceneLoaded_;
    mutable std::mutex urlsMutex_;
    std::vector<std::string> openedUrls_;
    EngineEvent<std::string> urlOpened_;
};

}  // namespace Vyr::Engine
