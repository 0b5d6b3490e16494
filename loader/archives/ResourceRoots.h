#pragma once

#include <string>

namespace Vyr::Client
{

/// The two roots of the asset-package system that the resource-archive road works in: the asset
/// cache root (writable, in the application's storage), which holds the packages' caches,
/// "AppResVer" and the archive directory, and the built-in resource root, into which unpacked
/// archives put their files.
class ResourceRoots
{
public:
    ResourceRoots() = delete;

    /// The asset cache root.
    [[nodiscard]] static std::string CacheRoot();
    /// The built-in resource root.
    [[nodiscard]] static std::string BuildinRoot();

    /// Deletes `folder` with everything in it; nothing when it is not there. A recursive delete
    /// aimed wrongly loses the player's data, so it is refused (ArgumentException, nothing
    /// touched) for an empty or relative path, the file system's root, and any folder that is
    /// not strictly inside the application's persistent storage once links are resolved. A link
    /// is removed itself, never followed.
    static void DeleteFolderInStorage(const std::string& folder);
};

}  // namespace Vyr::Client
