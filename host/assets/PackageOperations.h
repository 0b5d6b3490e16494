#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/assets/AsyncOperation.h"
#include "host/assets/FileSystemParameters.h"
#include "host/assets/PackageManifest.h"
#include "host/assets/RemoteFetch.h"
#include "host/assets/VerifyResult.h"

namespace Vyr::Assets
{

class PackageStorage;

/// Verifies, on the worker pool, the cached bundles of a manifest that were not verified yet in
/// this run, and deletes those that do not verify. Polled on the main thread.
class CacheCheck
{
public:
    CacheCheck(std::shared_ptr<PackageStorage> storage, const PackageManifest& manifest);
    /// True once the check has ended and its results are applied.
    bool Poll();

private:
    struct Shared
    {
        std::atomic<bool> done{false};
        std::vector<VerifyResult> results;
    };

    std::shared_ptr<PackageStorage> storage_;
    std::vector<PackageBundle> bundles_;
    std::vector<std::string> paths_;
    std::shared_ptr<Shared> shared_;
    bool applied_ = false;
};

/// Host-mode initialisation of a package: applies the install-clear mode to the cache, reads the
/// packaged manifest, takes the cached manifest of the applied version (or the packaged one) as
/// the manifest in use and verifies the cached bundles it lists.
class InitializationOperation final : public AsyncOperationBase
{
public:
    InitializationOperation(std::shared_ptr<PackageStorage> storage, HostPlayModeParameters parameters);

protected:
    void InternalStart() override;
    void InternalUpdate() override;

private:
    void ApplyInstallClearMode(const std::string& stamp, std::int32_t mode);

    std::shared_ptr<PackageStorage> storage_;
    HostPlayModeParameters parameters_;
    std::optional<CacheCheck> check_;
};

/// Asks the servers for the package's newest version (its version file).
class RequestPackageVersionOperation final : public AsyncOperationBase
{
public:
    RequestPackageVersionOperation(std::shared_ptr<PackageStorage> storage, bool appendTimeTicks,
                                   int timeoutSeconds);

    /// The version, once succeeded.
    [[nodiscard]] const std::string& PackageVersion() const noexcept { return version_; }

protected:
    void InternalStart() override;
    void InternalUpdate() override;

private:
    std::shared_ptr<PackageStorage> storage_;
    bool appendTimeTicks_;
    int timeoutSeconds_;
    std::optional<RemoteFetch> fetch_;
    std::string version_;
};

/// Makes one version's manifest the package's manifest in use. A manifest comes from the cache
/// when its hash file there matches it, from the packaged files when they are that version, or
/// from the servers: the hash file, then the manifest, whose MD5 must equal it. A fetched
/// manifest and its hash are written to the cache atomically, the cached bundles it lists are
/// verified, and only then is the version recorded as applied.
class UpdatePackageManifestOperation final : public AsyncOperationBase
{
public:
    UpdatePackageManifestOperation(std::shared_ptr<PackageStorage> storage, std::string packageVersion,
                                   int timeoutSeconds);

protected:
    void InternalStart() override;
    void InternalUpdate() override;

private:
    void Apply(std::shared_ptr<const PackageManifest> manifest);
    void Finish();

    std::shared_ptr<PackageStorage> storage_;
    std::string version_;
    int timeoutSeconds_;
    std::optional<RemoteFetch> hashFetch_;
    std::optional<RemoteFetch> manifestFetch_;
    std::string expectedHash_;
    std::shared_ptr<const PackageManifest> manifest_;
    std::optional<CacheCheck> check_;
};

}  // namespace Vyr::Assets
