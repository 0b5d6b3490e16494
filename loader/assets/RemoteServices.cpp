/*
 * Builds download addresses by joining a stored server address and a file name. The constructors
 * fill two sets of three addresses, and each getter passes one of them to the same join. Nothing
 * here picks a server or moves on to the next one; that choice lies with the caller.
 */
#include "loader/assets/RemoteServices.h"

namespace Vyr::Client
{
namespace
{

// Adds one slash without looking at either side: "cdn/v1" and "a.bundle" give "cdn/v1/a.bundle",
// while an address that already ends in a slash would give two.
std::string Join(const std::string& server, std::string_view fileName)
{
    return server + "/" + std::string(fileName);
}

}  // namespace

// The Ver fields copy the finished fields, since the parameters have been moved from by then.
// Fields are initialised in the order the class declares them, so the bundle addresses must stay
// declared before the Ver ones.
RemoteServices::RemoteServices(std::string defaultHostServer, std::string fallbackHostServer,
                               std::string fallback2HostServer)
    : _defaultHostServer(std::move(defaultHostServer)),
      _fallbackHostServer(std::move(fallbackHostServer)),
      _fallback2HostServer(std::move(fallback2HostServer)),
      _defaultVerHostServer(_defaultHostServer),
      _fallbackVerHostServer(_fallbackHostServer),
      _fallback2VerHostServer(_fallback2HostServer)
{
}

RemoteServices::RemoteServices(std::string defaultHostServer, std::string fallbackHostServer,
                               std::string fallback2HostServer, std::string defaultVerHostServer,
                               std::string fallbackVerHostServer, std::string fallback2VerHostServer)
    : _defaultHostServer(std::move(defaultHostServer)),
      _fallbackHostServer(std::move(fallbackHostServer)),
      _fallback2HostServer(std::move(fallback2HostServer)),
      _defaultVerHostServer(std::move(defaultVerHostServer)),
      _fallbackVerHostServer(std::move(fallbackVerHostServer)),
      _fallback2VerHostServer(std::move(fallback2VerHostServer))
{
}

std::string RemoteServices::GetRemoteMainURL(std::string_view fileName)
{
    return Join(_defaultHostServer, fileName);
}

std::string RemoteServices::GetRemoteFallbackURL(std::string_view fileName)
{
    return Join(_fallbackHostServer, fileName);
}

std::string RemoteServices::GetRemoteFallback2URL(std::string_view fileName)
{
    return Join(_fallback2HostServer, fileName);
}

// After the three-address constructor this gives the same result as GetRemoteMainURL.
std::string RemoteServices::GetRemoteMainVerURL(std::string_view fileName)
{
    return Join(_defaultVerHostServer, fileName);
}

std::string RemoteServices::GetRemoteFallbackVerURL(std::string_view fileName)
{
    return Join(_fallbackVerHostServer, fileName);
}

std::string RemoteServices::GetRemoteFallback2VerURL(std::string_view fileName)
{
    return Join(_fallback2VerHostServer, fileName);
}

}  // namespace Vyr::Client
