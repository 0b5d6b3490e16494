#pragma once

#include <cstdint>
#include <string>

namespace Vyr
{

/// A numeric network address with a port. `Address` is in its canonical text form
/// ("192.168.1.2", "::1"), `IsIPv6` tells the families apart for socket code.
struct IPEndPoint
{
    std::string Address;
    std::uint16_t Port = 0;
    bool IsIPv6 = false;

    [[nodiscard]] std::string ToString() const
    {
        return IsIPv6 ? "[" + Address + "]:" + std::to_string(Port) : Address + ":" + std::to_string(Port);
    }

    friend bool operator==(const IPEndPoint&, const IPEndPoint&) = default;
};

}  // namespace Vyr
