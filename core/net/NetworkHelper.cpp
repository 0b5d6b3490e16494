/*
 * Lists the addresses of local Ethernet interfaces and turns "host:port" texts into numeric end
 * points. Parsing runs in stages: the text is split at its last colon, a host that is not shaped
 * like a dotted quad is resolved to IPv4 if the caller asked for host names, and the two-argument
 * ToIPEndPoint then checks the port range and normalises the address. Malformed text surfaces as
 * an exception, while the two system queries report failure as an empty result. No state is kept
 * between calls.
 */
#include "core/net/NetworkHelper.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <charconv>
#include <memory>
#include <set>

#include "core/errors/Exception.h"

namespace Vyr
{
namespace
{

struct IfAddrsDeleter
{
    void operator()(ifaddrs* list) const noexcept { freeifaddrs(list); }
};

struct AddrInfoDeleter
{
    void operator()(addrinfo* list) const noexcept { freeaddrinfo(list); }
};

[[nodiscard]] std::optional<std::string> AddressText(const sockaddr* address)
{
    // INET6_ADDRSTRLEN is the larger of the two text sizes, so one buffer serves both families.
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* raw = nullptr;
    if (address->sa_family == AF_INET)
    {
        raw = &reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    }
    else if (address->sa_family == AF_INET6)
    {
        raw = &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    }
    // raw stays null for other families, such as the link layer entries in the interface list, and
    // they yield nothing.
    if (raw == nullptr || inet_ntop(address->sa_family, raw, text.data(), text.size()) == nullptr)
    {
        return std::nullopt;
    }
    return std::string(text.data());
}

[[nodiscard]] std::pair<std::string_view, std::string_view> SplitAtLastColon(std::string_view address)
{
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos)
    {
        throw FormatException("An address must be given as host:port: " + std::string(address));
    }
    return {address.substr(0, colon), address.substr(colon + 1)};
}

[[nodiscard]] int ParsePort(std::string_view text)
{
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first character that does not fit, so comparing end rejects "80x".
    // "-1" does parse here and is left to the range check in ToIPEndPoint.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
    {
        throw FormatException("The input string '" + std::string(text) + "' was not in a correct format.");
    }
    return port;
}

}  // namespace

std::vector<std::string> NetworkHelper::GetAddressIPs()
{
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0)
    {
        return {};
    }
    // Owns the whole list from here on, so it is freed on each way out; raw remains the cursor's
    // starting point.
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);

    // The link layer entries tell which interfaces are Ethernet; their addresses come separately.
    std::set<std::string> ethernet;
    for (const ifaddrs* entry = raw; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET &&
            reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr)->sll_hatype == ARPHRD_ETHER)
        {
            ethernet.insert(entry->ifa_name);
        }
    }
    std::vector<std::string> addresses;
    for (const ifaddrs* entry = raw; entry != nullptr; entry = entry->ifa_next)
    {
        // Filtering by name needs the complete set, hence the separate first pass. An entry can
        // come without an address, so null is tested before use.
        if (entry->ifa_addr == nullptr || !ethernet.contains(entry->ifa_name))
        {
            continue;
        }
        if (auto text = AddressText(entry->ifa_addr))
        {
            addresses.push_back(std::move(*text));
        }
    }
    return addresses;
}

std::optional<std::string> NetworkHelper::GetHostAddress(const std::string& hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* raw = nullptr;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &raw) != 0 || raw == nullptr)
    {
        return std::nullopt;
    }
    const std::unique_ptr<addrinfo, AddrInfoDeleter> list(raw);
    for (const addrinfo* entry = raw; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET)
        {
            return AddressText(entry->ai_addr);
        }
    }
    return std::nullopt;
}

IPEndPoint NetworkHelper::ToIPEndPoint(std::string_view host, int port)
{
    // This must precede the narrowing casts below: 65536 would otherwise become port 0.
    if (port < 0 || port > 0xFFFF)
    {
        throw ArgumentOutOfRangeException(
            "Specified argument was out of the range of valid values. (Parameter 'port')");
    }
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
    {
        std::array<char, INET_ADDRSTRLEN> canonical{};
        inet_ntop(AF_INET, &v4, canonical.data(), canonical.size());
        return {canonical.data(), static_cast<std::uint16_t>(port), false};
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1)
    {
        std::array<char, INET6_ADDRSTRLEN> canonical{};
        // Converting back from binary makes equal addresses compare equal as text:
        // "0:0:0:0:0:0:0:1" becomes "::1".
        inet_ntop(AF_INET6, &v6, canonical.data(), canonical.size());
        return {canonical.data(), static_cast<std::uint16_t>(port), true};
    }
    throw FormatException("An invalid IP address was specified: " + text);
}

IPEndPoint NetworkHelper::ToIPEndPoint(std::string_view address)
{
    // Splitting at the last colon leaves the colons of an IPv6 host intact: "::1:80" gives "::1"
    // and "80".
    const auto [host, port] = SplitAtLastColon(address);
    return ToIPEndPoint(host, ParsePort(port));
}

IPEndPoint NetworkHelper::ToHostEndPoint(std::string_view address)
{
    const auto [host, port] = SplitAtLastColon(address);
    if (IsIPAddress(host))
    {
        return ToIPEndPoint(host, ParsePort(port));
    }
    const auto resolved = GetHostAddress(std::string(host));
    if (!resolved)
    {
        throw ArgumentException("The host name could not be resolved: " + std::string(host));
    }
    // The port is parsed after the lookup, so a malformed one is reported only once the name has
    // resolved.
    return ToIPEndPoint(*resolved, ParsePort(port));
}

bool NetworkHelper::IsIPAddress(std::string_view host)
{
    int groups = 0;
    std::size_t digits = 0;
    for (const char c : host)
    {
        if (c >= '0' && c <= '9')
        {
            ++digits;
        }
        else if (c == '.' && digits > 0 && groups < 3)
        {
            ++groups;
            digits = 0;
        }
        else
        {
            return false;
        }
    }
    return groups == 3 && digits > 0;
}

}  // namespace Vyr
