#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/net/IPEndPoint.h"

namespace Vyr
{

/// Address parsing and local interface queries.
class NetworkHelper
{
public:
    NetworkHelper() = delete;

    /// Every unicast address (IPv4 and IPv6) of every Ethernet-type interface.
    [[nodiscard]] static std::vector<std::string> GetAddressIPs();
    /// The first IPv4 address that name resolution gives, or nothing.
    [[nodiscard]] static std::optional<std::string> GetHostAddress(const std::string& hostName);

    /// A numeric address and a port; a non-numeric address throws FormatException, a port
    /// outside 0..65535 ArgumentOutOfRangeException.
    [[nodiscard]] static IPEndPoint ToIPEndPoint(std::string_view host, int port);
    /// "host:port", split at the last ":".
    [[nodiscard]] static IPEndPoint ToIPEndPoint(std::string_view address);
    /// "host:port" where a host that is not a dotted quad is resolved first; an unresolvable
    /// host throws ArgumentException.
    [[nodiscard]] static IPEndPoint ToHostEndPoint(std::string_view address);

    /// Whether the text is four dot-separated runs of digits.
    [[nodiscard]] static bool IsIPAddress(std::string_view host);

    /// Windows reports ICMP port-unreachable as a reset on the next UDP receive; other systems
    /// never do, so there is nothing to switch off here.
    static void SetSioUdpConnReset(int /*socket*/) noexcept {}
};

}  // namespace Vyr
