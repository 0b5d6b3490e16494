#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/AssetHandles.h"
#include "host/assets/FileSystemParameters.h"
#include "host/assets/PackageOperations.h"
#include "host/assets/ResourceDownloader.h"

namespace Vyr::Assets
{

class PackageStorage;

/// One named package: its initialisation, version and manifest updates, downloaders and loads.
/// Every operation it returns is started already and advances in `AssetSystem::Update`.
class ResourcePackage
{
public:
    explicit ResourcePackage(std::string packageName);
    ~ResourcePackage();
    ResourcePackage(const ResourcePackage&) = delete;
    ResourcePackage& operator=(const ResourcePackage&) = delete;
    ResourcePackage(ResourcePackage&&) = delete;
    ResourcePackage& operator=(ResourcePackage&&) = delete;

    [[nodiscard]] const std::string& PackageName() const noexcept;
    /// `None` before the first initialisation, then the status of the latest one.
    [[nodiscard]] EOperationStatus InitializeStatus() const noexcept;

    /// Sets up the file systems. While one runs, a second call gets the same operation; after a
    /// success the same, finished one; after a failure a new attempt.
    std::shared_ptr<InitializationOperation> InitializeAsync(HostPlayModeParameters parameters);
    /// The newest version on the servers.
    std::shared_ptr<RequestPackageVersionOperation> RequestPackageVersionAsync(bool appendTimeTicks = true,
                                                                               int timeoutSeconds = 60);
    /// Makes `packageVersion`'s manifest the one in use, fetching it when the cache lacks it.
    std::shared_ptr<UpdatePackageManifestOperation> UpdatePackageManifestAsync(std::string packageVersion,
                                                                               int timeoutSeconds = 60);
    /// The version of the manifest in use; empty while there is none.
    [[nodiscard]] std::string GetPackageVersion() const;

    /// The bundles of the manifest in use that are not local yet (all of them, or those with one
    /// of `tags`), not yet started: set the callbacks, then `BeginDownload`.
    [[nodiscard]] std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(
        int downloadingMaxNumber, int failedTryAgain);
    [[nodiscard]] std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(
        const std::vector<std::string>& tags, int downloadingMaxNumber, int failedTryAgain);

    /// The asset at `location` loaded as `kind`; invalid (with an error) when the manifest in use
    /// does not list it.
    [[nodiscard]] AssetInfo GetAssetInfo(std::string_view location, AssetKind kind) const;
    /// The same, as the kind the manifest gives the asset.
    [[nodiscard]] AssetInfo GetAssetInfo(std::string_view location) const;
    [[nodiscard]] bool CheckLocationValid(std::string_view location) const;

    /// A failed load (its error names the package and the location) for an unknown location.
    [[nodiscard]] AssetHandle LoadAssetAsync(std::string_view location, AssetKind kind);
    [[nodiscard]] AssetHandle LoadAssetAsync(const AssetInfo& assetInfo);
    [[nodiscard]] AssetHandle LoadAssetSync(std::string_view location, AssetKind kind);
    /// Every asset of `kind` in the bundle that holds `location`.
    [[nodiscard]] AllAssetsHandle LoadAllAssetsAsync(std::string_view location, AssetKind kind);
    [[nodiscard]] AllAssetsHandle LoadAllAssetsAsync(const AssetInfo& assetInfo);
    /// The local file of the bundle that holds `location`.
    [[nodiscard]] RawFileHandle LoadRawFileAsync(std::string_view location);

    /// Number of bundles loaded now.
    [[nodiscard]] std::size_t LoadedBundleCount() const;

private:
    template <typename Handle>
    Handle Load(const AssetInfo& info, ProviderOperation::Mode mode);

    std::shared_ptr<PackageStorage> storage_;
    std::shared_ptr<InitializationOperation> initialization_;
};

}  // namespace Vyr::Assets
