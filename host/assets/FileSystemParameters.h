#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/assets/IDecryptionServices.h"
#include "host/assets/IRemoteServices.h"

namespace Vyr::Assets
{

/// What a cache does with what it holds the first time it runs after the application was
/// installed or updated (the packaged files changed): the "INSTALL_CLEAR_MODE" parameter.
enum class EInstallClearMode : std::int32_t
{
    /// Keep everything.
    None = 0,
    /// Delete every cached file of the package.
    ClearAllCacheFiles = 1,
    /// Delete the cached bundles that the package's current manifest does not list.
    ClearUnusedCacheFiles = 2,
    /// Delete the cached versions and manifests (bundles stay): the packaged manifest is used
    /// until the next update.
    ClearAllManifestFiles = 3,
};

enum class EFileSystemKind : std::uint8_t
{
    /// Shipped inside the application; read-only and trusted as it is.
    Buildin,
    /// Writable storage filled from the servers; a file is trusted only once it verifies.
    Cache,
};

/// How one file system of a package is set up.
class FileSystemParameters
{
public:
    static constexpr std::string_view INSTALL_CLEAR_MODE = "INSTALL_CLEAR_MODE";

    /// The packaged files under `packageRoot` (the system's built-in root when empty).
    [[nodiscard]] static FileSystemParameters CreateDefaultBuildinFileSystemParameters(
        std::shared_ptr<IDecryptionServices> decryptionServices = nullptr, std::string packageRoot = {});
    /// The cache under `packageRoot` (the system's cache root when empty), filled from `remoteServices`.
    [[nodiscard]] static FileSystemParameters CreateDefaultCacheFileSystemParameters(
        std::shared_ptr<IRemoteServices> remoteServices,
        std::shared_ptr<IDecryptionServices> decryptionServices = nullptr, std::string packageRoot = {});

    /// Sets a named parameter; a later value replaces an earlier one.
    void AddParameter(std::string name, std::int32_t value) { parameters_[std::move(name)] = value; }
    [[nodiscard]] std::optional<std::int32_t> Parameter(std::string_view name) const;

    [[nodiscard]] EFileSystemKind Kind() const noexcept { return kind_; }
    /// The folder that holds the packages' folders.
    [[nodiscard]] const std::string& PackageRoot() const noexcept { return root_; }
    [[nodiscard]] const std::shared_ptr<IRemoteServices>& RemoteServices() const noexcept { return remote_; }
    [[nodiscard]] const std::shared_ptr<IDecryptionServices>& DecryptionServices() const noexcept
    {
        return decryption_;
    }

private:
    FileSystemParameters(EFileSystemKind kind, std::string root) : kind_(kind), root_(std::move(root)) {}

    EFileSystemKind kind_;
    std::string root_;
    std::shared_ptr<IRemoteServices> remote_;
    std::shared_ptr<IDecryptionServices> decryption_;
    std::map<std::string, std::int32_t, std::less<>> parameters_;
};

enum class EPlayMode : std::uint8_t
{
    /// Built-in files, a local cache and remote servers together.
    HostPlayMode,
};

[[nodiscard]] constexpr std::string_view ToString(EPlayMode mode) noexcept
{
    return mode == EPlayMode::HostPlayMode ? "HostPlayMode" : "Unknown";
}

/// The file systems of a package in host mode. The cache is required; the built-in files are not.
struct HostPlayModeParameters
{
    std::optional<FileSystemParameters> BuildinFileSystemParameters;
    std::optional<FileSystemParameters> CacheFileSystemParameters;
};

}  // namespace Vyr::Assets
