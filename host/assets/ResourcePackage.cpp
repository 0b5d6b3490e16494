/*
 * Offers the package's operations to its users and keeps one PackageStorage that all of them
 * share. Initialisation and manifest updates put a manifest into that storage; lookups,
 * downloaders and loads read the manifest in use from it at the moment of the call. Asynchronous
 * calls create an operation, hand it to OperationSystem and return it or a handle to it, while a
 * downloader is returned unstarted. Lookups without a manifest or asset give an AssetInfo with its
 * Error set.
 */
#include "host/assets/ResourcePackage.h"

#include "host/assets/PackageStorage.h"

namespace Vyr::Assets
{

// The storage is shared, not owned alone, so an operation still running keeps it alive after the
// package is destroyed.
ResourcePackage::ResourcePackage(std::string packageName)
    : storage_(std::make_shared<PackageStorage>(std::move(packageName)))
{
}

ResourcePackage::~ResourcePackage() = default;

const std::string& ResourcePackage::PackageName() const noexcept
{
    return storage_->PackageName;
}

EOperationStatus ResourcePackage::InitializeStatus() const noexcept
{
    return initialization_ ? initialization_->Status() : EOperationStatus::None;
}

std::shared_ptr<InitializationOperation> ResourcePackage::InitializeAsync(HostPlayModeParameters parameters)
{
    // A running or succeeded initialisation is handed out again and the new parameters are
    // ignored. Only after a failure does a call start over with them.
    if (initialization_ && initialization_->Status() != EOperationStatus::Failed)
    {
        return initialization_;
    }
    initialization_ = std::make_shared<InitializationOperation>(storage_, std::move(parameters));
    OperationSystem::StartOperation(initialization_);
    return initialization_;
}

std::shared_ptr<RequestPackageVersionOperation> ResourcePackage::RequestPackageVersionAsync(
    bool appendTimeTicks, int timeoutSeconds)
{
    auto operation =
        std::make_shared<RequestPackageVersionOperation>(storage_, appendTimeTicks, timeoutSeconds);
    OperationSystem::StartOperation(operation);
    return operation;
}

std::shared_ptr<UpdatePackageManifestOperation> ResourcePackage::UpdatePackageManifestAsync(
    std::string packageVersion, int timeoutSeconds)
{
    auto operation =
        std::make_shared<UpdatePackageManifestOperation>(storage_, std::move(packageVersion), timeoutSeconds);
    OperationSystem::StartOperation(operation);
    return operation;
}

std::string ResourcePackage::GetPackageVersion() const
{
    return storage_->ActiveManifest ? storage_->ActiveManifest->PackageVersion : std::string{};
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(
    int downloadingMaxNumber, int failedTryAgain)
{
    // An empty tag list selects every bundle in the overload below.
    return CreateResourceDownloader(std::vector<std::string>{}, downloadingMaxNumber, failedTryAgain);
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(
    const std::vector<std::string>& tags, int downloadingMaxNumber, int failedTryAgain)
{
    std::vector<PackageBundle> bundles;
    // Without a manifest the list stays empty, and the downloader succeeds on its first update
    // once begun.
    if (storage_->ActiveManifest)
    {
        for (const PackageBundle& bundle : storage_->ActiveManifest->Bundles)
        {
            // What is local is judged now, and the downloader checks again before each file. The
            // bundles are copied, so a later change of the manifest in use does not alter the
            // list.
            if ((tags.empty() || bundle.HasAnyTag(tags)) && !storage_->IsLocal(bundle))
            {
                bundles.push_back(bundle);
            }
        }
    }
    return std::make_shared<ResourceDownloaderOperation>(storage_, std::move(bundles), downloadingMaxNumber,
                                                         failedTryAgain);
}

AssetInfo ResourcePackage::GetAssetInfo(std::string_view location, AssetKind kind) const
{
    // Problems are written to Error and not thrown. BundleName is filled in only when the location
    // exists and its kind matches.
    AssetInfo info{PackageName(), std::string(location), kind, {}, {}};
    if (!storage_->ActiveManifest)
    {
        info.Error = "the package has no manifest";
        return info;
    }
    const PackageAsset* asset = storage_->ActiveManifest->FindAsset(location);
    if (asset == nullptr)
    {
        info.Error = "no asset at this location";
        return info;
    }
    if (asset->Kind != kind)
    {
        info.Error =
            "the asset is a " + std::string(ToString(asset->Kind)) + ", not a " + std::string(ToString(kind));
        return info;
    }
    info.BundleName = asset->BundleName;
    return info;
}

AssetInfo ResourcePackage::GetAssetInfo(std::string_view location) const
{
    const PackageManifest* manifest = storage_->ActiveManifest.get();
    const PackageAsset* asset = manifest != nullptr ? manifest->FindAsset(location) : nullptr;
    // Passing the asset's own kind means the kind check cannot fail. TextAsset is used only when
    // there is no asset, and then the call returns an Error anyway.
    return GetAssetInfo(location, asset != nullptr ? asset->Kind : AssetKind::TextAsset);
}

bool ResourcePackage::CheckLocationValid(std::string_view location) const
{
    return storage_->ActiveManifest && storage_->ActiveManifest->FindAsset(location) != nullptr;
}

template <typename Handle>
Handle ResourcePackage::Load(const AssetInfo& info, ProviderOperation::Mode mode)
{
    // The info is passed on even when its Error is set, so a caller gets a handle in that case
    // too.
    auto provider = std::make_shared<ProviderOperation>(storage_, info, mode);
    OperationSystem::StartOperation(provider);
    return Handle(std::move(provider));
}

AssetHandle ResourcePackage::LoadAssetAsync(std::string_view location, AssetKind kind)
{
    return LoadAssetAsync(GetAssetInfo(location, kind));
}

AssetHandle ResourcePackage::LoadAssetAsync(const AssetInfo& assetInfo)
{
    return Load<AssetHandle>(assetInfo, ProviderOperation::Mode::Asset);
}

AssetHandle ResourcePackage::LoadAssetSync(std::string_view location, AssetKind kind)
{
    // Runs the same operation as the asynchronous load and waits on its handle before returning
    // it.
    AssetHandle handle = LoadAssetAsync(location, kind);
    handle.WaitForAsyncComplete();
    return handle;
}

AllAssetsHandle ResourcePackage::LoadAllAssetsAsync(std::string_view location, AssetKind kind)
{
    return LoadAllAssetsAsync(GetAssetInfo(location, kind));
}

AllAssetsHandle ResourcePackage::LoadAllAssetsAsync(const AssetInfo& assetInfo)
{
    return Load<AllAssetsHandle>(assetInfo, ProviderOperation::Mode::AllAssets);
}

RawFileHandle ResourcePackage::LoadRawFileAsync(std::string_view location)
{
    // Built here and not with the kind-checking GetAssetInfo, since a raw file may be read
    // whatever its kind. TextAsset remains only if no asset is found.
    AssetInfo info{PackageName(), std::string(location), AssetKind::TextAsset, {}, {}};
    if (const PackageManifest* manifest = storage_->ActiveManifest.get())
    {
        if (const PackageAsset* asset = manifest->FindAsset(location))
        {
            info.Kind = asset->Kind;
            info.BundleName = asset->BundleName;
        }
        else
        {
            info.Error = "no asset at this location";
        }
    }
    else
    {
        info.Error = "the package has no manifest";
    }
    return Load<RawFileHandle>(info, ProviderOperation::Mode::RawFile);
}

std::size_t ResourcePackage::LoadedBundleCount() const
{
    std::size_t count = 0;
    for (const auto& [hash, bundle] : storage_->LoadedBundles)
    {
        // The map holds weak pointers, and an entry can outlast its bundle. With three entries of
        // which one has expired the result is 2, so the map's size would be no substitute.
        count += bundle.expired() ? 0 : 1;
    }
    return count;
}

}  // namespace Vyr::Assets
