/*
 * Brings the asset packages into use and hands out downloads and loads from them. Initialize sets
 * up the asset system, initialises the packages named by the remote description, and then brings
 * each one's version and manifest up to date. Both per-package steps run inside WithErrorBox,
 * which shows a failure to the player and passes it on. The downloader methods and UpdatePackage
 * then fetch files according to the package, and the load methods go through LoadIn. Packages are
 * held by AssetSystem and found by name, so the methods share them without keeping state here.
 */
#include "loader/assets/AssetPackageHelper.h"

#include <filesystem>

#include "core/text/Format.h"
#include "host/engine/HeadlessEngine.h"
#include "loader/assets/AssetPackageDefine.h"
#include "loader/assets/FileOffsetDecryption.h"
#include "loader/assets/RemoteServices.h"
#include "loader/config/Package.h"
#include "loader/config/PackageVerHelper.h"
#include "loader/config/RemoteVersion.h"
#include "loader/launcher/ConfirmBoxStart.h"
#include "loader/web/WebRequestHelper.h"
#include "platform/records/FileLogHelper.h"
#include "tasks/VyrTaskHelper.h"

namespace Vyr::Client
{
namespace
{

using Assets::AssetSystem;
using Assets::EOperationStatus;
using Assets::FileSystemParameters;
using Assets::ResourcePackage;

// The pointer is borrowed from the RemoteVersion singleton, so it is fetched anew at each use
// rather than kept.
const RemoteVersionInfo* RemoteInfo()
{
    const RemoteVersion* remote = RemoteVersion::Instance();
    return remote != nullptr ? remote->Info.get() : nullptr;
}

const PackageInfo* LocalInfo()
{
    const Package* package = Package::Instance();
    return package != nullptr ? package->Info.get() : nullptr;
}

std::int32_t InstallClearMode()
{
    const PackageInfo* info = LocalInfo();
    // Without a package configuration the mode is the default member value of a fresh PackageInfo,
    // so that default is defined in one place.
    return info != nullptr ? info->InstallClearMode : PackageInfo{}.InstallClearMode;
}

// Looks the package up before creating it, so repeated calls with one name work on the same
// package. Initialize relies on this when BasePackage is both the default package and in the list.
ResourcePackage& TakePackage(std::string_view name)
{
    ResourcePackage* package = AssetSystem::TryGetPackage(name);
    return package != nullptr ? *package : AssetSystem::CreatePackage(std::string(name));
}

// The six server addresses of a package, from the remote description (or the local addresses).
std::shared_ptr<RemoteServices> MakeRemoteServices(const std::string& packageName)
{
    const RemoteVersionInfo* remote = RemoteInfo();
    const PackageInfo* local = LocalInfo();
    const std::vector<std::string>* bases = nullptr;
    // A non-empty remote address list wins outright; the local list is a fallback and the two are
    // not merged. An empty list counts the same as an absent one.
    if (remote != nullptr && remote->ResCDNUrls && !remote->ResCDNUrls->empty())
    {
        bases = &*remote->ResCDNUrls;
    }
    else if (local != nullptr && local->CDNUrls && !local->CDNUrls->empty())
    {
        bases = &*local->CDNUrls;
    }
    if (bases == nullptr)
    {
        throw InvalidOperationException("no content server address for package " + packageName +
                                        ": ResCDNUrls and CDNUrls are empty");
    }
    const std::size_t n = bases->size();
    const std::int32_t maxResVer = PackageVerHelper::GetMaxResVer();
    const std::string ver =
        Format("{0}{1}", remote != nullptr ? remote->ResUrl.value_or("") : std::string{}, maxResVer);
    const std::string files = remote != nullptr ? remote->BuildinFilesResUrl.value_or("") : std::string{};
    // The index wraps round, so fewer than three addresses still fill the three slots: A and B
    // give A, B, A, and a single A gives A, A, A. The throw above guarantees that n is not zero
    // here.
    const auto at = [&](std::size_t i) -> const std::string& { return (*bases)[i % n]; };
    // The first three addresses lead to the built-in files' directory and the last three to the
    // versioned one. With bases A and B, BuildinFilesResUrl "/f", ResUrl "/r" and version 7 they
    // are A/f, B/f, A/f, A/r7, B/r7, A/r7. The order matters, since the constructor tells them
    // apart by position alone.
    return std::make_shared<RemoteServices>(at(0) + files, at(1) + files, at(2) + files, at(0) + ver,
                                            at(1) + ver, at(2) + ver);
}

std::string StatusName(const Assets::AsyncOperationBase& operation)
{
    return std::string(Assets::ToString(operation.Status()));
}

// Does nothing when there is no current engine.
void QuitApplication()
{
    if (Engine::HeadlessEngine* engine = Engine::HeadlessEngine::Current())
    {
        engine->Quit();
    }
}

}  // namespace

VyrTask AssetPackageHelper::Initialize(std::shared_ptr<Assets::ILogger> logger)
{
    Log::Info("Asset Initialize");
    AssetSystem::Initialize(std::move(logger));
    AssetSystem::SetOperationSystemMaxTimeSlice(30);
    // This makes the package exist and marks it as the default, but does not initialise it; that
    // happens below if its name is in the list.
    AssetSystem::SetDefaultPackage(TakePackage(AssetPackageDefine::BasePackage));

    std::vector<std::string> packages;
    if (const RemoteVersionInfo* remote = RemoteInfo(); remote != nullptr && remote->InitPackages)
    {
        packages = *remote->InitPackages;
    }
    // An absent remote description, an absent list and an empty list all end up here, so at least
    // one package is initialised.
    if (packages.empty())
    {
        packages.emplace_back(AssetPackageDefine::BasePackage);
    }

    std::vector<VyrTask> initialising;
    initialising.reserve(packages.size());
    // The tasks for all packages are created before the first wait, so one package's
    // initialisation does not have to end before the next is asked for.
    for (const std::string& name : packages)
    {
        initialising.push_back(InitializeAsync(name));
    }
    co_await VyrTaskHelper::WaitAll(initialising);

    FileLogHelper::WritePlayerEnterGameMark(66, 2,
                                            "游戏资源 " + std::string(AssetSystem::ShortName) + " 初始化 1");

    // Versions are requested in a second round, after the wait on the whole first one, because a
    // version and manifest request needs a package that is already initialised.
    std::vector<VyrTask> updating;
    updating.reserve(packages.size());
    for (const std::string& name : packages)
    {
        updating.push_back(UpdatePackageVersion(name));
    }
    co_await VyrTaskHelper::WaitAll(updating);
}

VyrTask AssetPackageHelper::WithErrorBox(VyrTask inner)
{
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and the
    // box is awaited after the handler has ended.
    std::exception_ptr failure;
    try
    {
        co_await inner;
        co_return;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    Log::Error(failure);
    const int answer = co_await ConfirmBoxStart::Instance()->ShowAsync(
        "Error", Format("{0}", ExceptionToString(failure)), "", "");
    // Sure asks the application to quit; with another answer it keeps running. Quitting does not
    // replace the rethrow below, so the awaiting caller sees the original exception in both cases
    // and does not carry on as if the step had worked.
    if (answer == static_cast<int>(ConfirmBoxRet::Sure))
    {
        QuitApplication();
    }
    std::rethrow_exception(failure);
}

// The wrapped form of Initialize: the same work, with a failure shown to the player first.
// Awaiting Initialize directly gives the bare exception without a box.
VyrTask AssetPackageHelper::InitializeAsync(std::string packageName)
{
    return WithErrorBox(Initialize(std::move(packageName)));
}

VyrTask AssetPackageHelper::Initialize(std::string packageName)
{
    Log::Info("Asset Initialize " + packageName);
    Log::Info("Asset PlayMode {0}", std::string(ToString(Assets::EPlayMode::HostPlayMode)));
    ResourcePackage& package = TakePackage(packageName);
    // An initialised package is left as it is, so asking again is harmless. A package whose
    // earlier attempt failed passes both status tests and is initialised anew.
    if (package.InitializeStatus() == EOperationStatus::Succeed)
    {
        co_return;
    }
    if (package.InitializeStatus() == EOperationStatus::Processing)
    {
        // A second caller waits for the running initialisation and shares its outcome.
        const auto running = package.InitializeAsync({});
        co_await AssetOperationHandleEx::WhenDone(*running);
        if (running->Status() != EOperationStatus::Succeed)
        {
            throw Exception(
                Format("Init error {0} status={1},{2}", packageName, StatusName(*running), running->Error()));
        }
        co_return;
    }

    // This stands outside the try block on purpose of effect: missing server addresses end the
    // initialisation with an exception, whereas trouble in the probe below is just logged.
    const auto remoteServices = MakeRemoteServices(packageName);
    Assets::HostPlayModeParameters parameters;
    const auto decryption = std::make_shared<FileOffsetDecryption>();

    try
    {
        // Whether the application ships files for this package is found out by requesting the
        // package's version file from the built-in root. The path is turned into an address
        // because it is read through a web request, not through the file system.
        const std::string address =
            AssetSystem::ConvertToWWWPath((std::filesystem::path(AssetSystem::GetBuildinRoot()) /
                                           packageName / Assets::PackageFiles::VersionFileName(packageName))
                                              .string());
        const std::unique_ptr<Engine::WebRequest> request =
            co_await WebRequestHelper::HttpGetWebRequest(address, 1);
        if (request->Result() == Engine::WebRequestResult::Success)
        {
            // The built-in file system is configured just when the probe succeeded. It shares one
            // decryption object with the cache file system below, so both read files by the same
            // scheme.
            parameters.BuildinFileSystemParameters =
                FileSystemParameters::CreateDefaultBuildinFileSystemParameters(decryption);
            parameters.BuildinFileSystemParameters->AddParameter(
                std::string(FileSystemParameters::INSTALL_CLEAR_MODE), InstallClearMode());
            Log::Info("has BuildinFileSystemParameters " + packageName);
        }
        else
        {
            Log::Info("not has BuildinFileSystemParameters " + packageName);
        }
    }
    catch (...)
    {
        // A probe that throws is not fatal: the cache file system is still configured below, and
        // the package can work from the content servers.
        Log::Info("Exception BuildinFileSystemParameters {0} ex:{1}", packageName,
                  ExceptionToString(std::current_exception()));
    }

    parameters.CacheFileSystemParameters =
        FileSystemParameters::CreateDefaultCacheFileSystemParameters(remoteServices, decryption);
    parameters.CacheFileSystemParameters->AddParameter(std::string(FileSystemParameters::INSTALL_CLEAR_MODE),
                                                       InstallClearMode());

    const auto initialization = package.InitializeAsync(std::move(parameters));
    // WhenDone completes on failure too, so the status is tested here and the exception can name
    // the package and the status along with the error text.
    co_await AssetOperationHandleEx::WhenDone(*initialization);
    if (initialization->Status() != EOperationStatus::Succeed)
    {
        throw Exception(Format("Init error {0} status={1},{2}", packageName, StatusName(*initialization),
                               initialization->Error()));
    }
}

// An unknown name is logged and the task ends normally, with no box and no exception, so one
// unregistered package does not count as a failure. The overload taking a pointer is stricter and
// throws on null.
VyrTask AssetPackageHelper::UpdatePackageVersion(std::string packageName)
{
    ResourcePackage* package = AssetSystem::TryGetPackage(packageName);
    if (package == nullptr)
    {
        Log::Error("no find package " + packageName);
        co_return;
    }
    co_await WithErrorBox(UpdatePackageVersion(package));
}

VyrTask AssetPackageHelper::UpdatePackageVersion(Assets::ResourcePackage* package)
{
    if (package == nullptr)
    {
        throw ArgumentNullException("package");
    }
    const std::string name = package->PackageName();
    Log::Info("Asset Update " + name);

    std::shared_ptr<Assets::RequestPackageVersionOperation> version;
    // Asks again after a failed attempt and stops at the first success; with three attempts, a
    // success on the second means no third request. The operation of the last attempt made stays
    // in version for the test below, which needs UpdateAttempts to be at least 1.
    for (int attempt = 0; attempt < UpdateAttempts; ++attempt)
    {
        version = package->RequestPackageVersionAsync(false, UpdateTimeoutSeconds);
        co_await AssetOperationHandleEx::WhenDone(*version);
        if (version->Status() == EOperationStatus::Succeed)
        {
            break;
        }
    }
    if (version->Status() != EOperationStatus::Succeed)
    {
        throw Exception(Format("UpdatePackageVersion error {0} status={1},{2}", name, StatusName(*version),
                               version->Error()));
    }
    // The manifest is requested for exactly this version, which is why the version step must have
    // succeeded first.
    const std::string packageVersion = version->PackageVersion();
    Log::Info("Remote PackageVersion " + packageVersion);

    std::shared_ptr<Assets::UpdatePackageManifestOperation> manifest;
    for (int attempt = 0; attempt < UpdateAttempts; ++attempt)
    {
        // Each attempt starts a new operation for the same version string; a manifest failure does
        // not send the method back to ask for the version again.
        manifest = package->UpdatePackageManifestAsync(packageVersion, UpdateTimeoutSeconds);
        co_await AssetOperationHandleEx::WhenDone(*manifest);
        if (manifest->Status() == EOperationStatus::Succeed)
        {
            break;
        }
    }
    if (manifest->Status() != EOperationStatus::Succeed)
    {
        const std::string message = Format("UpdatePackageManifest error {0} status={1},{2}", name,
                                           StatusName(*manifest), manifest->Error());
        Log::Warning(message);
        throw Exception(message);
    }
}

namespace
{

// Moves each given callback into the downloader and leaves the downloader's own setting alone for
// an empty one. It has to run before BeginDownload so that the callbacks are in place for the
// first file.
AssetPackageHelper::Downloader SetUp(AssetPackageHelper::Downloader downloader,
                                     AssetPackageHelper::OnDownloadOver onDownloadOver,
                                     AssetPackageHelper::OnDownloadProgress onDownloadProgress,
                                     AssetPackageHelper::OnDownloadError onDownloadError,
                                     AssetPackageHelper::OnStartDownloadFile onStartDownloadFile)
{
    if (onDownloadOver)
    {
        downloader->DownloadFinishCallback = std::move(onDownloadOver);
    }
    if (onDownloadProgress)
    {
        downloader->DownloadUpdateCallback = std::move(onDownloadProgress);
    }
    if (onDownloadError)
    {
        downloader->DownloadErrorCallback = std::move(onDownloadError);
    }
    if (onStartDownloadFile)
    {
        downloader->DownloadFileBeginCallback = std::move(onStartDownloadFile);
    }
    return downloader;
}

}  // namespace

// The downloader is returned prepared but not begun, so the caller can look at the count and then
// call BeginDownload. The caller must test for null, which stands for an unknown package.
VyrTaskT<AssetPackageHelper::Downloader> AssetPackageHelper::GetUpdatePackageDownloader(
    std::string packageName, OnDownloadOver onDownloadOver, OnDownloadProgress onDownloadProgress,
    OnDownloadError onDownloadError, OnStartDownloadFile onStartDownloadFile)
{
    ResourcePackage* package = AssetSystem::TryGetPackage(packageName);
    if (package == nullptr)
    {
        Log::Error("no find package " + packageName);
        co_return nullptr;
    }
    Downloader downloader = SetUp(package->CreateResourceDownloader(DownloadingMaxNumber, FailedTryAgain),
                                  std::move(onDownloadOver), std::move(onDownloadProgress),
                                  std::move(onDownloadError), std::move(onStartDownloadFile));
    Log::Info("TotalDownloadCount {0}", downloader->TotalDownloadCount());
    co_return downloader;
}

// Differs from GetUpdatePackageDownloader in passing the tags on, which narrows the download to
// files carrying them; the null result and the unstarted downloader are the same.
VyrTaskT<AssetPackageHelper::Downloader> AssetPackageHelper::GetUpdatePackageDownloaderByTag(
    std::string packageName, std::vector<std::string> tags, OnDownloadOver onDownloadOver,
    OnDownloadProgress onDownloadProgress, OnDownloadError onDownloadError,
    OnStartDownloadFile onStartDownloadFile)
{
    ResourcePackage* package = AssetSystem::TryGetPackage(packageName);
    if (package == nullptr)
    {
        Log::Error("no find package " + packageName);
        co_return nullptr;
    }
    Downloader downloader =
        SetUp(package->CreateResourceDownloader(tags, DownloadingMaxNumber, FailedTryAgain),
              std::move(onDownloadOver), std::move(onDownloadProgress), std::move(onDownloadError),
              std::move(onStartDownloadFile));
    Log::Info("TotalDownloadCount ByTag {0}", downloader->TotalDownloadCount());
    co_return downloader;
}

VyrTask AssetPackageHelper::UpdatePackage(Assets::ResourcePackage* package, OnDownloadOver onDownloadOver,
                                          OnDownloadProgress onDownloadProgress,
                                          OnDownloadError onDownloadError,
                                          OnStartDownloadFile onStartDownloadFile)
{
    if (package == nullptr)
    {
        throw ArgumentNullException("package");
    }
    Downloader downloader = SetUp(package->CreateResourceDownloader(DownloadingMaxNumber, FailedTryAgain),
                                  std::move(onDownloadOver), std::move(onDownloadProgress),
                                  std::move(onDownloadError), std::move(onStartDownloadFile));
    Log::Info("TotalDownloadCount {0}", downloader->TotalDownloadCount());
    // With nothing to fetch the download is not begun and the method simply ends.
    if (downloader->TotalDownloadCount() >= 1)
    {
        downloader->BeginDownload();
        // GetAwaiter, unlike WhenDone, turns a failed download into an AssetOperationException, so
        // it reaches the caller of UpdatePackage. No error box is shown on this path.
        co_await AssetOperationHandleEx::GetAwaiter(*downloader);
    }
}

namespace
{

// Starts a load in the named package; an empty handle when there is none. An exception is
// logged and raised again.
template <typename Handle, typename Start>
Handle LoadIn(std::string_view packageName, Start start)
{
    ResourcePackage* package = AssetSystem::TryGetPackage(packageName);
    if (package == nullptr)
    {
        // The caller gets no log entry or exception here; awaiting the empty handle through
        // AssetOperationHandleEx faults with "invalid handle".
        return {};
    }
    try
    {
        // The callable runs before LoadIn returns, which is why the load methods below can capture
        // their arguments by reference. The try block covers just this call: a load that fails
        // later reports it through its handle.
        return start(*package);
    }
    catch (...)
    {
        Log::Error(std::current_exception());
        throw;
    }
}

}  // namespace

Assets::AssetHandle AssetPackageHelper::LoadAssetAsync(std::string_view packageName,
                                                       std::string_view location)
{
    // The handle type is spelled out because it appears just in LoadIn's return type and cannot be
    // deduced. The location is resolved to an AssetInfo by the same package that then loads it.
    return LoadIn<Assets::AssetHandle>(packageName, [&](ResourcePackage& package)
                                       { return package.LoadAssetAsync(package.GetAssetInfo(location)); });
}

Assets::AssetHandle AssetPackageHelper::LoadAssetAsync(std::string_view packageName,
                                                       const Assets::AssetInfo& assetInfo)
{
    return LoadIn<Assets::AssetHandle>(
        packageName, [&](ResourcePackage& package) { return package.LoadAssetAsync(assetInfo); });
}

Assets::AllAssetsHandle AssetPackageHelper::LoadAllAssetsAsync(std::string_view packageName,
                                                               const Assets::AssetInfo& assetInfo)
{
    return LoadIn<Assets::AllAssetsHandle>(
        packageName, [&](ResourcePackage& package) { return package.LoadAllAssetsAsync(assetInfo); });
}

Assets::AllAssetsHandle AssetPackageHelper::LoadAllAssetsAsync(std::string_view packageName,
                                                               std::string_view location,
                                                               Assets::AssetKind type)
{
    // The asset kind takes part in resolving the location, and the resulting AssetInfo is what the
    // load receives, as in the overload above.
    return LoadIn<Assets::AllAssetsHandle>(
        packageName, [&](ResourcePackage& package)
        { return package.LoadAllAssetsAsync(package.GetAssetInfo(location, type)); });
}

}  // namespace Vyr::Client
