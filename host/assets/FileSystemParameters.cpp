/*
 * Builds the settings of the two kinds of file system through factories, since the constructor is
 * private, and looks up their named parameters.
 */
#include "host/assets/FileSystemParameters.h"

namespace Vyr::Assets
{

FileSystemParameters FileSystemParameters::CreateDefaultBuildinFileSystemParameters(
    std::shared_ptr<IDecryptionServices> decryptionServices, std::string packageRoot)
{
    // No remote services are set, so RemoteServices() is null for this kind.
    FileSystemParameters parameters(EFileSystemKind::Buildin, std::move(packageRoot));
    parameters.decryption_ = std::move(decryptionServices);
    return parameters;
}

FileSystemParameters FileSystemParameters::CreateDefaultCacheFileSystemParameters(
    std::shared_ptr<IRemoteServices> remoteServices, std::shared_ptr<IDecryptionServices> decryptionServices,
    std::string packageRoot)
{
    FileSystemParameters parameters(EFileSystemKind::Cache, std::move(packageRoot));
    parameters.remote_ = std::move(remoteServices);
    parameters.decryption_ = std::move(decryptionServices);
    return parameters;
}

std::optional<std::int32_t> FileSystemParameters::Parameter(std::string_view name) const
{
    // The map's transparent comparison lets a string_view be looked up without building a
    // std::string; a name that was not added gives nullopt, not 0.
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace Vyr::Assets
