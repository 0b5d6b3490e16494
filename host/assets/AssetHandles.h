#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/AssetKind.h"
#include "host/assets/AsyncOperation.h"

namespace Vyr::Assets
{

class PackageStorage;
class BundleDownload;
class LoadedBundle;
class AssetBundleCreateRequest;
struct PackageBundle;

/// Where an asset is: its location in a package and the kind it is loaded as. An `AssetInfo`
/// whose location the package's manifest does not know is invalid (`IsInvalid`, with `Error`).
struct AssetInfo
{
    std::string PackageName;
    std::string Location;
    AssetKind Kind = AssetKind::TextAsset;
    std::string BundleName;
    std::string Error;

    [[nodiscard]] bool IsInvalid() const noexcept { return BundleName.empty(); }
};

/// The shared load behind handles of one asset (or one bundle's assets): loads the bundle
/// (from the cache, the packaged files or the servers), then the asset. Handles of the same
/// load share it; it lives while a handle (or the running frame step) holds it, and the bundle
/// it loaded stays loaded while any load of it lives.
class ProviderOperation final : public AsyncOperationBase
{
public:
    enum class Mode : std::uint8_t
    {
        Asset,
        AllAssets,
        RawFile,
    };

    ProviderOperation(std::shared_ptr<PackageStorage> storage, AssetInfo info, Mode mode);
    ~ProviderOperation() override;
    ProviderOperation(const ProviderOperation&) = delete;
    ProviderOperation& operator=(const ProviderOperation&) = delete;
    ProviderOperation(ProviderOperation&&) = delete;
    ProviderOperation& operator=(ProviderOperation&&) = delete;

    [[nodiscard]] const AssetInfo& Info() const noexcept { return info_; }
    [[nodiscard]] const std::shared_ptr<Engine::EngineObject>& Asset() const noexcept { return asset_; }
    [[nodiscard]] const std::vector<std::shared_ptr<Engine::EngineObject>>& AllAssets() const noexcept
    {
        return all_;
    }
    [[nodiscard]] const std::string& RawFilePath() const noexcept { return rawFilePath_; }

protected:
    void InternalStart() override;
    void InternalUpdate() override;
    void InternalWaitForAsyncComplete() override;

private:
    void Step(bool waiting);
    void LoadFromFile(const PackageBundle& bundle, const std::string& path, bool waiting);
    void TakeAssets();
    [[nodiscard]] std::string Failure(std::string_view reason) const;

    std::shared_ptr<PackageStorage> storage_;
    AssetInfo info_;
    Mode mode_;
    std::shared_ptr<LoadedBundle> bundle_;
    std::shared_ptr<BundleDownload> download_;
    std::shared_ptr<AssetBundleCreateRequest> request_;
    std::string requestPath_;
    std::shared_ptr<Engine::EngineObject> asset_;
    std::vector<std::shared_ptr<Engine::EngineObject>> all_;
    std::string rawFilePath_;
};

/// A counted reference to a load. Copies count too; the load is dropped when the last handle
/// is released or destroyed. An empty handle (`!IsValid()`) is what a load of an unknown
/// package gives.
class HandleBase
{
public:
    HandleBase() = default;
    explicit HandleBase(std::shared_ptr<ProviderOperation> provider) : provider_(std::move(provider)) {}

    [[nodiscard]] bool IsValid() const noexcept { return provider_ != nullptr; }
    explicit operator bool() const noexcept { return IsValid(); }
    /// Gives up this handle's reference; the handle is empty afterwards.
    void Release() noexcept { provider_.reset(); }

    /// `None` for an empty handle.
    [[nodiscard]] EOperationStatus Status() const noexcept
    {
        return provider_ ? provider_->Status() : EOperationStatus::None;
    }
    [[nodiscard]] std::string LastError() const { return provider_ ? provider_->Error() : "invalid handle"; }
    [[nodiscard]] float Progress() const noexcept { return provider_ ? provider_->Progress() : 0.0F; }
    [[nodiscard]] bool IsDone() const noexcept { return provider_ && provider_->IsDone(); }
    [[nodiscard]] const AssetInfo* GetAssetInfo() const noexcept
    {
        return provider_ ? &provider_->Info() : nullptr;
    }

    /// The load's operation, for awaiting; null for an empty handle.
    [[nodiscard]] AsyncOperationBase* Operation() const noexcept { return provider_.get(); }
    /// Finishes the load on the spot.
    void WaitForAsyncComplete() const
    {
        if (provider_)
        {
            provider_->WaitForAsyncComplete();
        }
    }

protected:
    [[nodiscard]] const ProviderOperation* Provider() const noexcept { return provider_.get(); }

private:
    std::shared_ptr<ProviderOperation> provider_;
};

/// The load of one asset.
class AssetHandle : public HandleBase
{
public:
    using HandleBase::HandleBase;

    /// The asset once loaded; null before, on failure and for an empty handle.
    [[nodiscard]] std::shared_ptr<Engine::EngineObject> AssetObject() const
    {
        return Provider() ? Provider()->Asset() : nullptr;
    }
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> GetAssetObject() const
    {
        return std::dynamic_pointer_cast<T>(AssetObject());
    }
};

/// The load of every asset of the bundle that holds a location.
class AllAssetsHandle : public HandleBase
{
public:
    using HandleBase::HandleBase;

    [[nodiscard]] std::vector<std::shared_ptr<Engine::EngineObject>> AllAssetObjects() const
    {
        return Provider() ? Provider()->AllAssets() : std::vector<std::shared_ptr<Engine::EngineObject>>{};
    }
};

/// The bundle file that holds a location, made local (downloaded when needed) but not loaded.
class RawFileHandle : public HandleBase
{
public:
    using HandleBase::HandleBase;

    /// The local path of the file; empty until the load succeeded.
    [[nodiscard]] std::string GetRawFilePath() const
    {
        return Provider() ? Provider()->RawFilePath() : std::string{};
    }
};

}  // namespace Vyr::Assets
