#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/JsonHelper.h"
#include "core/text/Base64.h"
#include "host/engine/HeadlessEngine.h"
#include "loader/config/Package.h"
#include "platform/records/FileLogHelper.h"
#include "platform/records/GMLogDesInfo.h"
#include "platform/records/HttpGmHelper.h"
#include "platform/records/LogDesInfo.h"
#include "tests/platform/logs/FileLogWorld.h"
#include "tests/support/AesEcb.h"
#include "tests/support/ContentServer.h"
#include "tests/support/RsaKeyPair.h"

namespace Vyr
{
namespace
{

using namespace std::chrono_literals;

constexpr std::string_view DevToken = "T123456_0123456789abcdef0123456789abcdef";
constexpr std::string_view ReleaseToken = "R654321_fedcba9876543210fedcba9876543210";

// The start-marks of a running application whose package names a GM log address.
class StartMarkPostThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FileLogHelper::PrevTime = 0;
        FileLogHelper::FirstTime = 0;
        HttpGmHelper::SetSettings(
            GmLogSettings(keys.PublicKey(), std::string(DevToken), std::string(ReleaseToken), "042"));
        // The service refuses every post, so each report ends after its third attempt with a
        // logged failure: the test can tell when the posts it started are over.
        server.Serve("/gm", {.Body = "busy", .Status = 503});
        package.Device = "dev-1";
        package.Info = std::make_shared<Client::PackageInfo>();
        package.Info->GMLogUrl = server.Url("gm");
    }
    void TearDown() override
    {
        HttpGmHelper::SetSettings(std::nullopt);
        FileLogHelper::PrevTime = 0;
    }

    // The step reports of `count` submissions, one a submission, once all their attempts are over.
    [[nodiscard]] std::vector<GMLogDesInfo> Reports(std::size_t count) const
    {
        const auto failedAttempts = [&]
        {
            return std::ranges::count_if(world.console.Entries(), [](const Engine::ConsoleEntry& entry)
                                         { return entry.Text.starts_with("请求失败:"); });
        };
        EXPECT_TRUE(Testing::PumpWebRequestsUntil(
            [&] {
                return failedAttempts() == static_cast<std::ptrdiff_t>(count) * HttpGmHelper::SubmitAttempts;
            }));
        std::vector<GMLogDesInfo> reports;
        for (const auto& request : server.RequestsFor("/gm"))
        {
            reports.push_back(JsonHelper::FromJson<GMLogDesInfo>(request.Body));
        }
        // Posts run side by side and may arrive in either order.
        std::ranges::sort(reports, {}, &GMLogDesInfo::stepId);
        reports.erase(std::unique(reports.begin(), reports.end(),
                                  [](const GMLogDesInfo& left, const GMLogDesInfo& right)
                                  { return left.stepId == right.stepId; }),
                      reports.end());
        return reports;
    }

    // The access token a post carried, read back as the service does.
    [[nodiscard]] std::string TokenOf(const Testing::RecordedRequest& request) const
    {
        const auto key = Base64::Decode(keys.Decrypt(request.Header("encrypt-feign")));
        return Testing::AesEcbDecrypt(request.Header("token-feign"), key);
    }

    const Testing::RsaKeyPair keys{1024};
    Testing::ContentServer server;
    Testing::FileLogWorld world;
    Engine::HeadlessEngine engine{world.clock};
    Client::Package& package = Game::AddSingleton<Client::Package>();
};

TEST_F(StartMarkPostThreadTest, EachMarkIsPostedWithTheTimeSinceThePreviousOne)
{
    world.clock.Advance(2s);
    FileLogHelper::WritePlayerEnterGameMark(50, 0, "启动");
    world.clock.Advance(1500ms);
    FileLogHelper::WritePlayerEnterGameMark(52, 3, "游戏开始", "p=1");
    const auto reports = Reports(2);
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[0].stepId, 50);
    EXPECT_EQ(reports[0].stepDuration, 0);
    EXPECT_EQ(reports[0].stepParams, "");
    EXPECT_EQ(reports[0].identifier, "dev-1");
    EXPECT_EQ(reports[1].stepId, 52);
    EXPECT_NEAR(static_cast<double>(reports[1].stepDuration), 1500.0, 1.0);
    EXPECT_EQ(reports[1].stepParams, "p=1");
    EXPECT_EQ(reports[1].stepDescription, "游戏开始");

    // The file keeps the sub-step, which the report does not carry (beside the failures' records).
    std::vector<EnterGameLog> marks;
    for (const auto& line : world.WrittenLines())
    {
        if (auto record = JsonHelper::FromJson<EnterGameLog>(line); record.file_name == "PlayerEnterGameMark")
        {
            marks.push_back(std::move(record));
        }
    }
    ASSERT_EQ(marks.size(), 2U);
    EXPECT_EQ(marks[1].Step2, 3);
}

TEST_F(StartMarkPostThreadTest, TheReleaseSwitchPicksTheAccessToken)
{
    package.Info->En_cr_yptRelease = false;
    FileLogHelper::WritePlayerEnterGameMark(50, 0, "启动");
    ASSERT_EQ(Reports(1).size(), 1U);
    EXPECT_EQ(TokenOf(server.RequestsFor("/gm")[0]), DevToken);

    server.ClearRequests();
    world.console.Clear();
    package.Info->En_cr_yptRelease = true;
    FileLogHelper::WritePlayerEnterGameMark(52, 0, "游戏开始");
    ASSERT_EQ(Reports(1).size(), 1U);
    EXPECT_EQ(TokenOf(server.RequestsFor("/gm")[0]), ReleaseToken);
}

TEST_F(StartMarkPostThreadTest, WithoutAGmAddressMarksOnlyReachTheFile)
{
    package.Info->GMLogUrl = "";
    world.clock.Advance(2s);
    FileLogHelper::WritePlayerEnterGameMark(50, 0, "启动");
    EXPECT_EQ(FileLogHelper::PrevTime, 0.0F);
    EXPECT_EQ(world.WrittenLines().size(), 1U);
}

}  // namespace
}  // namespace Vyr
