#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/EngineObject.h"

namespace Vyr
{

/// Build constants of the client. The flags are fields, not constants, so that code built
/// against them takes the branch the build sets; every device build has `IsEditor` false. They
/// are defined in the loader module only, so that hot-update modules (linked to bind their own
/// symbols first) see the same fields.
class Define
{
public:
    Define() = delete;

    static constexpr std::string_view BuildOutputDir{"./Temp/Bin/Debug"};

    /// Engine asset bundles are loaded from files (AssetsBundleHelper::LoadBundle).
    static bool IsAsync;
    static bool IsEditor;
    static bool EnableCodes;
    static bool EnableView;
    static bool EnableAotBuild;

    /// File name of the local resource version, in the asset cache root.
    static std::string AppResVer;
    /// Folder of the refreshed logo and background images.
    static std::string VerResDir;
    static std::string ResExpandDir;
    static std::string ExpandResVer;
    static std::string ResExpandFileList;
    static std::string TmpResExpandFileList;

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
