#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/BundleLoading.h"
#include "host/assets/FileSystemParameters.h"
#include "host/assets/PackageManifest.h"

namespace Vyr::Assets
{

class BundleDownload;
class LoadedBundle;

/// Everything one package knows about its files: its file systems, the manifest in use, which
/// cached bundles verified in this run, and the bundles loaded now. Shared by the package and
/// its operations, so an operation that outlives a step of the package still finds it.
///
/// Cache layout under `<cache root>/<package>/`: the applied version file, the hash and manifest
/// of each version, "install.stamp" (the packaged version last seen, for the install-clear
/// mode) and "bundles/<hash>.bundle". The packaged files lie flat in `<built-in root>/<package>/`.
class PackageStorage
{
public:
    explicit PackageStorage(std::string packageName) : PackageName(std::move(packageName)) {}

    const std::string PackageName;
    std::optional<FileSystemParameters> Buildin;
    std::optional<FileSystemParameters> Cache;
    std::shared_ptr<const PackageManifest> ActiveManifest;
    std::shared_ptr<const PackageManifest> BuildinManifest;
    /// File hashes of cached bundles known to match their manifest entry in this run.
    std::set<std::string, std::less<>> Verified;
    /// Bundles loaded now, by file hash.
    std::map<std::string, std::weak_ptr<LoadedBundle>, std::less<>> LoadedBundles;
    /// Downloads running now by file hash, so two users of one bundle share its download.
    std::map<std::string, std::weak_ptr<BundleDownload>, std::less<>> Downloads;

    [[nodiscard]] std::string CacheFolder() const;
    [[nodiscard]] std::string CacheFile(std::string_view fileName) const;
    [[nodiscard]] std::string CacheBundlePath(const PackageBundle& bundle) const;
    [[nodiscard]] std::string BuildinFolder() const;
    [[nodiscard]] std::string BuildinFile(std::string_view fileName) const;

    /// Packaged with the application under the same content hash.
    [[nodiscard]] bool IsBuildin(const PackageBundle& bundle) const;
    [[nodiscard]] bool IsCached(const PackageBundle& bundle) const
    {
        return Verified.contains(bundle.FileHash);
    }
    [[nodiscard]] bool IsLocal(const PackageBundle& bundle) const
    {
        return IsCached(bundle) || IsBuildin(bundle);
    }
    /// The local file of the bundle, the cache first; nullopt when it must be downloaded.
    [[nodiscard]] std::optional<std::string> LocalPath(const PackageBundle& bundle) const;
    [[nodiscard]] IDecryptionServices* DecryptionFor(const PackageBundle& bundle) const;
    [[nodiscard]] IRemoteServices* Remote() const { return Cache ? Cache->RemoteServices().get() : nullptr; }

    /// The three host addresses of a bundle file, or of a version file ("Ver" addresses).
    [[nodiscard]] std::vector<std::string> BundleUrls(const PackageBundle& bundle) const;
    [[nodiscard]] std::vector<std::string> VersionFileUrls(std::string_view fileName) const;

    /// Reads the manifest of `version` from the cache when its hash file matches it.
    [[nodiscard]] std::shared_ptr<const PackageManifest> ReadCachedManifest(std::string_view version) const;
    /// Reads the packaged manifest, when the package ships one.
    [[nodiscard]] std::shared_ptr<const PackageManifest> ReadBuildinManifest() const;
    /// Cached bundles that `manifest` lists, are on disk, and were not verified yet in this run.
    [[nodiscard]] std::vector<const PackageBundle*> UnverifiedCachedBundles(
        const PackageManifest& manifest) const;
};

/// The running download of `bundle`, or a new one.
[[nodiscard]] std::shared_ptr<BundleDownload> ShareDownload(const std::shared_ptr<PackageStorage>& storage,
                                                            const PackageBundle& bundle, int retries);

/// A bundle loaded from its file, shared by every load that uses it.
class LoadedBundle
{
public:
    LoadedBundle(std::string bundleName, std::shared_ptr<Engine::AssetBundle> bundle, std::string path)
        : BundleName(std::move(bundleName)), Bundle(std::move(bundle)), Path(std::move(path))
    {
    }

    const std::string BundleName;
    const std::shared_ptr<Engine::AssetBundle> Bundle;
    const std::string Path;
};

/// Small file helpers of the storage.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);
/// Writes through a temporary file renamed into place, so a crash leaves the old file or the new.
void WriteFileAtomically(const std::string& path, std::string_view content);
[[nodiscard]] std::string Md5Hex(std::string_view content);
[[nodiscard]] std::string Trim(std::string_view text);

}  // namespace Vyr::Assets
