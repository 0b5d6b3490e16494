#pragma once

#include <optional>
#include <string>

namespace Vyr::Engine
{

/// The device's unique identifier as the engine reports it: on Linux a digest of the machine id
/// ("/etc/machine-id") made for this application, 32 lowercase hexadecimal digits, so the raw
/// machine id never leaves the machine; "" when the machine has none.
[[nodiscard]] std::string DeviceUniqueIdentifier();

/// Makes `DeviceUniqueIdentifier` answer `identifier` while it lives (tests); overrides nest.
class DeviceIdentifierOverride
{
public:
    explicit DeviceIdentifierOverride(std::string identifier);
    DeviceIdentifierOverride(const DeviceIdentifierOverride&) = delete;
    DeviceIdentifierOverride& operator=(const DeviceIdentifierOverride&) = delete;
    DeviceIdentifierOverride(DeviceIdentifierOverride&&) = delete;
    DeviceIdentifierOverride& operator=(DeviceIdentifierOverride&&) = delete;
    ~DeviceIdentifierOverride();

private:
    std::optional<std::string> previous;
};

}  // namespace Vyr::Engine
