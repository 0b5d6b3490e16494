#include "platform/device/MachineHelper.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <span>

#include "core/crypto/MD5Helper.h"
#include "core/text/ByteHelper.h"
#include "host/engine/Console.h"
#include "host/engine/SystemInfo.h"

namespace Vyr
{

std::string MachineHelper::GetMachineHash()
{
    return GetMachineHash(NetworkInterfaces());
}

std::string MachineHelper::GetMachineHash(const std::vector<NetworkInterfaceInfo>& interfaces)
{
    return MD5Helper::GenerateMD5(Engine::SystemInfo::DeviceUniqueIdentifier() + GetMacAddress(interfaces));
}

std::string MachineHelper::GetMacAddress()
{
    return GetMacAddress(NetworkInterfaces());
}

std::string MachineHelper::GetMacAddress(const std::vector<NetworkInterfaceInfo>& interfaces)
{
    std::string address;
    for (const NetworkInterfaceInfo& entry : interfaces)
    {
        Engine::Console::Log(entry.Description);
        address = entry.PhysicalAddress;
        if (entry.Description == "en0" || !address.empty())
        {
            break;
        }
    }
    return address;
}

std::vector<NetworkInterfaceInfo> MachineHelper::NetworkInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return {};
    }
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(list, freeifaddrs);
    // Each interface shows once as a link-layer entry, which carries its hardware address.
    std::vector<NetworkInterfaceInfo> interfaces;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET)
        {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        const std::span<const std::uint8_t> hardware =
            std::span(link->sll_addr).first(std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr));
        interfaces.push_back({entry->ifa_name, ByteHelper::ToHex(hardware)});
    }
    return interfaces;
}

}  // namespace Vyr
