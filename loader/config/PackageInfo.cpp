/*
 * Gives the configuration record its printable text and registers its fields by name and number.
 * ToString keeps its result in _tostring, which the registration leaves out.
 */
#include "loader/config/PackageInfo.h"

#include "core/reflection/TypeRegistration.h"
#include "core/serialization/ValueCodec.h"
#include "core/text/Format.h"

namespace Vyr::Client
{

PackageInfo::~PackageInfo() = default;

std::string PackageInfo::ToString() const
{
    // Empty means not built yet, because a built text holds at least its labels. Copying a record
    // copies this cache too, so a copy taken after the first call and then changed still prints
    // the old values.
    if (!_tostring.empty())
    {
        return _tostring;
    }
    // Absent and empty texts look the same in the output.
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(std::string()); };
    std::string built = Format(
        "AppVer:{0},SDKType:{1},Lan:{2},ResVer:{3},AssetBundleUrl:{4},AssetBundleUrlShenHe:{5},ChanelName:{6}"
        ","
        "LogLevel:{7},GamePid:{8}",
        AppVer, SDKType, text(Lan), ResVer, text(AssetBundleUrl), text(AssetBundleUrlShenHe),
        text(ChanelName), LogLevel, text(GamePid));
    built += ",CDNUrls:";
    // The comma goes before each address, so "a" and "b" give "CDNUrls:,a,b" and an absent list
    // ends the text at "CDNUrls:". The temporary list from value_or lives until the loop ends.
    for (const std::string& url : CDNUrls.value_or(std::vector<std::string>{}))
    {
        built += ',';
        built += url;
    }
    _tostring = std::move(built);
    return _tostring;
}

}  // namespace Vyr::Client

// The numbers run from 1 to 41 without a gap, in the order the header declares the fields. A field
// added to the class stays unregistered until it gets a line and an unused number here.
VYR_REGISTER_TYPE(Vyr::Client::PackageInfo, "Vyr.Client.PackageInfo")
{
    type.Base<Vyr::Object>();
    VYR_FIELD(Address, 1);
    VYR_FIELD(Port, 2);
    VYR_FIELD(AssetBundleUrl, 3);
    VYR_FIELD(AssetBundleUrlShenHe, 4);
    VYR_FIELD(CDNUrls, 5);
    VYR_FIELD(UrlRoot, 6);
    VYR_FIELD(LogUrl, 7);
    VYR_FIELD(GMLogUrl, 8);
    VYR_FIELD(ZipSeed, 9);
    VYR_FIELD(ZipResVer, 10);
    VYR_FIELD(ResVer, 11);
    VYR_FIELD(AppVer, 12);
    VYR_FIELD(SDKType, 13);
    VYR_FIELD(ChanelName, 14);
    VYR_FIELD(GamePid, 15);
    VYR_FIELD(ChanelGroupId, 16);
    VYR_FIELD(TenantId, 17);
    VYR_FIELD(Lan, 18);
    VYR_FIELD(LanSupport, 19);
    VYR_FIELD(LogLevel, 20);
    VYR_FIELD(ShenHeType, 21);
    VYR_FIELD(ShenHeTime, 22);
    VYR_FIELD(ShenHeCDNUrl, 23);
    VYR_FIELD(Area, 24);
    VYR_FIELD(InstallClearMode, 25);
    VYR_FIELD(ActivityConfigCdnUrl, 26);
    VYR_FIELD(FontUrl, 27);
    VYR_FIELD(LExpand0, 28);
    VYR_FIELD(LExpand1, 29);
    VYR_FIELD(LExpand2, 30);
    VYR_FIELD(SExpand0, 31);
    VYR_FIELD(SExpand1, 32);
    VYR_FIELD(SExpand2, 33);
    VYR_FIELD(IsLogoWindowShow, 34);
    VYR_FIELD(IsLogoShow, 35);
    VYR_FIELD(IsUpdate, 36);
    VYR_FIELD(IsRelease, 37);
    VYR_FIELD(IsSDKLogin, 38);
    VYR_FIELD(DownLoadZip, 39);
    VYR_FIELD(En_cr_yptRelease, 40);
    VYR_FIELD(CodeSignKey, 41);
}
