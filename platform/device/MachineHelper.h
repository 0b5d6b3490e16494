#pragma once

#include <string>
#include <vector>

namespace Vyr
{

/// One network interface of the device: its description and its physical address as
/// hexadecimal text without separators ("" when it has none).
struct NetworkInterfaceInfo
{
    std::string Description;
    std::string PhysicalAddress;
};

/// A stable hash of the machine: its unique identifier and its network address.
class MachineHelper
{
public:
    MachineHelper() = delete;

    /// The lowercase hexadecimal MD5 of the engine's device unique identifier followed by
    /// `GetMacAddress()`.
    [[nodiscard]] static std::string GetMachineHash();
    [[nodiscard]] static std::string GetMachineHash(const std::vector<NetworkInterfaceInfo>& interfaces);

    /// The address of the first interface named "en0" or with an address, walking the interfaces
    /// in order and writing each description to the engine console; with none that stops the
    /// walk, the last one's address ("" without interfaces).
    [[nodiscard]] static std::string GetMacAddress();
    [[nodiscard]] static std::string GetMacAddress(const std::vector<NetworkInterfaceInfo>& interfaces);

    /// The device's interfaces in the order the system lists them.
    [[nodiscard]] static std::vector<NetworkInterfaceInfo> NetworkInterfaces();
};

}  // namespace Vyr
