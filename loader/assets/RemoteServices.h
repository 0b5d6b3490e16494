#pragma once

#include <string>

#include "host/assets/IRemoteServices.h"

namespace Vyr::Client
{

/// The content servers of one package: three host addresses for bundle files and three "Ver"
/// addresses for version, hash and manifest files. Each answer is the address, "/" and the
/// file name.
class RemoteServices final : public Assets::IRemoteServices
{
public:
    /// The "Ver" addresses are the same three.
    RemoteServices(std::string defaultHostServer, std::string fallbackHostServer,
                   std::string fallback2HostServer);
    RemoteServices(std::string defaultHostServer, std::string fallbackHostServer,
                   std::string fallback2HostServer, std::string defaultVerHostServer,
                   std::string fallbackVerHostServer, std::string fallback2VerHostServer);

    std::string GetRemoteMainURL(std::string_view fileName) override;
    std::string GetRemoteFallbackURL(std::string_view fileName) override;
    std::string GetRemoteFallback2URL(std::string_view fileName) override;
    std::string GetRemoteMainVerURL(std::string_view fileName) override;
    std::string GetRemoteFallbackVerURL(std::string_view fileName) override;
    std::string GetRemoteFallback2VerURL(std::string_view fileName) override;

private:
    const std::string _defaultHostServer;
    const std::string _fallbackHostServer;
    const std::string _fallback2HostServer;
    std::string _defaultVerHostServer;
    std::string _fallbackVerHostServer;
    std::string _fallback2VerHostServer;
};

}  // namespace Vyr::Client
