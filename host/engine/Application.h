#pragma once

#include <string>
#include <string_view>

#include "host/engine/ApplicationSettings.h"
#include "host/engine/PreferencesStore.h"

namespace Vyr::Engine
{

/// The running application: its folders, name and device facts, and its preferences. The
/// player makes one at start-up and tests make one over a temporary folder; while it lives the
/// static queries answer from it. One at a time; make and destroy it on the main thread (any
/// thread may query it meanwhile).
///
/// The preferences are read from their file when the application is made, and saved when the
/// engine quits and whenever `PlayerPrefs::Save` is called.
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

private:
    ApplicationSettings settings_;
    PreferencesStore preferences_;
};

}  // namespace Vyr::Engine
