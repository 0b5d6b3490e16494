#pragma once

#include <string>
#include <string_view>

namespace Vyr::Assets
{

/// Where a package's files are on the servers. Bundle files (named by content, shared by every
/// version) come from the three host addresses; version, hash and manifest files (which change
/// with each resource version) from the three "Ver" addresses. A request tries the main
/// address, then the fallback, then the second fallback.
class IRemoteServices
{
public:
    IRemoteServices() = default;
    IRemoteServices(const IRemoteServices&) = delete;
    IRemoteServices& operator=(const IRemoteServices&) = delete;
    IRemoteServices(IRemoteServices&&) = delete;
    IRemoteServices& operator=(IRemoteServices&&) = delete;
    virtual ~IRemoteServices() = default;

    [[nodiscard]] virtual std::string GetRemoteMainURL(std::string_view fileName) = 0;
    [[nodiscard]] virtual std::string GetRemoteFallbackURL(std::string_view fileName) = 0;
    [[nodiscard]] virtual std::string GetRemoteFallback2URL(std::string_view fileName) = 0;
    [[nodiscard]] virtual std::string GetRemoteMainVerURL(std::string_view fileName) = 0;
    [[nodiscard]] virtual std::string GetRemoteFallbackVerURL(std::string_view fileName) = 0;
    [[nodiscard]] virtual std::string GetRemoteFallback2VerURL(std::string_view fileName) = 0;
};

}  // namespace Vyr::Assets
