/*
 * Drives the load behind asset handles: finds the bundle in the active manifest, makes it local,
 * opens it, then takes out what the mode asks for. Step is a resumable state machine whose
 * position is held in download_, request_ and bundle_, so a step that must wait returns and the
 * next one picks up there. LoadFromFile creates the request that opens the file, and TakeAssets
 * ends the operation once the bundle is open. Loads of the same bundle meet through the storage's
 * LoadedBundles, keyed by file hash.
 */
#include "host/assets/AssetHandles.h"

#include "host/assets/AssetSystem.h"
#include "host/assets/BundleDownload.h"
#include "host/assets/PackageStorage.h"

namespace Vyr::Assets
{
namespace
{

// Further tries of a bundle that a load has to download.
constexpr int LoadDownloadRetries = 2;

}  // namespace

ProviderOperation::ProviderOperation(std::shared_ptr<PackageStorage> storage, AssetInfo info, Mode mode)
    : storage_(std::move(storage)), info_(std::move(info)), mode_(mode)
{
}

ProviderOperation::~ProviderOperation() = default;

std::string ProviderOperation::Failure(std::string_view reason) const
{
    return "failed to load " + info_.Location + " of package " + info_.PackageName + ": " +
           std::string(reason);
}

void ProviderOperation::InternalStart()
{
    // Without a bundle name there is nothing to look up, so the load ends here with the info's own
    // error as the reason.
    if (info_.IsInvalid())
    {
        Fail(Failure(info_.Error));
        return;
    }
    Step(false);
}

void ProviderOperation::InternalUpdate()
{
    Step(false);
}

void ProviderOperation::InternalWaitForAsyncComplete()
{
    Step(true);
}

// Goes through as many stages as it can in one call. The waiting flag matters only where an
// encrypted file starts to open: it picks LoadAssetBundle over LoadAssetBundleAsync.
void ProviderOperation::Step(bool waiting)
{
    if (IsDone())
    {
        return;
    }
    // Looked up afresh on each step, so a load still waiting when the manifest is replaced fails
    // if its bundle is gone.
    const PackageManifest* manifest = storage_->ActiveManifest.get();
    const PackageBundle* bundle = manifest != nullptr ? manifest->FindBundle(info_.BundleName) : nullptr;
    if (bundle == nullptr)
    {
        Fail(Failure("the manifest in use no longer lists bundle " + info_.BundleName));
        return;
    }
    if (!bundle_ && !request_)
    {
        // A raw file needs only the path, so a bundle that is already open is of no use to it.
        if (mode_ != Mode::RawFile)
        {
            if (auto loaded = storage_->LoadedBundles[bundle->FileHash].lock(); loaded)
            {
                bundle_ = std::move(loaded);
            }
        }
        if (!bundle_)
        {
            std::optional<std::string> path = storage_->LocalPath(*bundle);
            if (!path)
            {
                // Kept across steps, so later steps poll the same download instead of asking for
                // another.
                if (!download_)
                {
                    download_ = ShareDownload(storage_, *bundle, LoadDownloadRetries);
                }
                if (!download_->Poll())
                {
                    // The download fills the first 90 percent: 500 of 1000 bytes gives 0.45.
                    // Succeed sets the rest, and a size of 0 skips the division.
                    SetProgress(bundle->FileSize > 0 ? static_cast<float>(download_->DownloadedBytes()) /
                                                           static_cast<float>(bundle->FileSize) * 0.9F
                                                     : 0.0F);
                    return;
                }
                if (!download_->Succeeded())
                {
                    Fail(Failure("download of bundle " + bundle->BundleName +
                                 " failed: " + download_->Error()));
                    return;
                }
                download_.reset();
                path = storage_->LocalPath(*bundle);
            }
            if (!path)
            {
                Fail(Failure("bundle " + bundle->BundleName + " is not local"));
                return;
            }
            if (mode_ == Mode::RawFile)
            {
                rawFilePath_ = *path;
                Succeed();
                return;
            }
            LoadFromFile(*bundle, *path, waiting);
            // An encrypted bundle without decryption services has already failed the operation and
            // left no request to poll.
            if (IsDone())
            {
                return;
            }
        }
    }
    if (request_)
    {
        if (!request_->isDone())
        {
            return;
        }
        std::shared_ptr<Engine::AssetBundle> loaded = request_->assetBundle();
        request_.reset();
        if (!loaded)
        {
            // Second chance for a bundle that came back null. The path comes from requestPath_
            // because the one found above is local to the step that began the request.
            if (IDecryptionServices* decryption = storage_->DecryptionFor(*bundle))
            {
                loaded = decryption
                             ->LoadAssetBundleFallback({bundle->BundleName, requestPath_, bundle->ContentCRC})
                             .Result;
            }
        }
        if (!loaded)
        {
            Fail(Failure("bundle " + bundle->BundleName + " (" + bundle->FileName() + ") does not load"));
            return;
        }
        bundle_ = std::make_shared<LoadedBundle>(bundle->BundleName, std::move(loaded), requestPath_);
        // Lets later loads with this file hash reuse the bundle. The entry does not keep it
        // loaded; the operations holding bundle_ do.
        storage_->LoadedBundles[bundle->FileHash] = bundle_;
    }
    if (bundle_)
    {
        TakeAssets();
    }
}

void ProviderOperation::LoadFromFile(const PackageBundle& bundle, const std::string& path, bool waiting)
{
    requestPath_ = path;
    if (!bundle.Encrypted)
    {
        request_ = std::make_shared<AssetBundleCreateRequest>(LoadBundleFromFile(path, bundle.ContentCRC));
        return;
    }
    IDecryptionServices* decryption = storage_->DecryptionFor(bundle);
    if (decryption == nullptr)
    {
        Fail(Failure("bundle " + bundle.BundleName +
                     " is encrypted and the package has no decryption services"));
        return;
    }
    const DecryptFileInfo info{bundle.BundleName, path, bundle.ContentCRC};
    DecryptResult result =
        waiting ? decryption->LoadAssetBundle(info) : decryption->LoadAssetBundleAsync(info);
    // The services answer with either a request or a result; wrapping the result leaves Step a
    // single case to poll.
    request_ = result.CreateRequest ? std::move(result.CreateRequest)
                                    : std::make_shared<AssetBundleCreateRequest>(std::move(result.Result));
}

void ProviderOperation::TakeAssets()
{
    const Engine::AssetBundle& bundle = *bundle_->Bundle;
    if (mode_ == Mode::AllAssets)
    {
        // An empty list still counts as success, unlike a missing single asset below.
        all_ = AssetsOfKind(bundle, info_.Kind);
        Succeed();
        return;
    }
    asset_ = FindAsset(bundle, info_.Location, info_.Kind);
    if (!asset_)
    {
        Fail(Failure("bundle " + bundle_->BundleName + " holds no " + std::string(ToString(info_.Kind)) +
                     " of that name"));
        return;
    }
    Succeed();
}

}  // namespace Vyr::Assets
