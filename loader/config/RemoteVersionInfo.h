#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Object.h"

namespace Vyr::Client
{

/// A redirection to another version description for a range of application versions.
class ResetRemoteVersion : public Object
{
public:
    ResetRemoteVersion() = default;
    ResetRemoteVersion(const ResetRemoteVersion&) = default;
    ResetRemoteVersion& operator=(const ResetRemoteVersion&) = default;
    ResetRemoteVersion(ResetRemoteVersion&&) = default;
    ResetRemoteVersion& operator=(ResetRemoteVersion&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~ResetRemoteVersion() override;

    /// `Url` when `MinVer` <= ver <= `MaxVer`, else "" (also for a redirection without address).
    [[nodiscard]] std::string GetUrl(std::int32_t ver) const;

    std::int32_t MinVer = 0;
    std::int32_t MaxVer = 0;
    std::optional<std::string> Url;
};

/// The download tags of one asset package.
class PackagesTagInfo : public Object
{
public:
    PackagesTagInfo() = default;
    PackagesTagInfo(const PackagesTagInfo&) = default;
    PackagesTagInfo& operator=(const PackagesTagInfo&) = default;
    PackagesTagInfo(PackagesTagInfo&&) = default;
    PackagesTagInfo& operator=(PackagesTagInfo&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~PackagesTagInfo() override;

    std::optional<std::string> Package;
    std::optional<std::vector<std::string>> Tags;
};

/// The separate resource-version answer at RemoteVersionInfo::ResVerUrl.
class RemoteResInfo : public Object
{
public:
    RemoteResInfo() = default;
    RemoteResInfo(const RemoteResInfo&) = default;
    RemoteResInfo& operator=(const RemoteResInfo&) = default;
    RemoteResInfo(RemoteResInfo&&) = default;
    RemoteResInfo& operator=(RemoteResInfo&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~RemoteResInfo() override;

    std::int32_t ResVer = 0;
    std::int32_t ZipResMinVer = 0;
    std::int32_t ZipResMaxVer = 0;
};

/// The remote version description. Every field defaults to null, 0 or false; lists and texts
/// that a description leaves out stay null (std::nullopt), which readers treat like empty.
class RemoteVersionInfo : public Object
{
public:
    RemoteVersionInfo() = default;
    RemoteVersionInfo(const RemoteVersionInfo&) = default;
    RemoteVersionInfo& operator=(const RemoteVersionInfo&) = default;
    RemoteVersionInfo(RemoteVersionInfo&&) = default;
    RemoteVersionInfo& operator=(RemoteVersionInfo&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~RemoteVersionInfo() override;

    std::optional<std::string> PackageUrl;
    std::optional<std::vector<std::string>> ResetCDNUrls;
    std::optional<std::vector<std::string>> ResCDNUrls;
    std::optional<std::string> ResUrl;
    std::optional<std::string> BuildinFilesResUrl;
    std::optional<std::string> ZipResUrl;
    std::optional<std::string> BulletinUrl;
    std::optional<std::string> RouterUrl;
    std::optional<std::string> RouterSheHeUrl;
    std::optional<std::string> ServerListUrl;
    std::optional<std::string> ServerListUrl2;
    std::optional<std::string> LogoPrefix;
    std::optional<std::string> LogoVerUrl;
    std::optional<std::string> ActivityConfigCdnUrl;
    std::optional<std::string> ResVerUrl;
    std::int32_t ResVer = 0;
    std::int32_t ZipResMinVer = 0;
    std::int32_t ZipResMaxVer = 0;
    std::optional<std::vector<std::string>> InitPackages;
    std::optional<std::vector<std::string>> UpdatePackages;
    std::optional<std::string> ConfigPackages;
    std::optional<std::vector<PackagesTagInfo>> PackagesTagInfos;
    std::optional<std::vector<ResetRemoteVersion>> ResetRemoteVersions;
    bool MaxCodeIsTip = false;
    std::int32_t MaxCodeVersion = 0;
    std::optional<std::string> MaxCodeVersionMSG;
    std::int32_t MinCodeVersion = 0;
    std::optional<std::string> MinCodeVersionMSG;
    std::optional<std::vector<std::int32_t>> ForceCodeVersion;
    std::optional<std::string> UserAgreementUrl;
    std::optional<std::string> PrivacyAgreementUrl;
    std::optional<std::string> IcpUrl;
    std::optional<std::string> IcpDes1;
    std::optional<std::string> IcpDes2;
    std::optional<std::string> IcpDes3;
    std::int64_t IExpand1 = 0;
    std::int64_t IExpand2 = 0;
    std::int64_t IExpand3 = 0;
    std::optional<std::string> Expand1;
    std::optional<std::string> Expand2;
    std::optional<std::string> Expand3;
    std::optional<std::string> Expand4;
    std::optional<std::string> Expand5;
};

}  // namespace Vyr::Client
