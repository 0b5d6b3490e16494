#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/EngineObject.h"

namespace Vyr
{

/// Build constants of the client. The flags are fields, not constants, so that code built
/// against them takes the branch the build sets; every device build has `IsEditor` false.
class Define
{
public:
    Define() = delete;

    static constexpr std::string_view BuildOutputDir{"./Temp/Bin/Debug"};

    /// Engine asset bundles are loaded from files (AssetsBundleHelper::LoadBundle).
    static inline bool IsAsync = true;
    static inline bool IsEditor = false;
    static inline bool EnableCodes = false;
    static inline bool EnableView = false;
    static inline bool EnableAotBuild = true;

    /// File name of the local resource version, in the asset cache root.
    static inline std::string AppResVer = "AppResVer";
    /// Folder of the refreshed logo and background images.
    static inline std::string VerResDir = "verres";
    static inline std::string ResExpandDir = "Delivery";
    static inline std::string ExpandResVer = "ExpandResVer";
    static inline std::string ResExpandFileList = "DeliveryFileList";
    static inline std::string TmpResExpandFileList = "TmpDeliveryFileList";

    // The editor's asset lookups, answered as in a device build: there is no asset database.
    [[nodiscard]] static std::shared_ptr<Engine::EngineObject> LoadAssetAtPath(std::string_view path)
    {
        return nullptr;
    }
    [[nodiscard]] static std::vector<std::string> GetAssetPathsFromAssetBundle(
        std::string_view assetBundleName)
    {
        return {};
    }
    [[nodiscard]] static std::vector<std::string> GetAssetBundleDependencies(std::string_view assetBundleName,
                                                                             bool recursive)
    {
        return {};
    }
};

}  // namespace Vyr
