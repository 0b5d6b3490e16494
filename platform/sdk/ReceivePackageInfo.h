#pragma once

#include <string>

#include "core/Object.h"

namespace Vyr::Client
{

class PackageInfo;

/// The package facts the SDK gives: the answer "ReceivePackageInfo" and the result of
/// "RequestPackageInfo". Only `gamePid2`, `versionInfo` and `ShenHeCDNUrl` are used.
class ReceivePackageInfo : public Object
{
public:
    ReceivePackageInfo() = default;
    ReceivePackageInfo(const ReceivePackageInfo&) = default;
    ReceivePackageInfo& operator=(const ReceivePackageInfo&) = default;
    ReceivePackageInfo(ReceivePackageInfo&&) = default;
    ReceivePackageInfo& operator=(ReceivePackageInfo&&) = default;
    ~ReceivePackageInfo() override;

    std::string gamePid2;
    std::string versionInfo;
    std::string VersionInfoUrl2;
    std::string ShenHeCDNUrl;
    std::string ShenHeCDNUrl2;
    std::string UserAgreementUrl;
    std::string PrivacyAgreementUrl;
    std::string IcpUrl;

    /// Copies each used fact that is not empty into `packageInfo`: `gamePid2` into `GamePid`,
    /// `versionInfo` into `AssetBundleUrl`, `ShenHeCDNUrl` into `ShenHeCDNUrl`.
    void ApplyTo(PackageInfo& packageInfo) const;
};

}  // namespace Vyr::Client
