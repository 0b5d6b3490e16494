#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Exception.h"
#include "core/logging/Log.h"
#include "host/assets/AssetSystem.h"
#include "host/assets/ILogger.h"
#include "host/assets/ResourcePackage.h"
#include "loader/assets/AssetOperationHandleEx.h"
#include "tasks/VyrTask.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// The program's front of the asset-package system: initialises the system and the packages
/// the remote description names, brings each to its newest remote version, builds downloaders
/// for whole packages or tagged parts, and loads assets as tasks. It reads the remote description
/// (`RemoteVersion`), the package configuration (`Package`) and the highest resource version
/// (`PackageVerHelper`), and shows its errors in the launcher's confirm box. Main thread.
class AssetPackageHelper
{
public:
    AssetPackageHelper() = delete;

    using OnDownloadOver = std::function<void(const Assets::DownloaderFinishData&)>;
    using OnDownloadProgress = std::function<void(const Assets::DownloadUpdateData&)>;
    using OnDownloadError = std::function<void(const Assets::DownloadErrorData&)>;
    using OnStartDownloadFile = std::function<void(const Assets::DownloadFileData&)>;
    using Downloader = std::shared_ptr<Assets::ResourceDownloaderOperation>;

    /// Files a downloader fetches at a time, and further tries of a failed file.
    static constexpr int DownloadingMaxNumber = 10;
    static constexpr int FailedTryAgain = 3;
    /// Requests of a package version or manifest before the update gives up, and each one's
    /// time-out in seconds.
    static constexpr int UpdateAttempts = 6;
    static constexpr int UpdateTimeoutSeconds = 60;

    /// The system with `logger`, and every initial package initialised and updated. Completes
    /// once each package has tried; one that failed has shown its box and is not initialised.
    static VyrTask Initialize(std::shared_ptr<Assets::ILogger> logger);
    /// `Initialize(packageName)`, with the error box on failure.
    static VyrTask InitializeAsync(std::string packageName);
    /// One package in host mode. Completes at once when it succeeded before; waits for one that
    /// is running; tries again after a failure.
    static VyrTask Initialize(std::string packageName);
    /// The named package updated, with the error box on failure; "no find package" when missing.
    static VyrTask UpdatePackageVersion(std::string packageName);
    /// The package's version and manifest brought to the servers' newest.
    static VyrTask UpdatePackageVersion(Assets::ResourcePackage* package);

    /// The package's downloader for everything not yet local, not started; null when there is
    /// no such package.
    static VyrTaskT<Downloader> GetUpdatePackageDownloader(std::string packageName,
                                                           OnDownloadOver onDownloadOver = nullptr,
                                                           OnDownloadProgress onDownloadProgress = nullptr,
                                                           OnDownloadError onDownloadError = nullptr,
                                                           OnStartDownloadFile onStartDownloadFile = nullptr);
    /// The same for the bundles that carry one of `tags`.
    static VyrTaskT<Downloader> GetUpdatePackageDownloaderByTag(
        std::string packageName, std::vector<std::string> tags, OnDownloadOver onDownloadOver = nullptr,
        OnDownloadProgress onDownloadProgress = nullptr, OnDownloadError onDownloadError = nullptr,
        OnStartDownloadFile onStartDownloadFile = nullptr);
    /// A whole-package download run to its end; faults when a file fails.
    static VyrTask UpdatePackage(Assets::ResourcePackage* package, OnDownloadOver onDownloadOver = nullptr,
                                 OnDownloadProgress onDownloadProgress = nullptr,
                                 OnDownloadError onDownloadError = nullptr,
                                 OnStartDownloadFile onStartDownloadFile = nullptr);

    /// The asset of type T (`Engine::TextAsset`, `Engine::Texture2D`) at `location` in the default package.
    /// A failed load faults with an error naming the package and the location.
    template <typename T>
    static VyrTaskT<std::shared_ptr<T>> LoadAssetAsync(std::string location);
    template <typename T>
    static VyrTaskT<std::shared_ptr<T>> LoadAssetAsync(std::string packageName, std::string location);
    /// The started load (as the kind the manifest gives); an empty handle when there is no such package.
    static Assets::AssetHandle LoadAssetAsync(std::string_view packageName, std::string_view location);
    static Assets::AssetHandle LoadAssetAsync(std::string_view packageName,
                                              const Assets::AssetInfo& assetInfo);
    /// Every asset of the bundle at the location, started; an empty handle when there is no such package.
    static Assets::AllAssetsHandle LoadAllAssetsAsync(std::string_view packageName,
                                                      const Assets::AssetInfo& assetInfo);
    static Assets::AllAssetsHandle LoadAllAssetsAsync(std::string_view packageName, std::string_view location,
                                                      Assets::AssetKind type);
    template <typename T>
    static Assets::AllAssetsHandle LoadAllAssetsAsync(std::string_view packageName, std::string_view location)
    {
        return LoadAllAssetsAsync(packageName, location, Assets::AssetKindOf<T>::Value);
    }

private:
    static VyrTask WithErrorBox(VyrTask inner);
    template <typename T>
    static VyrTaskT<std::shared_ptr<T>> Load(Assets::ResourcePackage* package, std::string packageName,
                                             std::string location);
};

template <typename T>
VyrTaskT<std::shared_ptr<T>> AssetPackageHelper::Load(Assets::ResourcePackage* package,
                                                      std::string packageName, std::string location)
{
    try
    {
        if (package == nullptr)
        {
            throw InvalidOperationException("no find package " + packageName + " to load " + location);
        }
        const Assets::AssetHandle handle = package->LoadAssetAsync(location, Assets::AssetKindOf<T>::Value);
        co_await AssetOperationHandleEx::GetAwaiter(handle);
        std::shared_ptr<T> asset = handle.template GetAssetObject<T>();
        if (!asset)
        {
            throw AssetOperationException("failed to load " + location + " of package " + packageName +
                                          ": not a " +
                                          std::string(Assets::ToString(Assets::AssetKindOf<T>::Value)));
        }
        co_return asset;
    }
    catch (...)
    {
        Log::Error(std::current_exception());
        throw;
    }
}

template <typename T>
VyrTaskT<std::shared_ptr<T>> AssetPackageHelper::LoadAssetAsync(std::string location)
{
    Assets::ResourcePackage* package = Assets::AssetSystem::DefaultPackage();
    std::string name = package != nullptr ? package->PackageName() : std::string("(default)");
    return Load<T>(package, std::move(name), std::move(location));
}

template <typename T>
VyrTaskT<std::shared_ptr<T>> AssetPackageHelper::LoadAssetAsync(std::string packageName, std::string location)
{
    Assets::ResourcePackage* package = Assets::AssetSystem::TryGetPackage(packageName);
    return Load<T>(package, std::move(packageName), std::move(location));
}

}  // namespace Vyr::Client
