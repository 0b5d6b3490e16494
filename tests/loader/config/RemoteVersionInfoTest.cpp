/*
 * Checks how the remote version description passes between JSON, its record type and Protocol
 * Buffers, and what each path keeps or loses. One sample text with nulls, empty lists, nested
 * records and large numbers feeds both round trips. The other tests cover missing fields, the
 * version bounds of a redirection, and the singleton through which the rest of the program reaches
 * the current description.
 */
#include <gtest/gtest.h>

#include "core/serialization/JsonHelper.h"
#include "core/serialization/SerializeHelper.h"
#include "loader/config/RemoteVersion.h"
#include "loader/config/RemoteVersionInfo.h"
#include "runtime/frame/Game.h"
#include "tests/support/GameReset.h"
#include "tests/support/JsonMeaning.h"

namespace Vyr::Client
{
namespace
{

// Holds a null, an empty string and an empty list side by side (RouterSheHeUrl,
// ActivityConfigCdnUrl, ResCDNUrls), because the record tells them apart. IExpand2 needs more than
// 32 bits, and two of the IcpDes texts are not ASCII.
constexpr std::string_view FullText = R"({
  "PackageUrl": "https://store.example/app", "ResetCDNUrls": ["https://n1.example/"], "ResCDNUrls": [],
  "ResUrl": "https://res.example/", "BuildinFilesResUrl": "https://bf.example/", "ZipResUrl": "https://zip.example/",
  "BulletinUrl": "b", "RouterUrl": "r", "RouterSheHeUrl": null, "ServerListUrl": "s1", "ServerListUrl2": "s2",
  "LogoPrefix": "https://logo.example/", "LogoVerUrl": "https://logo.example/v", "ActivityConfigCdnUrl": "",
  "ResVerUrl": "https://res.example/ver", "ResVer": 15, "ZipResMinVer": 10, "ZipResMaxVer": 15,
  "InitPackages": ["BasePackage", "Extra"], "UpdatePackages": ["BasePackage"], "ConfigPackages": "Config",
  "PackagesTagInfos": [{"Package": "BasePackage", "Tags": ["ui", "audio"]}, {"Package": "Extra", "Tags": null}],
  "ResetRemoteVersions": [{"MinVer": 100, "MaxVer": 110, "Url": "https://old.example/ver.json"}],
  "MaxCodeIsTip": true, "MaxCodeVersion": 250, "MaxCodeVersionMSG": "{0} -> {1}", "MinCodeVersion": 200,
  "MinCodeVersionMSG": "update {0} to {1}", "ForceCodeVersion": [201, 202], "UserAgreementUrl": "u",
  "PrivacyAgreementUrl": "p", "IcpUrl": "i", "IcpDes1": "备案一", "IcpDes2": "二", "IcpDes3": "",
  "IExpand1": 1, "IExpand2": 4102444800000, "IExpand3": -1, "Expand1": "e1", "Expand2": null, "Expand3": "",
  "Expand4": "e4", "Expand5": "e5"
})";

TEST(RemoteVersionInfoTest, AFullDescriptionReadsAndWritesBackUnchangedInMeaning)
{
    const auto info = JsonHelper::FromJson<RemoteVersionInfo>(FullText);
    ASSERT_TRUE(info.PackagesTagInfos.has_value());
    ASSERT_EQ(info.PackagesTagInfos->size(), 2U);
    EXPECT_EQ((*info.PackagesTagInfos)[0].Tags, (std::vector<std::string>{"ui", "audio"}));
    EXPECT_FALSE((*info.PackagesTagInfos)[1].Tags.has_value());
    ASSERT_EQ(info.ResetRemoteVersions->size(), 1U);
    EXPECT_EQ((*info.ResetRemoteVersions)[0].MaxVer, 110);
    // An empty list in the text becomes a present, empty list, unlike the null Tags above.
    EXPECT_EQ(info.ResCDNUrls, std::vector<std::string>{});
    EXPECT_FALSE(info.RouterSheHeUrl.has_value());
    EXPECT_EQ(info.ForceCodeVersion, (std::vector<std::int32_t>{201, 202}));
    EXPECT_EQ(info.IExpand2, 4102444800000);
    EXPECT_EQ(info.IcpDes1, "备案一");

    const auto json = JsonHelper::ToJson(info);
    // Compared by meaning, since the writer does not have to keep the sample's line breaks and
    // spacing.
    EXPECT_EQ(Testing::JsonMeaning(json), Testing::JsonMeaning(FullText));
    // Nested records are written as what they are declared to be: no "_t" inside.
    EXPECT_EQ(json.find(R"("_t")", 10), std::string::npos) << json;
}

TEST(RemoteVersionInfoTest, MissingListsStayNull)
{
    const auto info = JsonHelper::FromJson<RemoteVersionInfo>(R"({"ResVer": 3})");
    EXPECT_EQ(info.ResVer, 3);
    EXPECT_FALSE(info.ResetRemoteVersions.has_value());
    EXPECT_FALSE(info.PackagesTagInfos.has_value());
    EXPECT_FALSE(info.ForceCodeVersion.has_value());
    EXPECT_FALSE(info.UpdatePackages.has_value());
    // A missing flag reads as false, while the missing lists above stay null.
    EXPECT_FALSE(info.MaxCodeIsTip);
}

TEST(RemoteVersionInfoTest, AResourceAnswerWithOnlyResVerLeavesTheOthersAtZero)
{
    // The plain numbers have no null state, so a field left out cannot be told from a zero. The
    // version check depends on this when such an answer replaces the archive range.
    const auto info = JsonHelper::FromJson<RemoteResInfo>(R"({"ResVer": 9})");
    EXPECT_EQ(info.ResVer, 9);
    EXPECT_EQ(info.ZipResMinVer, 0);
    EXPECT_EQ(info.ZipResMaxVer, 0);
}

TEST(RemoteVersionInfoTest, TheDescriptionSurvivesProtocolBuffers)
{
    const auto info = JsonHelper::FromJson<RemoteVersionInfo>(FullText);
    const auto bytes = SerializeHelper::Serialize(info);
    // The type is given at run time and the result is a base pointer, hence the cast below; 0 and
    // the size cover the whole buffer.
    const auto back =
        SerializeHelper::Deserialize(TypeOf<RemoteVersionInfo>(), bytes, 0, static_cast<int>(bytes.size()));
    // Protocol Buffers cannot tell an empty list from none.
    const auto* copy = dynamic_cast<const RemoteVersionInfo*>(back.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ResCDNUrls.has_value());
    EXPECT_EQ(copy->ForceCodeVersion, info.ForceCodeVersion);
    EXPECT_EQ((*copy->PackagesTagInfos)[0].Tags, (*info.PackagesTagInfos)[0].Tags);
    EXPECT_EQ(copy->IcpDes1, info.IcpDes1);
    EXPECT_EQ(copy->IExpand3, -1);
}

TEST(RemoteVersionInfoTest, ARedirectionHoldsForVersionsWithinBothBounds)
{
    ResetRemoteVersion reset;
    reset.MinVer = 100;
    reset.MaxVer = 110;
    reset.Url = "https://old.example/ver.json";
    // Both bounds are inclusive: 100 and 110 match, 99 and 111 do not. The last row is the
    // smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
    for (const auto& [ver, url] :
         {std::pair{99, ""}, std::pair{100, "https://old.example/ver.json"},
          std::pair{105, "https://old.example/ver.json"}, std::pair{110, "https://old.example/ver.json"},
          std::pair{111, ""}, std::pair{-2147483647 - 1, ""}})
    {
        EXPECT_EQ(reset.GetUrl(ver), url) << ver;
    }
    // A match without an address gives the same empty string as no match, so a caller cannot tell
    // the two apart.
    reset.Url.reset();
    EXPECT_EQ(reset.GetUrl(105), "");
    reset.MinVer = 120;  // an empty range holds nothing
    reset.Url = "https://x.example/";
    // 115 lies between the two numbers yet meets neither bound, being below 120 and above 110.
    EXPECT_EQ(reset.GetUrl(115), "");
}

TEST(RemoteVersionInfoTest, TheSingletonHoldsNothingUntilTheVersionCheckFillsIt)
{
    const Testing::GameReset reset;
    auto& remote = Game::AddSingleton<RemoteVersion>();
    // Instance returns the very object that AddSingleton returned, so what is set through one is
    // seen through the other.
    EXPECT_EQ(RemoteVersion::Instance(), &remote);
    EXPECT_EQ(remote.Data, "");
    EXPECT_EQ(remote.Info, nullptr);
    // The text and the parsed record are separate members, filled one after the other by the
    // caller.
    remote.Data = R"({"ResVer": 3})";
    remote.Info = std::make_shared<RemoteVersionInfo>(JsonHelper::FromJson<RemoteVersionInfo>(remote.Data));
    EXPECT_EQ(RemoteVersion::Instance()->Info->ResVer, 3);
}

}  // namespace
}  // namespace Vyr::Client
