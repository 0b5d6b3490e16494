#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/Base64.h"
#include "platform/records/HttpGmHelper.h"
#include "tests/platform/logs/FileLogWorld.h"
#include "tests/support/AesEcb.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/RsaKeyPair.h"
#include "tests/support/TestApplication.h"

namespace Vyr
{
namespace
{

using Testing::AwaitWeb;
using Testing::ContentServer;

constexpr std::string_view DevToken = "T123456_0123456789abcdef0123456789abcdef";
constexpr std::string_view ReleaseToken = "R654321_fedcba9876543210fedcba9876543210";
constexpr std::string_view Body = R"({"stepId":52,"stepDescription":"secret body"})";

class HttpGmHelperThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HttpGmHelper::SetSettings(
            GmLogSettings(keys.PublicKey(), std::string(DevToken), std::string(ReleaseToken), "042"));
    }
    void TearDown() override { HttpGmHelper::SetSettings(std::nullopt); }

    [[nodiscard]] std::vector<std::string> Warnings() const
    {
        std::vector<std::string> warnings;
        for (const auto& entry : world.console.Entries())
        {
            if (entry.Kind == Engine::ConsoleEntryKind::Warning)
            {
                warnings.push_back(entry.Text);
            }
        }
        return warnings;
    }

    const Testing::RsaKeyPair keys{1024};
    ContentServer server;
    Testing::FileLogWorld world;
};

TEST_F(HttpGmHelperThreadTest, TheServiceRecoversTheKeyAndTheTokenFromTheHeaders)
{
    server.Serve("/gm", {.Body = R"({"code":0})"});
    EXPECT_FALSE(AwaitWeb(HttpGmHelper::SubmitLog(server.Url("gm"), std::string(Body))).Fault);
    const auto sent = server.RequestsFor("/gm");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].Body, Body);
    EXPECT_EQ(sent[0].Header("Content-Type"), "application/json");

    // The key travels RSA-encrypted in its Base64 form, as the service reads it.
    const std::vector<std::uint8_t> key = Base64::Decode(keys.Decrypt(sent[0].Header("encrypt-feign")));
    EXPECT_EQ(std::string(key.begin(), key.end()), std::to_string(Testing::StartMs).substr(0, 13) + "042");
    EXPECT_EQ(Testing::AesEcbDecrypt(sent[0].Header("token-feign"), key), ReleaseToken)
        << "no package: the release token";
    EXPECT_EQ(HttpGmHelper::Heads().size(), 2U);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HttpGmHelperThreadTest, AFailedPostIsTriedThreeTimesWithTheSameBodyAndHeaders)
{
    server.Serve("/gm", {.Body = "{}", .FailuresBeforeSuccess = 2});
    EXPECT_FALSE(AwaitWeb(HttpGmHelper::SubmitLog(server.Url("gm"), std::string(Body))).Fault);
    const auto sent = server.RequestsFor("/gm");
    ASSERT_EQ(sent.size(), 3U);
    for (const auto& request : sent)
    {
        EXPECT_EQ(request.Body, Body);
        EXPECT_EQ(request.Header("token-feign"), sent[0].Header("token-feign"));
        EXPECT_EQ(request.Header("encrypt-feign"), sent[0].Header("encrypt-feign"));
    }

    server.ClearRequests();
    server.Serve("/gm", {.Body = "down", .Status = 503});
    const auto outcome = AwaitWeb(HttpGmHelper::SubmitLog(server.Url("gm"), std::string(Body)));
    EXPECT_FALSE(outcome.Fault) << "a report whose attempts all failed is dropped quietly";
    EXPECT_EQ(server.RequestsFor("/gm").size(), 3U);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HttpGmHelperThreadTest, AnEmptyAddressSendsNothing)
{
    EXPECT_FALSE(AwaitWeb(HttpGmHelper::SubmitLog("", std::string(Body))).Fault);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"SubmitLog url is null"});
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpGmHelperThreadTest, WithoutSettingsThePackagedFileGivesThem)
{
    HttpGmHelper::SetSettings(std::nullopt);
    const Testing::TestApplication application;
    Testing::WriteTextFile(application.Settings().StreamingAssetsPath + "/GMLogSettings.txt",
                           R"({"GMPublicKey":")" + keys.PublicKey() + R"(","GMPrivateTokendev":")" +
                               std::string(DevToken) + R"(","GMPrivateToken":")" + std::string(ReleaseToken) +
                               R"(","KeySuffix":"777"})");
    server.Serve("/gm", {.Body = R"({"code":0})"});
    EXPECT_FALSE(AwaitWeb(HttpGmHelper::SubmitLog(server.Url("gm"), std::string(Body))).Fault);
    const auto sent = server.RequestsFor("/gm");
    ASSERT_EQ(sent.size(), 1U);
    const std::vector<std::uint8_t> key = Base64::Decode(keys.Decrypt(sent[0].Header("encrypt-feign")));
    EXPECT_TRUE(std::string(key.begin(), key.end()).ends_with("777"));
    EXPECT_EQ(Testing::AesEcbDecrypt(sent[0].Header("token-feign"), key), ReleaseToken);
    EXPECT_TRUE(HttpGmHelper::HasSettings());
}

TEST_F(HttpGmHelperThreadTest, AFailureIsAWarningThatLeavesTheBodyOut)
{
    HttpGmHelper::SetSettings(std::nullopt);
    const Testing::TestApplication application;  // without a settings file
    const auto outcome = AwaitWeb(HttpGmHelper::SubmitLog(server.Url("gm"), std::string(Body)));
    EXPECT_FALSE(outcome.Fault);
    EXPECT_TRUE(server.Requests().empty());
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_TRUE(
        warnings[0].starts_with("GM 无法完成Post(带加密方式)。url=" + server.Url("gm") + "，异常原因="))
        << warnings[0];
    EXPECT_NE(warnings[0].find("GMLogSettings.txt"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("secret body"), std::string::npos);
    EXPECT_FALSE(HttpGmHelper::HasSettings()) << "the next submission reads the file again";
}

TEST_F(HttpGmHelperThreadTest, TheOneTimeKeyIsSixteenDigitsAndStaysWithinAFrame)
{
    const std::string first = HttpGmHelper::GenerateDynamicPassword();
    world.clock.Advance(std::chrono::milliseconds(3));  // the clock runs, the frame time does not
    EXPECT_EQ(HttpGmHelper::GenerateDynamicPassword(), first);
    EXPECT_EQ(first.size(), 16U);
    EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos);
    world.Step(std::chrono::milliseconds(0));
    EXPECT_NE(HttpGmHelper::GenerateDynamicPassword(), first);
}

}  // namespace
}  // namespace Vyr
