#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"
#include "loader/config/PackageInfo.h"
#include "platform/sdk/NotchSize.h"
#include "platform/sdk/PlatChannelInfo.h"
#include "platform/sdk/ReceivePackageInfo.h"
#include "platform/sdk/ResponceMessage.h"

namespace Vyr::Client
{

ResponceMessage::~ResponceMessage() = default;
PlatChannelInfo::~PlatChannelInfo() = default;
ReceivePackageInfo::~ReceivePackageInfo() = default;

void ReceivePackageInfo::ApplyTo(PackageInfo& packageInfo) const
{
    if (!gamePid2.empty())
    {
        packageInfo.GamePid = gamePid2;
    }
    if (!versionInfo.empty())
    {
        packageInfo.AssetBundleUrl = versionInfo;
    }
    if (!ShenHeCDNUrl.empty())
    {
        packageInfo.ShenHeCDNUrl = ShenHeCDNUrl;
    }
}
NotchSize::~NotchSize() = default;

}  // namespace Vyr::Client

VYR_REGISTER_TYPE(Vyr::Client::ResponceMessage, "Vyr.Client.ResponceMessage")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(requestId, 1);
    VYR_FIELD(msg, 2);
}

VYR_REGISTER_TYPE(Vyr::Client::PlatChannelInfo, "Vyr.Client.PlatChannelInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(PlatChannelCode, 1);
}

VYR_REGISTER_TYPE(Vyr::Client::ReceivePackageInfo, "Vyr.Client.ReceivePackageInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(gamePid2, 1);
    VYR_FIELD(versionInfo, 2);
    VYR_FIELD(VersionInfoUrl2, 3);
    VYR_FIELD(ShenHeCDNUrl, 4);
    VYR_FIELD(ShenHeCDNUrl2, 5);
    VYR_FIELD(UserAgreementUrl, 6);
    VYR_FIELD(PrivacyAgreementUrl, 7);
    VYR_FIELD(IcpUrl, 8);
}

VYR_REGISTER_TYPE(Vyr::Client::NotchSize, "Vyr.Client.NotchSize")
{
    using Vyr::Client::NotchSize;
    type.Base<Vyr::Object>();
    VYR_FIELD(notchSizeScale, 1);
    type.Field<&NotchSize::StoredTop>("_Top", 2);
    type.Field<&NotchSize::StoredBottom>("_Bottom", 3);
    type.Field<&NotchSize::StoredRight>("_Right", 4);
    type.Field<&NotchSize::StoredLeft>("_Left", 5);
    type.Field<&NotchSize::StoredButtonTop>("_ButtonTop", 6);
    type.Field<&NotchSize::StoredButtonBottom>("_ButtonBottom", 7);
    type.Field<&NotchSize::StoredButtonLeft>("_ButtonLeft", 8);
    type.Field<&NotchSize::StoredButtonRight>("_ButtonRight", 9);
    type.Field<&NotchSize::StoredButtonHeight>("_ButtonHeight", 10);
    type.Field<&NotchSize::StoredButtonWidth>("_ButtonWidth", 11);
}
