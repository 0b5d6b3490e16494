#pragma once

#include <string_view>

#include "host/engine/ApplicationSettings.h"
#include "host/java/IJavaBridge.h"

namespace Vyr::Java
{

/// The desktop stand-ins of the application's Java side (the jar the build makes, on the embedded
/// JVM's class path): what the player and tests tell them. A real application's Java side knows
/// these things itself.
class DesktopStandIns
{
public:
    DesktopStandIns() = delete;

    /// The class that keeps the stand-ins' settings and records what they are asked.
    static constexpr std::string_view SettingsClass = "com.velmor.standin.StandIn";

    /// Makes the activity's packaged files those of the application's streaming-assets folder and
    /// its free disk space that of the persistent-data folder.
    static void UseApplicationFolders(IJavaBridge& bridge, const Engine::ApplicationSettings& settings)
    {
        Set(bridge, "assetsRoot", settings.StreamingAssetsPath);
        Set(bridge, "dataDir", settings.PersistentDataPath);
    }

    /// Sets what a stand-in answers ("deviceId", "channelCode", "permissionsOpen", "fail:Pay" to
    /// make a command throw, ...).
    static void Set(IJavaBridge& bridge, std::string_view key, std::string_view value)
    {
        const JavaRef settingsClass = bridge.FindClass(SettingsClass);
        bridge.CallStatic(settingsClass, "set", {key, value});
    }
};

}  // namespace Vyr::Java
