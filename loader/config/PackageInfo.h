#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Object.h"

namespace Vyr::Client
{

/// The local package configuration, read from "PackageInfo.txt". Member names in the file are
/// the field names. Texts and lists the file may leave out or set to null are optional, so that
/// "absent" stays distinct from "empty". It is the trusted configuration that ships with the
/// application, and it is printed at start-up: nothing secret belongs in it.
class PackageInfo : public Object
{
public:
    PackageInfo() = default;
    PackageInfo(const PackageInfo&) = default;
    PackageInfo& operator=(const PackageInfo&) = default;
    PackageInfo(PackageInfo&&) = default;
    PackageInfo& operator=(PackageInfo&&) = default;
    /// Defined in the loader module: the key function that ties users of the record to the
    /// module holding its registration, so no linker drops that module.
    ~PackageInfo() override;

    /// The text form "AppVer:…,SDKType:…,…,GamePid:…,CDNUrls:,url1,url2", built at the first
    /// call and given again unchanged afterwards, even when fields changed meanwhile.
    [[nodiscard]] std::string ToString() const override;

    std::optional<std::string> Address;
    std::uint32_t Port = 0;
    std::optional<std::string> AssetBundleUrl;
    std::optional<std::string> AssetBundleUrlShenHe;
    std::optional<std::vector<std::string>> CDNUrls;
    std::optional<std::string> UrlRoot;
    std::optional<std::string> LogUrl;
    std::optional<std::string> GMLogUrl;
    std::optional<std::string> ZipSeed;
    std::int32_t ZipResVer = 0;
    std::int32_t ResVer = 0;
    std::uint32_t AppVer = 0;
    std::uint32_t SDKType = 0;
    std::optional<std::string> ChanelName = "velmor";
    std::optional<std::string> GamePid;
    std::int32_t ChanelGroupId = 0;
    std::optional<std::string> TenantId;
    std::optional<std::string> Lan;
    std::optional<std::vector<std::string>> LanSupport;
    std::int32_t LogLevel = 0;
    std::int32_t ShenHeType = 0;
    std::int64_t ShenHeTime = 0;
    std::optional<std::string> ShenHeCDNUrl;
    std::int32_t Area = 0;
    std::int32_t InstallClearMode = 3;
    std::optional<std::string> ActivityConfigCdnUrl;
    std::optional<std::string> FontUrl;
    std::int64_t LExpand0 = 0;
    std::int64_t LExpand1 = 0;
    std::int64_t LExpand2 = 0;
    std::optional<std::string> SExpand0;
    std::optional<std::string> SExpand1;
    std::optional<std::string> SExpand2;
    bool IsLogoWindowShow = false;
    bool IsLogoShow = true;
    bool IsUpdate = true;
    bool IsRelease = true;
    bool IsSDKLogin = true;
    bool DownLoadZip = true;
    bool En_cr_yptRelease = true;
    /// The public key that signs the digest list of the hot-update code: base64 of the 32 raw
    /// bytes of an Ed25519 key. Read like the other fields; no SDK answer replaces it.
    std::optional<std::string> CodeSignKey;
    /// Cache of the record's text form; never read from or written to the file.
    mutable std::string _tostring;
};

}  // namespace Vyr::Client
