#include <gtest/gtest.h>

#include "core/reflection/TypeRegistry.h"
#include "core/serialization/JsonHelper.h"
#include "core/text/Format.h"
#include "loader/LoaderAssembly.h"
#include "loader/config/PackageInfo.h"
#include "tests/support/JsonMeaning.h"

namespace Vyr::Client
{
namespace
{

constexpr std::string_view FullText = R"({
  "Address": "10.0.0.1", "Port": 4294967295, "AssetBundleUrl": "https://cdn.example/ver.json",
  "AssetBundleUrlShenHe": "", "CDNUrls": ["https://a.example/", "https://b.example/"], "UrlRoot": null,
  "LogUrl": "https://log.example/up", "GMLogUrl": "https://gm.example/", "ZipSeed": "seed",
  "ZipResVer": 3, "ResVer": -4, "AppVer": 120, "SDKType": 2, "ChanelName": "store", "GamePid": "pid",
  "ChanelGroupId": 7, "TenantId": "t", "Lan": "en", "LanSupport": ["en", "zh"], "LogLevel": 2,
  "ShenHeType": 3, "ShenHeTime": 1767225600000, "ShenHeCDNUrl": "https://review.example/n",
  "Area": 1, "InstallClearMode": 0, "ActivityConfigCdnUrl": "https://act.example/",
  "FontUrl": "font.ttf", "LExpand0": -9007199254740993, "LExpand1": 0, "LExpand2": 9223372036854775807,
  "SExpand0": "x", "SExpand1": "", "SExpand2": null, "IsLogoWindowShow": true, "IsLogoShow": false,
  "IsUpdate": false, "IsRelease": false, "IsSDKLogin": false, "DownLoadZip": false, "En_cr_yptRelease": false,
  "CodeSignKey": "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo="
})";

TEST(PackageInfoTest, AFullFileReadsAndWritesBackUnchangedInMeaning)
{
    const auto info = JsonHelper::FromJson<PackageInfo>(FullText);
    EXPECT_EQ(info.Port, 4294967295U);
    EXPECT_EQ(info.AssetBundleUrlShenHe, std::optional<std::string>(""));
    EXPECT_FALSE(info.UrlRoot.has_value());
    EXPECT_EQ(info.CDNUrls, (std::vector<std::string>{"https://a.example/", "https://b.example/"}));
    EXPECT_EQ(info.ResVer, -4);
    EXPECT_EQ(info.ShenHeTime, 1767225600000);
    EXPECT_EQ(info.LExpand0, -9007199254740993);
    EXPECT_EQ(info.InstallClearMode, 0);
    EXPECT_TRUE(info.IsLogoWindowShow);
    EXPECT_FALSE(info.En_cr_yptRelease);
    EXPECT_EQ(info.CodeSignKey, "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");

    const auto json = JsonHelper::ToJson(info);
    EXPECT_EQ(json.rfind(R"({ "_t" : "PackageInfo", "Address" : "10.0.0.1", )", 0), 0U) << json;
    EXPECT_EQ(Testing::JsonMeaning(json), Testing::JsonMeaning(FullText));
    EXPECT_EQ(json.find("_tostring"), std::string::npos);
}

TEST(PackageInfoTest, AnEmptyObjectGivesTheConstructorDefaults)
{
    const auto info = JsonHelper::FromJson<PackageInfo>("{}");
    EXPECT_EQ(info.ChanelName, "velmor");
    EXPECT_EQ(info.InstallClearMode, 3);
    EXPECT_FALSE(info.IsLogoWindowShow);
    for (const bool flag : {info.IsLogoShow, info.IsUpdate, info.IsRelease, info.IsSDKLogin, info.DownLoadZip,
                            info.En_cr_yptRelease})
    {
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(info.CDNUrls.has_value());
    EXPECT_FALSE(info.AssetBundleUrl.has_value());
    EXPECT_EQ(info.AppVer, 0U);
    EXPECT_EQ(info._tostring, "");
}

TEST(PackageInfoTest, UnknownMembersAreIgnoredAndAbsentOnesKeepDefaults)
{
    const auto info =
        JsonHelper::FromJson<PackageInfo>(R"({"NewServerField":{"a":[1]},"IsUpdate":false,"AppVer":7})");
    EXPECT_FALSE(info.IsUpdate);
    EXPECT_TRUE(info.IsLogoShow);
    EXPECT_EQ(info.AppVer, 7U);
    EXPECT_EQ(info.ChanelName, "velmor");
}

TEST(PackageInfoTest, AMemberOfTheWrongKindFails)
{
    EXPECT_THROW((void)JsonHelper::FromJson<PackageInfo>(R"({"AppVer":"1"})"), Exception);
    EXPECT_THROW((void)JsonHelper::FromJson<PackageInfo>(R"({"CDNUrls":"a"})"), Exception);
    EXPECT_THROW((void)JsonHelper::FromJson<PackageInfo>(R"({"Port":-1})"), Exception);
    EXPECT_THROW((void)JsonHelper::FromJson<PackageInfo>("not json"), Exception);
}

TEST(PackageInfoTest, TheTextFormListsTheMainFieldsAndEveryAddressAfterACommaOnce)
{
    const auto empty = JsonHelper::FromJson<PackageInfo>("{}");
    EXPECT_EQ(
        empty.ToString(),
        "AppVer:0,SDKType:0,Lan:,ResVer:0,AssetBundleUrl:,AssetBundleUrlShenHe:,ChanelName:velmor,LogLevel:0,"
        "GamePid:,CDNUrls:");

    auto full = JsonHelper::FromJson<PackageInfo>(FullText);
    const std::string expected =
        "AppVer:120,SDKType:2,Lan:en,ResVer:-4,AssetBundleUrl:https://cdn.example/"
        "ver.json,AssetBundleUrlShenHe:,"
        "ChanelName:store,LogLevel:2,GamePid:pid,CDNUrls:,https://a.example/,https://b.example/";
    EXPECT_EQ(full.ToString(), expected);
    // Built once: later changes do not show.
    full.AppVer = 999;
    full.CDNUrls->push_back("https://c.example/");
    EXPECT_EQ(full.ToString(), expected);
    EXPECT_EQ(Format("{0}", full), expected);
}

TEST(PackageInfoTest, TheRecordBelongsToTheLoaderAssembly)
{
    const auto& type = TypeOf<PackageInfo>();
    EXPECT_EQ(type.FullName(), "Vyr.Client.PackageInfo");
    EXPECT_EQ(type.GetAssembly(), &LoaderAssembly());
    EXPECT_EQ(type.Fields().size(), 41U);
    EXPECT_EQ(type.FindFieldByNumber(40)->field->Name(), "En_cr_yptRelease");
    EXPECT_EQ(type.FindFieldByNumber(41)->field->Name(), "CodeSignKey");
}

}  // namespace
}  // namespace Vyr::Client
