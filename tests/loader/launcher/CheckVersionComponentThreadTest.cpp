/*
 * Runs the start-up version check against a test content server and a launcher UI that the tests
 * click. The check fetches the description, follows at most one redirection, asks for the resource
 * versions where an address is given, and then either completes or waits on the confirm box.
 * Answers must be served before the check starts; a test then runs frames until the check is done
 * or a box is open, and clicks. The results are read from the shared world: remote data, mirror
 * lists, console lines and opened links.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "loader/config/RemoteVersionInfo.h"
#include "loader/launcher/CheckVersionComponent.h"
#include "loader/launcher/LauncherApplication.h"
#include "loader/web/MultiUrlFileDownloader.h"
#include "loader/web/MultiUrlHttpClient.h"
#include "platform/records/LogDesInfo.h"
#include "runtime/time/TimeHelper.h"
#include "tests/loader/launcher/LauncherWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr::Client
{
namespace
{

using Testing::LauncherUi;
using Testing::TaskOutcome;

constexpr const char* kBox = LauncherUi::ConfirmBox;

// Common base of all suites here, including the two with parameters, so a change to its members or
// helpers reaches each of them.
class CheckVersionComponentThreadTest : public ::testing::Test
{
protected:
    /// Starts the check fire-and-forget; the outcome tells whether it completed.
    std::shared_ptr<TaskOutcome<void>> Start()
    {
        // Shared between the test and the running check, so it stays valid when a check is still
        // waiting at a box as the test ends.
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(check.Start(), outcome);
        return outcome;
    }
    /// Starts the check and runs frames until it completed or waits on a box.
    std::shared_ptr<TaskOutcome<void>> StartAndSettle()
    {
        auto outcome = Start();
        // An open box counts as settled because the check cannot go on until a button is clicked.
        // EXPECT is used since ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(world.RunUntil([&] { return outcome->Done || world.Ui().IsOpen(kBox); }));
        return outcome;
    }
    // Serving the same path again replaces the earlier answer, which lets a test change the
    // description between two passes.
    void ServeDescription(const std::string& json, const std::string& path = "/version.json")
    {
        world.server.Serve(path, {.Body = json, .ContentType = "application/json"});
    }
    [[nodiscard]] std::vector<std::string> Opened() { return world.app.Get().OpenedUrls(); }

    // Members are built in the order they are declared, so the world is complete before the
    // component is added as a singleton.
    Testing::LauncherWorld world;
    CheckVersionComponent& check = Game::AddSingleton<CheckVersionComponent>();
};

// What the player meets: the start-up goes on, a box that leaves no choice but the update, or a
// box that can be declined.
enum class Outcome
{
    Continue,
    Forced,
    Offered,
};

// The limits and the forced list sent by the server, with the decision expected for them.
struct DecisionCase
{
    const char* Name;
    std::int32_t Min;
    std::int32_t Max;
    bool Tip;
    // Null means that the description has no such list, and then only the limits decide.
    std::optional<std::vector<std::int32_t>> Forced;
    Outcome Expected;
};

// Joins the fixture with the parameter, so each row runs in a world and on a server of its own.
class VersionDecisionThreadTest : public CheckVersionComponentThreadTest,
                                  public ::testing::WithParamInterface<DecisionCase>
{
};

// The application's version is 100.
TEST_P(VersionDecisionThreadTest, TheLimitsDecideWhichBoxIsShown)
{
    const DecisionCase& item = GetParam();
    RemoteVersionInfo info;
    info.PackageUrl = "https://store.example/app";
    info.MinCodeVersion = item.Min;
    info.MaxCodeVersion = item.Max;
    info.MaxCodeIsTip = item.Tip;
    info.ForceCodeVersion = item.Forced;
    // The first word differs between the two messages, so the text in the box shows which rule
    // opened it.
    info.MinCodeVersionMSG = "forced {0} -> {1}";
    info.MaxCodeVersionMSG = "offered {0} -> {1}";
    ServeDescription(JsonHelper::ToJson(info));

    const auto outcome = StartAndSettle();
    switch (item.Expected)
    {
        case Outcome::Continue:
            EXPECT_TRUE(outcome->Done);
            EXPECT_EQ(outcome->Fault, nullptr);
            EXPECT_FALSE(world.Ui().IsOpen(kBox));
            break;
        case Outcome::Forced:
            ASSERT_TRUE(world.Ui().IsOpen(kBox));
            EXPECT_EQ(world.Ui().Text(kBox, "title"), "[Update]");
            // The second number is the maximum, not the minimum that was missed: limits of 101 and
            // 120 give 1.100 -> 1.120, and the listed case gives 1.100 -> 1.99.
            EXPECT_EQ(world.Ui().Text(kBox, "content/lb_desc"),
                      "forced 1.100 -> 1." + std::to_string(item.Max));
            EXPECT_EQ(world.Ui().Page(kBox, "mode"), 1) << "the sure button only";
            // Extra frames show that the check is really waiting and not merely about to finish.
            world.Frames(5);
            EXPECT_FALSE(outcome->Done) << "a forced update never lets the start-up go on";
            break;
        case Outcome::Offered:
            ASSERT_TRUE(world.Ui().IsOpen(kBox));
            EXPECT_EQ(world.Ui().Text(kBox, "content/lb_desc"), "offered 1.100 -> 1.101");
            EXPECT_EQ(world.Ui().Page(kBox, "mode"), 0);
            EXPECT_FALSE(outcome->Done);
            // The click completes the check within the call, so the outcome is read without
            // running another frame.
            world.Ui().Click(kBox, "cancer");
            EXPECT_TRUE(outcome->Done) << "cancel carries on";
            EXPECT_TRUE(Opened().empty());
            EXPECT_FALSE(world.driver.Engine().QuitRequested());
            break;
    }
}

// Both limits include the current version, so 100 against 100 and 100 goes on. A minimum of 101
// forces the update, and so does an entry of 100 in the forced list, even though the maximum of 99
// is already passed. A list with only 99 and 101 has no effect, as the match is exact. A maximum
// of 101 merely offers the update, and without the tip flag it shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionDecisionThreadTest,
    ::testing::Values(
        DecisionCase{"AtBothLimits", 100, 100, true, std::nullopt, Outcome::Continue},
        DecisionCase{"BelowTheMinimum", 101, 120, true, std::nullopt, Outcome::Forced},
        DecisionCase{"ListedAboveTheMaximum", 90, 99, true, std::vector<std::int32_t>{7, 100},
                     Outcome::Forced},
        DecisionCase{"NotListed", 90, 100, true, std::vector<std::int32_t>{99, 101}, Outcome::Continue},
        DecisionCase{"BelowTheMaximumOffered", 90, 101, true, std::nullopt, Outcome::Offered},
        DecisionCase{"BelowTheMaximumNotOffered", 90, 101, false, std::nullopt, Outcome::Continue}),
    [](const auto& info) { return std::string(info.param.Name); });

// A package link from the description and the form it must have when it is opened.
struct LinkCase
{
    const char* Name;
    const char* PackageUrl;
    const char* Expected;  // a pattern
};

class UpdateLinkThreadTest : public CheckVersionComponentThreadTest,
                             public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(UpdateLinkThreadTest, TheUpdateButtonOpensTheLinkWithARandomValueAndQuits)
{
    RemoteVersionInfo info;
    info.PackageUrl = GetParam().PackageUrl;
    // 200 is above the application's 100, so the forced box appears and there is a sure button to
    // click.
    info.MinCodeVersion = 200;
    ServeDescription(JsonHelper::ToJson(info));
    const auto outcome = StartAndSettle();
    world.Ui().Click(kBox, "sure");
    ASSERT_EQ(Opened().size(), 1U);
    // regex_match has to cover the whole link, so nothing may follow the digits. The value is
    // random, which is why only its form is checked.
    EXPECT_TRUE(std::regex_match(Opened()[0], std::regex(GetParam().Expected))) << Opened()[0];
    EXPECT_TRUE(world.driver.Engine().QuitRequested());
    EXPECT_EQ(world.driver.Engine().ExitCode(), LauncherApplication::UpdateExitCode);
    // The check stays unfinished on this path, so nothing that awaits it runs while the
    // application is quitting.
    EXPECT_FALSE(outcome->Done);
}

// The value is joined with ? to a plain link and with & to one that already has a query, so
// app?ch=7 becomes app?ch=7&v= and digits. A second ? would make the value part of ch.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateLinkThreadTest,
                         ::testing::Values(LinkCase{"WithoutQuery", "https://store.example/app",
                                                    R"(https://store\.example/app\?v=[0-9]+)"},
                                           LinkCase{"WithQuery", "https://store.example/app?ch=7",
                                                    R"(https://store\.example/app\?ch=7&v=[0-9]+)"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CheckVersionComponentThreadTest, AnUpdateLinkThatIsNoWebAddressIsNotOpened)
{
    RemoteVersionInfo info;
    info.PackageUrl = "file:///data/app.apk";
    // One above the application's version, and together with the tip flag this brings up the
    // offered box.
    info.MaxCodeVersion = 101;
    info.MaxCodeIsTip = true;
    ServeDescription(JsonHelper::ToJson(info));
    (void)StartAndSettle();
    world.Ui().Click(kBox, "sure");
    EXPECT_TRUE(Opened().empty());
    // The logged link already ends in ?v= and the value, so the value is added before the address
    // is refused.
    EXPECT_TRUE(world.Logged("not an http(s) address, not opened: file:///data/app.apk?v="));
    EXPECT_TRUE(world.driver.Engine().QuitRequested()) << "the player chose to update all the same";
}

TEST_F(CheckVersionComponentThreadTest, ServerMessagesAreFilledWithoutThrowing)
{
    RemoteVersionInfo info;
    info.MinCodeVersion = 101;
    info.MaxCodeVersion = 102;
    // Contains a placeholder with no argument and a brace that is never closed, both of which a
    // strict formatter would reject. Only {0} and {1} are replaced, by 1.100 and 1.102, and the
    // rest is shown as it was sent.
    info.MinCodeVersionMSG = "{0} to {1}, {2} and {x";
    ServeDescription(JsonHelper::ToJson(info));
    (void)StartAndSettle();
    EXPECT_EQ(world.Ui().Text(kBox, "content/lb_desc"), "1.100 to 1.102, {2} and {x");
}

TEST_F(CheckVersionComponentThreadTest, TheDescriptionIsKeptAndItsSuccessIsMarked)
{
    // Limits of 5 and 100 both admit version 100, so no box gets in the way.
    const std::string json =
        R"({"ResVer":12,"ZipResMinVer":3,"ZipResMaxVer":4,"MinCodeVersion":5,"MaxCodeVersion":100})";
    ServeDescription(json);
    const auto outcome = StartAndSettle();
    ASSERT_TRUE(outcome->Done);
    // The raw text is kept exactly as received, beside the parsed record.
    EXPECT_EQ(world.remote.Data, json);
    ASSERT_NE(world.remote.Info, nullptr);
    EXPECT_EQ(world.remote.Info->ResVer, 12) << "without a resource-version address its own versions stand";
    EXPECT_EQ(world.remote.Info->ZipResMinVer, 3);
    EXPECT_TRUE(world.Logged("CheckVersion version.json"));
    const auto marks = world.Marks();
    // Asserted before the first mark is read; one successful pass leaves exactly one.
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_EQ(marks[0].Step, 58);
    EXPECT_EQ(marks[0].Step2, 2);
    EXPECT_EQ(marks[0].Text, "游戏版本检查 获取远程版本成功");
    EXPECT_EQ(world.server.RequestsFor("/version.json").size(), 1U) << "the first mirror answered";
}

TEST_F(CheckVersionComponentThreadTest, OnlyTheFirstMatchingRedirectionIsFollowed)
{
    // Version 100 misses the range 1 to 99, then matches 100 to 100. It would match 0 to 200 as
    // well, so the order of the list decides. The addresses are relative and are resolved against
    // the mirrors.
    const std::string first = R"({"MaxCodeVersion":1,"ResetRemoteVersions":[)"
                              R"({"MinVer":1,"MaxVer":99,"Url":"low.json"},)"
                              R"({"MinVer":100,"MaxVer":100,"Url":"exact.json"},)"
                              R"({"MinVer":0,"MaxVer":200,"Url":"wide.json"}]})";
    ServeDescription(first);
    // This answer has a matching redirection too. Following it would allow descriptions to send
    // the check round in a circle.
    ServeDescription(R"({"ResVer":7,"ResetRemoteVersions":[{"MinVer":0,"MaxVer":999,"Url":"again.json"}]})",
                     "/exact.json");
    const auto outcome = StartAndSettle();
    ASSERT_TRUE(outcome->Done);
    // From here on the two members stem from different answers: Data is the first text, while Info
    // was parsed from the second.
    EXPECT_EQ(world.remote.Data, first) << "the first answer's text stays";
    EXPECT_EQ(world.remote.Info->ResVer, 7);
    EXPECT_TRUE(world.server.RequestsFor("/low.json").empty());
    EXPECT_TRUE(world.server.RequestsFor("/wide.json").empty());
    EXPECT_TRUE(world.server.RequestsFor("/again.json").empty()) << "one redirection at most";
}

TEST_F(CheckVersionComponentThreadTest, AnEmptyRedirectionKeepsTheFirstDescription)
{
    ServeDescription(R"({"ResVer":3,"ResetRemoteVersions":[{"MinVer":0,"MaxVer":999,"Url":"empty.json"}]})");
    // An empty body is a successful request without content. It does not count as a failure, so no
    // retry box opens.
    ServeDescription("", "/empty.json");
    const auto outcome = StartAndSettle();
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(world.remote.Info->ResVer, 3);
}

TEST_F(CheckVersionComponentThreadTest, TheRedirectedDescriptionsListAndResourceVersionsApply)
{
    const std::string mirror1 = world.server.BaseUrl(1);
    // The first description names a mirror and a resource address that nothing answers, so the
    // check could not complete if either were used after the redirection.
    ServeDescription(R"({"ResetCDNUrls":["http://127.0.0.1:1/"],"ResVerUrl":"http://127.0.0.1:1/no.json",)"
                     R"("ResetRemoteVersions":[{"MinVer":0,"MaxVer":999,"Url":"next.json"}]})");
    ServeDescription(R"({"ResVer":2,"ZipResMinVer":8,"ZipResMaxVer":9,"ResetCDNUrls":[")" + mirror1 +
                         R"("],"ResVerUrl":"resver.json"})",
                     "/next.json");
    // Mirror 0 refuses and mirror 1 answers, so the value that arrives tells which list the
    // relative address was joined to.
    world.server.Serve(0, "/resver.json", {.Body = "", .Status = 404});
    // The archive range is left out here, so the 8 and 9 of the description are replaced by zero
    // and not kept.
    world.server.Serve(1, "/resver.json", {.Body = R"({"ResVer":41})"});
    const auto outcome = StartAndSettle();
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(world.remote.Info->ResVer, 41);
    EXPECT_EQ(world.remote.Info->ZipResMinVer, 0) << "an answer with only ResVer clears the archive range";
    EXPECT_EQ(world.remote.Info->ZipResMaxVer, 0);
    // The size is tested first, so the element is read only when it exists. One request in total
    // also means that mirror 0 was never asked.
    EXPECT_TRUE(world.server.RequestsFor("/resver.json").size() == 1U &&
                world.server.RequestsFor("/resver.json")[0].Mirror == 1)
        << "the relative address is served by the new list";
    const std::vector<std::string> expected{mirror1};
    EXPECT_EQ(*MultiUrlHttpClient::Urls(), expected);
    EXPECT_EQ(MultiUrlFileDownloader::Urls(), MultiUrlHttpClient::Urls()) << "one list for both clients";
    // The list is published in a third place, the package information, which has to agree with
    // both clients.
    EXPECT_EQ(world.package.Info->CDNUrls, expected);
}

TEST_F(CheckVersionComponentThreadTest, AFailedPassIsShownAndRetriedAndItsListIsNotTaken)
{
    // Taken as a copy, so that it still holds the old addresses after a later pass has put a new
    // list in place.
    const std::vector<std::string> before = *MultiUrlHttpClient::Urls();
    // The first pass fails on its resource versions, the second finds them.
    world.server.Serve(0, "/version.json",
                       {.Body = R"({"ResetCDNUrls":["http://a.example/"],"ResVerUrl":")" +
                                world.server.Url("resver.json") + R"("})"});
    // The first request gets a 503 and the next one succeeds, so the retry works without any
    // change on the server.
    world.server.Serve(0, "/resver.json",
                       {.Body = R"({"ResVer":5})", .FailuresBeforeSuccess = 1, .FailureStatus = 503});
    const auto outcome = StartAndSettle();
    ASSERT_TRUE(world.Ui().IsOpen(kBox));
    EXPECT_FALSE(outcome->Done);
    EXPECT_EQ(world.Ui().Text(kBox, "title"), "[VerCheckError]");
    // Only the beginning is compared below, since what follows the link is left open.
    const std::string content = world.Ui().Text(kBox, "content/lb_desc");
    EXPECT_TRUE(content.starts_with("[RemoteFileGetError]:result:ProtocolError link:" +
                                    world.server.Url("resver.json")))
        << content;
    EXPECT_EQ(content.find('\n'), std::string::npos) << "the box shows a short text";
    const auto errors = world.ConsoleLines(Engine::ConsoleEntryKind::Error);
    ASSERT_FALSE(errors.empty());
    // The line goes on with a duration that differs from run to run, so the comparison stops
    // before it.
    EXPECT_TRUE(errors.back().starts_with("游戏版本检查错误 requstCount=1 耗时:")) << errors.back();
    // A list is taken over only when the whole pass has succeeded. Otherwise the retry would ask
    // the new mirrors for a description that only the old ones serve.
    EXPECT_EQ(*MultiUrlHttpClient::Urls(), before) << "the list of a failed pass is not taken";
    EXPECT_EQ(world.package.Info->CDNUrls, before);

    // In this box the sure button means try again, whereas in the version boxes it means update.
    world.Ui().Click(kBox, "sure");
    ASSERT_TRUE(world.RunUntil([&] { return outcome->Done; }));
    EXPECT_EQ(world.remote.Info->ResVer, 5);
    EXPECT_EQ(*MultiUrlHttpClient::Urls(), std::vector<std::string>{"http://a.example/"});
    EXPECT_EQ(world.server.RequestsFor("/version.json").size(), 2U) << "every pass fetches the description";
}

TEST_F(CheckVersionComponentThreadTest, UnreachableOrMalformedDescriptionsAreRetriedForAsLongAsAsked)
{
    // The first request fails at the HTTP level and later ones deliver text that is not JSON, so
    // both kinds of failure run through the same retry.
    world.server.Serve("/version.json", {.Body = "not json", .FailuresBeforeSuccess = 1});
    const auto outcome = StartAndSettle();
    // The first pass has already failed, so three clicks make four passes, which is the count
    // looked for below.
    for (int pass = 0; pass < 3; ++pass)
    {
        ASSERT_TRUE(world.Ui().IsOpen(kBox)) << pass;
        world.Ui().Click(kBox, "sure");
        ASSERT_TRUE(world.RunUntil([&] { return outcome->Done || world.Ui().IsOpen(kBox); }));
    }
    EXPECT_FALSE(outcome->Done);
    const auto errors = world.ConsoleLines(Engine::ConsoleEntryKind::Error);
    // Searches all lines, because each failed pass adds to the console and the position of this
    // one is not fixed.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& line)
                            { return line.starts_with("游戏版本检查错误 requstCount=4 "); }));

    // The answer is replaced while the box is open, so the next pass succeeds however many have
    // failed before.
    ServeDescription(R"({"ResVer":1})");
    world.Ui().Click(kBox, "sure");
    ASSERT_TRUE(world.RunUntil([&] { return outcome->Done; }));
    // Failed passes are dealt with inside the check and do not reach whoever awaits it.
    EXPECT_EQ(outcome->Fault, nullptr);
}

TEST_F(CheckVersionComponentThreadTest, ASecondStartLetsTheFirstGoOnAndChecksAgain)
{
    RemoteVersionInfo info;
    // One above the application's version, which holds the first check at the forced box.
    info.MinCodeVersion = 101;
    ServeDescription(JsonHelper::ToJson(info));
    const auto first = StartAndSettle();
    ASSERT_TRUE(world.Ui().IsOpen(kBox));
    EXPECT_FALSE(first->Done);

    // With a minimum of 0 the version passes, so the second check can finish where the first one
    // stopped.
    info.MinCodeVersion = 0;
    ServeDescription(JsonHelper::ToJson(info));
    // Start is used without running frames, because the first outcome has to be looked at before
    // anything else can complete it.
    const auto second = Start();
    EXPECT_TRUE(first->Done) << "the first check's wait is completed at once";
    ASSERT_TRUE(world.RunUntil([&] { return second->Done; }));
    // The second check fetches the description again and does not reuse what the first one read.
    EXPECT_EQ(world.server.RequestsFor("/version.json").size(), 2U);
}

TEST_F(CheckVersionComponentThreadTest, ErrorReportsArePostedToTheLogAddress)
{
    world.server.Serve("/log", {.Body = "ok"});
    world.package.Info->LogUrl = world.server.Url("log");
    world.package.Info->ChanelName = "store";
    world.package.Device = "device-7";
    // Read in the same frame as the report is sent, since the record must hold exactly this time.
    // Read after the frames below, it could already be later.
    const std::int64_t sentAt = TimeHelper::ClientFrameTime();
    const auto sent = std::make_shared<TaskOutcome<void>>();
    // The report can be sent without a check running, so this test never starts one.
    Testing::Detail::Observe(CheckVersionComponent::SendLogNoCatch("it broke"), sent);
    ASSERT_TRUE(world.RunUntil([&] { return sent->Done; }));
    const auto posts = world.server.RequestsFor("/log");
    // The post is indexed below, so its presence is asserted first.
    ASSERT_EQ(posts.size(), 1U);
    EXPECT_EQ(posts[0].Method, "POST");
    const auto record = JsonHelper::FromJson<NetErrorLog>(posts[0].Body);
    EXPECT_EQ(record.data, "it broke");
    EXPECT_EQ(record.file_name, "TestError");
    EXPECT_EQ(record.Plat, "Android");
    EXPECT_EQ(record.Device, "device-7");
    EXPECT_EQ(record.channe_group_id, "store");
    EXPECT_EQ(record.Time, sentAt);
    // Only the length is checked, as the text itself changes with the clock.
    EXPECT_TRUE(record.StrTime.has_value() && record.StrTime->size() == 19U) << record.StrTime.value_or("");
}

TEST_F(CheckVersionComponentThreadTest, AnErrorReportThatFailsEndsOnTheConsole)
{
    world.server.Serve("/log", {.Body = "", .Status = 500});
    world.package.Info->LogUrl = world.server.Url("log");
    const auto sent = std::make_shared<TaskOutcome<void>>();
    Testing::Detail::Observe(CheckVersionComponent::SendLogNoCatch("x"), sent);
    ASSERT_TRUE(world.RunUntil([&] { return sent->Done; }));
    // A failed report finishes without a fault and leaves only a console error, so it cannot break
    // the code that sent it.
    EXPECT_EQ(sent->Fault, nullptr);
    EXPECT_FALSE(world.ConsoleLines(Engine::ConsoleEntryKind::Error).empty());

    // Without an address there is nothing to send. The task is complete before any frame runs,
    // which is why no RunUntil follows.
    world.package.Info->LogUrl = "";
    // Removes the failed post from the record, so the last expectation sees the second report
    // alone.
    world.server.ClearRequests();
    const auto skipped = std::make_shared<TaskOutcome<void>>();
    Testing::Detail::Observe(CheckVersionComponent::SendLogNoCatch("x"), skipped);
    EXPECT_TRUE(skipped->Done);
    EXPECT_TRUE(world.server.Requests().empty());
}

}  // namespace
}  // namespace Vyr::Client
