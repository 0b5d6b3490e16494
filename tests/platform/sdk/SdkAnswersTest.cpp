#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/java/JavaMessages.h"
#include "loader/config/Package.h"
#include "platform/sdk/ResponceMessage.h"
#include "platform/sdk/SdkManager.h"
#include "platform/sdk/SdkManagerMono.h"
#include "tests/platform/sdk/SdkWorld.h"

namespace Vyr::Client
{
namespace
{

class SdkAnswersTest : public testing::Test
{
protected:
    void Answer(const std::string& json)
    {
        Java::JavaMessages::Deliver(SdkManager::ObjectName, SdkManager::ResponceMethod, json);
    }

    Testing::SdkWorld world{false};
    SdkManager& sdk = world.Sdk();
};

TEST_F(SdkAnswersTest, AnAnswerIsLoggedWithoutItsTextAndReachesEverySubscriberInOrder)
{
    std::vector<std::string> seen;
    sdk.OnGetSDKResponce.Add([&](const ResponceMessage& m)
                             { seen.push_back("a:" + m.requestId + ":" + m.msg); });
    sdk.OnGetSDKResponce.Add([&](const ResponceMessage& m) { seen.push_back("b:" + m.requestId); });
    Answer(R"({"requestId":"Login","msg":"{\"token\":\"secret\"}"})");
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Login:{\"token\":\"secret\"}", "b:Login"}));
    EXPECT_EQ(world.Lines("Debug").back(), "得到Sdk端的响应:Login msg:18 characters");
    for (const auto& line : world.Lines("Debug"))
    {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
}

TEST_F(SdkAnswersTest, AnAnswerThatDoesNotParseIsLoggedAndDropped)
{
    int seen = 0;
    sdk.OnGetSDKResponce.Add([&](const ResponceMessage& /*m*/) { ++seen; });
    for (const char* broken : {"not json", R"({"requestId":5})", "", R"({"requestId":"x","msg":{}})"})
    {
        SCOPED_TRACE(broken);
        Answer(broken);
    }
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(world.Lines("Warning").size(), 4U);
    EXPECT_TRUE(world.console.Entries().empty()) << "nothing escaped into the delivery";
}

TEST_F(SdkAnswersTest, TheNotchAnswerIsDividedByItsScaleOnce)
{
    sdk.GetNotchSize(2);
    Answer(
        R"({"requestId":"getNotchSize","msg":"{\"notchSizeScale\":2,\"_Top\":80,\"_Bottom\":20,\"_Left\":8,\"_Right\":4}"})");
    EXPECT_EQ(sdk.Notch().StoredTop, 40.0F);
    EXPECT_EQ(sdk.Notch().Top(), 40.0F);
    EXPECT_EQ(sdk.Notch().Bottom(), 10.0F);
    EXPECT_EQ(sdk.Notch().Left(), 4.0F);
    EXPECT_EQ(sdk.Notch().Right(), 2.0F);
}

TEST_F(SdkAnswersTest, ANotchAnswerWithoutAScaleIsDividedByTheAskedOne)
{
    sdk.GetNotchSize(2);
    Answer(R"({"requestId":"getNotchSize","msg":"{\"_Top\":80}"})");
    EXPECT_EQ(sdk.Notch().StoredTop, 80.0F);
    EXPECT_EQ(sdk.Notch().Top(), 40.0F);
}

TEST_F(SdkAnswersTest, ANotchAnswerWithAScaleOfZeroOrABrokenMsgChangesNothing)
{
    sdk.OnGetNotchSize(10, 10, 10, 10);
    Answer(R"({"requestId":"getNotchSize","msg":"{\"notchSizeScale\":0,\"_Top\":80}"})");
    Answer(R"({"requestId":"getNotchSize","msg":"{\"_Top\":"})");
    Answer(R"({"requestId":"getNotchSize","msg":""})");
    EXPECT_EQ(sdk.Notch().Top(), 10.0F);
    EXPECT_EQ(world.Lines("Warning").size(), 3U);
    EXPECT_TRUE(world.console.Entries().empty());
}

TEST_F(SdkAnswersTest, MenuButtonSizesAreStoredInTheirOrder)
{
    sdk.GetNotchSize(2);
    sdk.OnGetMenuButtonSize(1, 2, 3, 4, 5, 6);
    const NotchSize& notch = sdk.Notch();
    EXPECT_EQ(notch.StoredButtonTop, 1.0F);
    EXPECT_EQ(notch.StoredButtonBottom, 2.0F);
    EXPECT_EQ(notch.StoredButtonLeft, 3.0F);
    EXPECT_EQ(notch.StoredButtonRight, 4.0F);
    EXPECT_EQ(notch.StoredButtonHeight, 5.0F);
    EXPECT_EQ(notch.StoredButtonWidth, 6.0F);
    EXPECT_EQ(notch.ButtonWidth(), 3.0F);
}

TEST_F(SdkAnswersTest, TheChannelCodeAnswerSetsThePackagesCode)
{
    auto& package = Game::AddSingleton<Package>();
    Answer(R"({"requestId":"SetPlatChannelCode","msg":"{\"PlatChannelCode\":7}"})");
    EXPECT_EQ(package.PlatChannelCode, 7);
}

TEST_F(SdkAnswersTest, ThePackageAnswerOverwritesOnlyTheFactsItGives)
{
    auto& package = Game::AddSingleton<Package>();
    package.Info = std::make_shared<PackageInfo>();
    package.Info->GamePid = "pid-file";
    package.Info->AssetBundleUrl = "https://versions/";
    package.Info->ShenHeCDNUrl = "https://review/";
    Answer(R"({"requestId":"ReceivePackageInfo","msg":"{\"gamePid2\":\"pid-sdk\",\"versionInfo\":\"\"}"})");
    EXPECT_EQ(package.Info->GamePid, "pid-sdk");
    EXPECT_EQ(package.Info->AssetBundleUrl, "https://versions/");
    EXPECT_EQ(package.Info->ShenHeCDNUrl, "https://review/");
    // An empty msg changes nothing and is no failure.
    Answer(R"({"requestId":"ReceivePackageInfo","msg":""})");
    EXPECT_EQ(package.Info->GamePid, "pid-sdk");
    EXPECT_TRUE(world.Lines("Warning").empty());
}

TEST_F(SdkAnswersTest, PackageAnswersBeforeThePackageIsReadyAreDropped)
{
    Answer(R"({"requestId":"SetPlatChannelCode","msg":"{\"PlatChannelCode\":7}"})");
    auto& package = Game::AddSingleton<Package>();
    Answer(R"({"requestId":"ReceivePackageInfo","msg":"{\"gamePid2\":\"pid-sdk\"}"})");
    EXPECT_EQ(package.PlatChannelCode, 0);
    EXPECT_EQ(world.Lines("Warning").size(), 2U);
    EXPECT_TRUE(world.console.Entries().empty());
}

TEST_F(SdkAnswersTest, AnswersKeepArrivingAtTheFirstComponentAfterALaterOneIsPlaced)
{
    int seen = 0;
    sdk.OnGetSDKResponce.Add([&](const ResponceMessage& /*m*/) { ++seen; });
    world.driver.Engine().UnloadScene();
    world.driver.Engine().CreateGameObject("SdkManager").AddComponent<SdkManagerMono>();
    world.driver.StepFrame();
    Answer(R"({"requestId":"x","msg":""})");
    EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace Vyr::Client
