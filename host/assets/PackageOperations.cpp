#include "host/assets/PackageOperations.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "host/assets/AssetSystem.h"
#include "host/assets/FileVerifier.h"
#include "host/assets/PackageStorage.h"
#include "runtime/threading/ThreadPool.h"

namespace Vyr::Assets
{
namespace
{

constexpr std::string_view InstallStampFile = "install.stamp";

std::string AppliedVersion(const PackageStorage& storage)
{
    const std::optional<std::string> text =
        ReadWholeFile(storage.CacheFile(PackageFiles::VersionFileName(storage.PackageName)));
    return text ? Trim(*text) : std::string{};
}

}  // namespace

CacheCheck::CacheCheck(std::shared_ptr<PackageStorage> storage, const PackageManifest& manifest)
    : storage_(std::move(storage))
{
    std::vector<FileExpectation> files;
    for (const PackageBundle* bundle : storage_->UnverifiedCachedBundles(manifest))
    {
        bundles_.push_back(*bundle);
        files.push_back({storage_->CacheBundlePath(*bundle), bundle->FileSize, bundle->FileCRC});
    }
    if (files.empty())
    {
        applied_ = true;
        return;
    }
    shared_ = std::make_shared<Shared>();
    ThreadPool::Run(
        [shared = shared_, files = std::move(files)]
        {
            shared->results = FileVerifier::VerifyAll(files);
            shared->done.store(true, std::memory_order_release);
        });
}

bool CacheCheck::Poll()
{
    if (applied_)
    {
        return true;
    }
    if (!shared_->done.load(std::memory_order_acquire))
    {
        return false;
    }
    for (std::size_t i = 0; i < bundles_.size(); ++i)
    {
        if (shared_->results[i] == VerifyResult::Succeed)
        {
            storage_->Verified.insert(bundles_[i].FileHash);
            continue;
        }
        AssetSystem::LogWarning("cached bundle " + bundles_[i].FileName() + " of " + storage_->PackageName +
                                " does not verify (" + std::string(ToString(shared_->results[i])) +
                                "), removed");
        std::error_code ignored;
        std::filesystem::remove(storage_->CacheBundlePath(bundles_[i]), ignored);
    }
    applied_ = true;
    return true;
}

InitializationOperation::InitializationOperation(std::shared_ptr<PackageStorage> storage,
                                                 HostPlayModeParameters parameters)
    : storage_(std::move(storage)), parameters_(std::move(parameters))
{
}

void InitializationOperation::InternalStart()
{
    if (!parameters_.CacheFileSystemParameters ||
        parameters_.CacheFileSystemParameters->Kind() != EFileSystemKind::Cache)
    {
        Fail("HostPlayMode needs a cache file system");
        return;
    }
    if (!parameters_.CacheFileSystemParameters->RemoteServices())
    {
        Fail("the cache file system of " + storage_->PackageName + " has no remote services");
        return;
    }
    try
    {
        storage_->Buildin = parameters_.BuildinFileSystemParameters;
        storage_->Cache = parameters_.CacheFileSystemParameters;
        storage_->BuildinManifest = storage_->ReadBuildinManifest();
        storage_->Verified.clear();

        const std::string stamp = storage_->BuildinManifest ? storage_->BuildinManifest->PackageVersion : "";
        const std::string stampPath = storage_->CacheFile(InstallStampFile);
        const std::optional<std::string> seen = ReadWholeFile(stampPath);
        const std::int32_t mode =
            storage_->Cache->Parameter(FileSystemParameters::INSTALL_CLEAR_MODE).value_or(0);
        const bool installed = !seen || *seen != stamp;
        if (installed && seen)
        {
            ApplyInstallClearMode(stamp, mode);
        }

        storage_->ActiveManifest = storage_->ReadCachedManifest(AppliedVersion(*storage_));
        if (!storage_->ActiveManifest)
        {
            storage_->ActiveManifest = storage_->BuildinManifest;
        }
        if (installed && seen && mode == static_cast<std::int32_t>(EInstallClearMode::ClearUnusedCacheFiles))
        {
            std::set<std::string> used;
            if (storage_->ActiveManifest)
            {
                for (const PackageBundle& bundle : storage_->ActiveManifest->Bundles)
                {
                    used.insert(bundle.FileName());
                }
            }
            std::error_code error;
            for (const auto& entry :
                 std::filesystem::directory_iterator(storage_->CacheFile("bundles"), error))
            {
                if (!used.contains(entry.path().filename().string()))
                {
                    std::filesystem::remove(entry.path(), error);
                }
            }
        }
        if (installed)
        {
            WriteFileAtomically(stampPath, stamp);
        }
        if (storage_->ActiveManifest)
        {
            check_.emplace(storage_, *storage_->ActiveManifest);
        }
    }
    catch (const std::exception& e)
    {
        Fail("initialisation of " + storage_->PackageName + " failed: " + e.what());
        return;
    }
    InternalUpdate();
}

void InitializationOperation::ApplyInstallClearMode(const std::string& stamp, std::int32_t mode)
{
    AssetSystem::LogInfo("package " + storage_->PackageName + " was installed anew (" + stamp +
                         "), install clear mode " + std::to_string(mode));
    if (mode == static_cast<std::int32_t>(EInstallClearMode::ClearAllCacheFiles))
    {
        std::filesystem::remove_all(storage_->CacheFolder());
    }
    else if (mode == static_cast<std::int32_t>(EInstallClearMode::ClearAllManifestFiles))
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(storage_->CacheFolder(), error))
        {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() &&
                (extension == ".version" || extension == ".hash" || extension == ".json"))
            {
                std::filesystem::remove(entry.path());
            }
        }
    }
}

void InitializationOperation::InternalUpdate()
{
    if (IsDone())
    {
        return;
    }
    if (!check_ || check_->Poll())
    {
        Succeed();
    }
}

RequestPackageVersionOperation::RequestPackageVersionOperation(std::shared_ptr<PackageStorage> storage,
                                                               bool appendTimeTicks, int timeoutSeconds)
    : storage_(std::move(storage)), appendTimeTicks_(appendTimeTicks), timeoutSeconds_(timeoutSeconds)
{
}

void RequestPackageVersionOperation::InternalStart()
{
    if (!storage_->Cache)
    {
        Fail("package " + storage_->PackageName + " is not initialised");
        return;
    }
    fetch_.emplace(storage_->VersionFileUrls(PackageFiles::VersionFileName(storage_->PackageName)),
                   timeoutSeconds_, appendTimeTicks_);
    InternalUpdate();
}

void RequestPackageVersionOperation::InternalUpdate()
{
    if (IsDone() || !fetch_->Poll())
    {
        return;
    }
    if (!fetch_->Succeeded())
    {
        Fail("version request of " + storage_->PackageName + " failed: " + fetch_->Error());
        return;
    }
    std::string version = Trim(fetch_->Text());
    if (!PackageFiles::IsSafeName(version))
    {
        Fail("version file of " + storage_->PackageName + " holds no usable version");
        return;
    }
    version_ = std::move(version);
    Succeed();
}

UpdatePackageManifestOperation::UpdatePackageManifestOperation(std::shared_ptr<PackageStorage> storage,
                                                               std::string packageVersion, int timeoutSeconds)
    : storage_(std::move(storage)), version_(std::move(packageVersion)), timeoutSeconds_(timeoutSeconds)
{
}

void UpdatePackageManifestOperation::InternalStart()
{
    if (!storage_->Cache)
    {
        Fail("package " + storage_->PackageName + " is not initialised");
        return;
    }
    if (!PackageFiles::IsSafeName(version_))
    {
        Fail("\"" + version_ + "\" is not a package version");
        return;
    }
    if (storage_->ActiveManifest && storage_->ActiveManifest->PackageVersion == version_)
    {
        Apply(storage_->ActiveManifest);
    }
    else if (auto cached = storage_->ReadCachedManifest(version_))
    {
        Apply(std::move(cached));
    }
    else if (storage_->BuildinManifest && storage_->BuildinManifest->PackageVersion == version_)
    {
        Apply(storage_->BuildinManifest);
    }
    else
    {
        hashFetch_.emplace(
            storage_->VersionFileUrls(PackageFiles::HashFileName(storage_->PackageName, version_)),
            timeoutSeconds_);
    }
    InternalUpdate();
}

void UpdatePackageManifestOperation::InternalUpdate()
{
    if (IsDone())
    {
        return;
    }
    if (check_)
    {
        if (check_->Poll())
        {
            Finish();
        }
        return;
    }
    if (manifestFetch_)
    {
        if (!manifestFetch_->Poll())
        {
            return;
        }
        if (!manifestFetch_->Succeeded())
        {
            Fail("manifest request of " + storage_->PackageName + " " + version_ +
                 " failed: " + manifestFetch_->Error());
            return;
        }
        const std::string& json = manifestFetch_->Text();
        if (Md5Hex(json) != expectedHash_)
        {
            Fail("manifest of " + storage_->PackageName + " " + version_ + " does not match its hash");
            return;
        }
        try
        {
            auto manifest = std::make_shared<PackageManifest>(PackageManifest::FromJson(json));
            if (manifest->PackageName != storage_->PackageName || manifest->PackageVersion != version_)
            {
                Fail("manifest of " + storage_->PackageName + " " + version_ + " is for " +
                     manifest->PackageName + " " + manifest->PackageVersion);
                return;
            }
            WriteFileAtomically(
                storage_->CacheFile(PackageFiles::ManifestFileName(storage_->PackageName, version_)), json);
            WriteFileAtomically(
                storage_->CacheFile(PackageFiles::HashFileName(storage_->PackageName, version_)),
                expectedHash_);
            Apply(std::move(manifest));
        }
        catch (const std::exception& e)
        {
            Fail("manifest of " + storage_->PackageName + " " + version_ + ": " + e.what());
        }
        return;
    }
    if (hashFetch_ && hashFetch_->Poll())
    {
        if (!hashFetch_->Succeeded())
        {
            Fail("hash request of " + storage_->PackageName + " " + version_ +
                 " failed: " + hashFetch_->Error());
            return;
        }
        expectedHash_ = Trim(hashFetch_->Text());
        if (!PackageFiles::IsMd5Hex(expectedHash_))
        {
            Fail("hash file of " + storage_->PackageName + " " + version_ + " holds no MD5");
            return;
        }
        manifestFetch_.emplace(
            storage_->VersionFileUrls(PackageFiles::ManifestFileName(storage_->PackageName, version_)),
            timeoutSeconds_);
    }
}

void UpdatePackageManifestOperation::Apply(std::shared_ptr<const PackageManifest> manifest)
{
    manifest_ = std::move(manifest);
    check_.emplace(storage_, *manifest_);
}

void UpdatePackageManifestOperation::Finish()
{
    try
    {
        WriteFileAtomically(storage_->CacheFile(PackageFiles::VersionFileName(storage_->PackageName)),
                            version_);
    }
    catch (const std::exception& e)
    {
        Fail("cannot record version " + version_ + " of " + storage_->PackageName + ": " + e.what());
        return;
    }
    storage_->ActiveManifest = manifest_;
    Succeed();
}

}  // namespace Vyr::Assets
