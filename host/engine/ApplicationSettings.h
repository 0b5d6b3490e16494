#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/engine/RuntimePlatform.h"
#include "host/engine/SystemLanguage.h"

namespace Vyr::Engine
{

class HeadlessEngine;

/// A scene of the build list: its name, and what loading it puts into the engine (the objects it
/// creates); empty for a scene of nothing.
struct BuildScene
{
    std::string Name;
    std::function<void(HeadlessEngine&)> Populate;
};

/// What the engine knows of the installed application: where its files lie, what it is called,
/// and the device it runs on. Folders are given without a trailing '/'.
struct ApplicationSettings
{
    /// The files packaged with the application (read-only on a device).
    std::string StreamingAssetsPath;
    /// The application's writable storage, kept across updates.
    std::string PersistentDataPath;
    /// The application's own installed data.
    std::string DataPath;
    /// Writable storage the system may clear.
    std::string TemporaryCachePath;
    /// The built-in resources, found by name (Resources).
    std::string ResourcesPath;
    /// The file of the preferences store.
    std::string PreferencesFile;

    std::string ProductName = "Vyr";
    RuntimePlatform Platform = RuntimePlatform::LinuxPlayer;
    SystemLanguage Language = SystemLanguage::English;
    /// The scenes of the build, by index; the first is the scene the application starts in.
    std::vector<BuildScene> Scenes;

    /// Every folder below `root`: "StreamingAssets", "PersistentData", "Data",
    /// "TemporaryCache", "Resources", and the preferences in "Preferences/PlayerPrefs.bin".
    [[nodiscard]] static ApplicationSettings UnderRoot(const std::string& root);
};

}  // namespace Vyr::Engine
