#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vyr
{

namespace Client
{
class PackageInfo;
}  // namespace Client

/// What the diagnostics records and start-marks take from the package singleton: its device
/// facts, and the part of its configuration they use once the start-up has handed it over.
/// Everything is a copy.
struct PackageFacts
{
    struct Configuration
    {
        std::uint32_t AppVer = 0;
        std::optional<std::string> GamePid;
        std::optional<std::string> ChanelName;
        std::int32_t ChanelGroupId = 0;
        std::optional<std::string> TenantId;
        std::optional<std::string> GMLogUrl;
        bool En_cr_yptRelease = true;

        [[nodiscard]] static Configuration Of(const Client::PackageInfo& info);
    };

    /// The package singleton is registered.
    bool Registered = false;
    std::optional<std::string> Device;
    std::optional<std::string> Oaid;
    std::optional<std::string> Plat;
    std::int32_t CodeVer = 0;
    /// Present when the package holds its configuration.
    std::optional<Configuration> Info;

    /// The facts as they are now; none while no package is registered. Main thread only.
    [[nodiscard]] static PackageFacts Current();
};

}  // namespace Vyr
