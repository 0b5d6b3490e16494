#include "loader/config/RemoteVersionInfo.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"

namespace Vyr::Client
{

ResetRemoteVersion::~ResetRemoteVersion() = default;

std::string ResetRemoteVersion::GetUrl(std::int32_t ver) const
{
    if (MinVer <= ver && ver <= MaxVer)
    {
        return Url.value_or(std::string());
    }
    return {};
}
PackagesTagInfo::~PackagesTagInfo() = default;
RemoteResInfo::~RemoteResInfo() = default;
RemoteVersionInfo::~RemoteVersionInfo() = default;

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::ResetRemoteVersion, "Vyr.Client.ResetRemoteVersion")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(MinVer, 1);
    VYR_FIELD(MaxVer, 2);
    VYR_FIELD(Url, 3);
}

VYR_REGISTER_TYPE(Vyr::Client::PackagesTagInfo, "Vyr.Client.PackagesTagInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Package, 1);
    VYR_FIELD(Tags, 2);
}

VYR_REGISTER_TYPE(Vyr::Client::RemoteResInfo, "Vyr.Client.RemoteResInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(ResVer, 1);
    VYR_FIELD(ZipResMinVer, 2);
    VYR_FIELD(ZipResMaxVer, 3);
}

VYR_REGISTER_TYPE(Vyr::Client::RemoteVersionInfo, "Vyr.Client.RemoteVersionInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(PackageUrl, 1);
    VYR_FIELD(ResetCDNUrls, 2);
    VYR_FIELD(ResCDNUrls, 3);
    VYR_FIELD(ResUrl, 4);
    VYR_FIELD(BuildinFilesResUrl, 5);
    VYR_FIELD(ZipResUrl, 6);
    VYR_FIELD(BulletinUrl, 7);
    VYR_FIELD(RouterUrl, 8);
    VYR_FIELD(RouterSheHeUrl, 9);
    VYR_FIELD(ServerListUrl, 10);
    VYR_FIELD(ServerListUrl2, 11);
    VYR_FIELD(LogoPrefix, 12);
    VYR_FIELD(LogoVerUrl, 13);
    VYR_FIELD(ActivityConfigCdnUrl, 14);
    VYR_FIELD(ResVerUrl, 15);
    VYR_FIELD(ResVer, 16);
    VYR_FIELD(ZipResMinVer, 17);
    VYR_FIELD(ZipResMaxVer, 18);
    VYR_FIELD(InitPackages, 19);
    VYR_FIELD(UpdatePackages, 20);
    VYR_FIELD(ConfigPackages, 21);
    VYR_FIELD(PackagesTagInfos, 22);
    VYR_FIELD(ResetRemoteVersions, 23);
    VYR_FIELD(MaxCodeIsTip, 24);
    VYR_FIELD(MaxCodeVersion, 25);
    VYR_FIELD(MaxCodeVersionMSG, 26);
    VYR_FIELD(MinCodeVersion, 27);
    VYR_FIELD(MinCodeVersionMSG, 28);
    VYR_FIELD(ForceCodeVersion, 29);
    VYR_FIELD(UserAgreementUrl, 30);
    VYR_FIELD(PrivacyAgreementUrl, 31);
    VYR_FIELD(IcpUrl, 32);
    VYR_FIELD(IcpDes1, 33);
    VYR_FIELD(IcpDes2, 34);
    VYR_FIELD(IcpDes3, 35);
    VYR_FIELD(IExpand1, 36);
    VYR_FIELD(IExpand2, 37);
    VYR_FIELD(IExpand3, 38);
    VYR_FIELD(Expand1, 39);
    VYR_FIELD(Expand2, 40);
    VYR_FIELD(Expand3, 41);
    VYR_FIELD(Expand4, 42);
    VYR_FIELD(Expand5, 43);
}
