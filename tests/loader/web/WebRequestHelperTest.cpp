#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "host/engine/ManualClockDriver.h"
#include "loader/web/WebRequestHelper.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr::Client
{
namespace
{

using Testing::AwaitWeb;
using Testing::ContentServer;

std::string AsText(std::span<const std::byte> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::byte> AsBytes(std::string_view text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

// The body as text, "<none>" for no body: keeps GetBytes' optional vector out of the observer,
// where g++ 12 at -O1 warns about it falsely.
VyrTaskT<std::string> BytesText(std::string link)
{
    const auto bytes = co_await WebRequestHelper::GetBytes(std::move(link));
    co_return bytes ? AsText(*bytes) : std::string("<none>");
}

class WebRequestHelperThreadTest : public ::testing::Test
{
protected:
    Testing::GameReset reset_;
    Testing::LogCapture log_;
    ContentServer server_;
};

TEST(WebRequestHelperTest, LinkRandAppendsADecimalValue)
{
    EXPECT_TRUE(std::regex_match(WebRequestHelper::GetLinkRand("http://h/a.txt"),
                                 std::regex(R"(http://h/a\.txt\?v=\d+)")));
    EXPECT_TRUE(std::regex_match(WebRequestHelper::GetLinkRand("http://h/a.txt?x=1"),
                                 std::regex(R"(http://h/a\.txt\?x=1&v=\d+)")));
}

TEST(WebRequestHelperTest, EscapeBlanksReplacesOnlyBlanks)
{
    EXPECT_EQ(WebRequestHelper::EscapeBlanks("http://h/a b/c d?x=1 2&y=%"),
              "http://h/a%20b/c%20d?x=1%202&y=%");
}

TEST(WebRequestHelperTest, MultipartBodyIsExact)
{
    const auto part = WebRequestHelper::BuildMultipartBody("----8dc1f", "file", "log 1.txt", AsBytes("DATA"));
    EXPECT_EQ(AsText(part.Body),
              "------8dc1f\r\nContent-Disposition: form-data; name=\"file\"; filename=\"log 1.txt\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\nDATA\r\n------8dc1f--\r\n");
    EXPECT_EQ(part.ContentType, "multipart/form-data; boundary=----8dc1f");

    const auto empty = WebRequestHelper::BuildMultipartBody("----1", "k", "f", {});
    EXPECT_EQ(AsText(empty.Body),
              "------1\r\nContent-Disposition: form-data; name=\"k\"; filename=\"f\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n\r\n------1--\r\n");
}

TEST(WebRequestHelperTest, MultipartRefusesNamesThatForgeHeaders)
{
    for (const std::string bad : {"a\"b", "a\rb", "a\nb"})
    {
        EXPECT_THROW((void)WebRequestHelper::BuildMultipartBody("----1", bad, "f", {}), ArgumentException);
        EXPECT_THROW((void)WebRequestHelper::BuildMultipartBody("----1", "file", bad, {}), ArgumentException);
    }
}

TEST(WebRequestHelperTest, BoundaryIsLowercaseHexTicks)
{
    const std::string boundary = WebRequestHelper::NewBoundary();
    ASSERT_TRUE(std::regex_match(boundary, std::regex("----[0-9a-f]+")));
    // Ticks of the 2020s are about 6.4e17: 0x8d... to 0x8e...
    EXPECT_EQ(boundary.size(), 4U + 15U);
}

TEST_F(WebRequestHelperThreadTest, HttpGetWebRequestSendsTheNoCacheHeaderAndTimeout)
{
    server_.Serve("/a.txt", {.Body = "A"});
    auto outcome = AwaitWeb(WebRequestHelper::HttpGetWebRequest(server_.Url("a.txt"), 15));
    ASSERT_TRUE(outcome.Value);
    EXPECT_EQ((*outcome.Value)->Timeout(), 15);
    EXPECT_EQ((*outcome.Value)->Text(), "A");
    EXPECT_EQ(server_.Requests().at(0).Header("Cache-Control"),
              "no-cache, no-store, must-revalidate, access-control-allow-headers");
}

TEST_F(WebRequestHelperThreadTest, GetReturnsTheBodyOrFaultsWithTheDescription)
{
    server_.Serve("/ok.txt", {.Body = "body text"});
    server_.Serve("/gone.txt", {.Body = "page", .Status = 404});
    EXPECT_EQ(AwaitWeb(WebRequestHelper::Get(server_.Url("ok.txt"), 0.9F)).Value, "body text");

    const auto missing = AwaitWeb(WebRequestHelper::Get(server_.Url("gone.txt"), 5.0F));
    EXPECT_FALSE(missing.Value);
    EXPECT_EQ(missing.FaultMessage(),
              "result:ProtocolError link:" + server_.Url("gone.txt") + " error:HTTP/1.1 404 Not Found ");

    int port = 0;
    {
        const ContentServer gone;
        port = gone.Port();
    }
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(port) + "/x";
    const auto refused = AwaitWeb(WebRequestHelper::Get(unreachable, 0.0F));
    EXPECT_TRUE(refused.FaultMessage().starts_with("result:ConnectionError link:" + unreachable + " error:"))
        << refused.FaultMessage();
    EXPECT_TRUE(refused.FaultMessage().ends_with(" "));
    EXPECT_TRUE(log_.Lines("Error").empty());  // the one-shot Get does not log
}

// A limit under a second is still a limit: against a server that never answers, the request
// ends after about that long instead of waiting for ever.
TEST_F(WebRequestHelperThreadTest, SubSecondTimeoutsEndTheRequest)
{
    server_.Serve("/silent", {.Body = "never sent", .StallAfter = 0});
    const std::string link = server_.Url("silent");
    const auto started = std::chrono::steady_clock::now();
    const auto once = AwaitWeb(WebRequestHelper::Get(link, 0.5F));
    const auto randomised = AwaitWeb(WebRequestHelper::GetApendRand(link, 0.99F));
    // Long enough for each attempt to reach the server on a loaded machine, so all four are counted.
    const auto retried = AwaitWeb(WebRequestHelper::Get(link, 2, 0.25F));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    for (const auto* outcome : {&once, &randomised, &retried})
    {
        ASSERT_TRUE(outcome->Done);
        EXPECT_NE(outcome->FaultMessage().find("error:Request timeout"), std::string::npos)
            << outcome->FaultMessage();
    }
    EXPECT_EQ(server_.RequestsFor("/silent").size(), 4U);
    server_.ReleaseStalled();
}

TEST_F(WebRequestHelperThreadTest, GetWithAnAddressTheLibraryCannotParseFailsClearly)
{
    const std::string link = server_.Url("a b.txt");
    const auto outcome = AwaitWeb(WebRequestHelper::Get(link, 0.0F));
    EXPECT_TRUE(outcome.FaultMessage().starts_with("result:ConnectionError link:" + link +
                                                   " error:Malformed address"))
        << outcome.FaultMessage();
}

TEST_F(WebRequestHelperThreadTest, GetWithTriesRetriesAtOnceAndLogsEachFailure)
{
    server_.Serve("/flaky.txt", {.Body = "third time", .FailuresBeforeSuccess = 2, .FailureStatus = 500});
    const auto outcome = AwaitWeb(WebRequestHelper::Get(server_.Url("flaky.txt"), 3, 0.0F));
    EXPECT_EQ(outcome.Value, "third time");
    const auto errors = log_.Lines("Error");
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0], "result:ProtocolError link:" + server_.Url("flaky.txt") +
                             " error:HTTP/1.1 500 Internal Server Error ");
}

TEST_F(WebRequestHelperThreadTest, GetWithTriesFailsWithTheLastError)
{
    server_.Serve("/bad.txt", {.Body = "x", .Status = 500});
    const std::string link = server_.Url("bad.txt");
    const auto failed = AwaitWeb(WebRequestHelper::Get(link, 2, 0.0F));
    EXPECT_EQ(failed.FaultMessage(), "http request fail: " + link + "\nresult:ProtocolError link:" + link +
                                         " error:HTTP/1.1 500 Internal Server Error ");
    EXPECT_EQ(server_.RequestsFor("/bad.txt").size(), 2U);

    const auto none = AwaitWeb(WebRequestHelper::Get(link, 0, 0.0F));
    EXPECT_EQ(none.FaultMessage(), "http request fail: " + link + "\n");
    EXPECT_EQ(server_.RequestsFor("/bad.txt").size(), 2U);
}

TEST_F(WebRequestHelperThreadTest, GetApendRandRandomisesEachAttemptButNamesThePlainLink)
{
    server_.Serve("/v.txt", {.Body = "x", .Status = 500});
    const std::string link = server_.Url("v.txt?k=1");
    const auto failed = AwaitWeb(WebRequestHelper::GetApendRand(link, 0, 0.0F));  // raised to one attempt
    EXPECT_EQ(failed.FaultMessage(), "http request fail: " + link + " result:ProtocolError link:" + link +
                                         " error:HTTP/1.1 500 Internal Server Error ");
    const auto log = server_.RequestsFor("/v.txt");
    ASSERT_EQ(log.size(), 1U);
    EXPECT_TRUE(std::regex_match(log[0].Query, std::regex(R"(k=1&v=\d+)"))) << log[0].Query;

    server_.Serve("/w.txt", {.Body = "fresh"});
    EXPECT_EQ(AwaitWeb(WebRequestHelper::GetApendRand(server_.Url("w.txt"), 1.0F)).Value, "fresh");
    EXPECT_TRUE(server_.RequestsFor("/w.txt").at(0).Query.starts_with("v="));
}

TEST_F(WebRequestHelperThreadTest, GetBytesGivesTheBodyOrNothing)
{
    server_.Serve("/b.bin", {.Body = std::string("\0\1\2", 3)});
    server_.Serve("/none.bin", {.Body = "", .Status = 404});
    EXPECT_EQ(AwaitWeb(BytesText(server_.Url("b.bin"))).Value, std::string("\0\1\2", 3));
    EXPECT_EQ(AwaitWeb(BytesText(server_.Url("none.bin"))).Value, "<none>");
    ASSERT_EQ(log_.Lines("Error").size(), 1U);
    EXPECT_TRUE(log_.Lines("Error")[0].starts_with("result:ProtocolError link:"));
}

TEST_F(WebRequestHelperThreadTest, GetBytesGivesUpOnAStalledServer)
{
    server_.Serve("/stall.bin", {.Body = std::string(100, 'x'), .StallAfter = 5});
    Engine::ManualClockDriver driver;
    auto outcome = std::make_shared<Vyr::Testing::TaskOutcome<std::string>>();
    Vyr::Testing::Detail::Observe(BytesText(server_.Url("stall.bin")), outcome);
    for (int frame = 0; frame < 200 && !outcome->Done; ++frame)
    {
        Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(20));
        driver.StepFrames(1, std::chrono::seconds(1));
    }
    ASSERT_TRUE(outcome->Done);
    EXPECT_EQ(outcome->Value, "<none>");
    ASSERT_EQ(log_.Lines("Error").size(), 1U);
    EXPECT_NE(log_.Lines("Error")[0].find("Request timeout"), std::string::npos);
}

// Bodies kept in memory are capped; a longer one fails the request with a text that says why.
TEST_F(WebRequestHelperThreadTest, InMemoryBodiesPastTheCapFailClearly)
{
    struct RestoreCap
    {
        RestoreCap(const RestoreCap&) = delete;
        RestoreCap& operator=(const RestoreCap&) = delete;
        RestoreCap(RestoreCap&&) = delete;
        RestoreCap& operator=(RestoreCap&&) = delete;
        RestoreCap() { Engine::DownloadHandlerBuffer::SetMaxBodySize(4096); }
        ~RestoreCap()
        {
            Engine::DownloadHandlerBuffer::SetMaxBodySize(Engine::DownloadHandlerBuffer::DefaultMaxBodySize);
        }
    } const cap;
    EXPECT_EQ(Engine::DownloadHandlerBuffer::DefaultMaxBodySize, std::uint64_t{64} << 20U);
    const std::string tooLong =
        "The response body is larger than the limit of 4096 bytes for an answer kept in memory";
    server_.Serve("/big", {.Body = std::string(4097, 'b')});
    server_.Serve("/fits", {.Body = std::string(4096, 'f')});

    const auto text = AwaitWeb(WebRequestHelper::Get(server_.Url("big"), 0.0F));
    EXPECT_EQ(text.FaultMessage(),
              "result:DataProcessingError link:" + server_.Url("big") + " error:" + tooLong + " ");
    EXPECT_EQ(AwaitWeb(BytesText(server_.Url("big"))).Value, "<none>");
    ASSERT_EQ(log_.Lines("Error").size(), 1U);
    EXPECT_NE(log_.Lines("Error")[0].find(tooLong), std::string::npos);
    const auto posted = AwaitWeb(WebRequestHelper::PostJsonWithRequest(server_.Url("big"), "{}"));
    EXPECT_NE(posted.FaultMessage().find(tooLong), std::string::npos) << posted.FaultMessage();

    EXPECT_EQ(AwaitWeb(WebRequestHelper::Get(server_.Url("fits"), 0.0F)).Value, std::string(4096, 'f'));
}

TEST_F(WebRequestHelperThreadTest, PostJsonSendsUtf8JsonToTheEscapedAddress)
{
    server_.Serve("/log in", {.Body = "{}"});
    const auto outcome = AwaitWeb(WebRequestHelper::PostJson(server_.Url("log in"), "{\"名\":1}"));
    EXPECT_FALSE(outcome.Fault);
    const auto log = server_.RequestsFor("/log in");
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0].Method, "POST");
    EXPECT_EQ(log[0].Body, "{\"名\":1}");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
    EXPECT_TRUE(log_.Lines("Error").empty());
}

TEST_F(WebRequestHelperThreadTest, PostFailuresAreLoggedWithTheEscapedAddress)
{
    server_.Serve("/a b", {.Body = "no", .Status = 500});
    const std::string escaped = server_.Url("a%20b");
    EXPECT_FALSE(AwaitWeb(WebRequestHelper::PostJson(server_.Url("a b"), "{}")).Fault);
    ASSERT_EQ(log_.Lines("Error").size(), 1U);
    EXPECT_EQ(log_.Lines("Error")[0],
              "请求失败:url=" + escaped + " error=HTTP/1.1 500 Internal Server Error");

    const auto answer = AwaitWeb(WebRequestHelper::PostJsonWithRequest(server_.Url("a b"), "{}"));
    EXPECT_FALSE(answer.Value);
    EXPECT_EQ(answer.FaultMessage(),
              "result:ProtocolError link:" + escaped + " error:HTTP/1.1 500 Internal Server Error ");
}

TEST_F(WebRequestHelperThreadTest, PostJsonWithHeadsSendsHeadersInOrderAndReportsTheResultKind)
{
    server_.Serve("/h", {.Body = "ignored"});
    server_.Serve("/fail", {.Body = "", .Status = 500});
    const auto ok = AwaitWeb(
        WebRequestHelper::PostJsonWithHeads(server_.Url("h"), "{}", {{"X-Sign", "abc"}, {"X-Time", "12"}}));
    ASSERT_TRUE(ok.Value);
    EXPECT_EQ(ok.Value->code, 1);
    EXPECT_FALSE(ok.Value->message);
    const auto sent = server_.RequestsFor("/h").at(0);
    EXPECT_EQ(sent.Header("X-Sign"), "abc");
    EXPECT_EQ(sent.Header("X-Time"), "12");

    const auto failed = AwaitWeb(WebRequestHelper::PostJsonWithHeads(server_.Url("fail"), "{}", {}));
    ASSERT_TRUE(failed.Value);
    EXPECT_EQ(failed.Value->code, 3);
    EXPECT_EQ(failed.Value->message, "HTTP/1.1 500 Internal Server Error");
}

TEST_F(WebRequestHelperThreadTest, PostJsonWithRequestReturnsTheAnswer)
{
    server_.Serve("/r", {.Body = "{\"code\":200}"});
    server_.Serve("/empty", {.Body = ""});
    EXPECT_EQ(AwaitWeb(WebRequestHelper::PostJsonWithRequest(server_.Url("r"), "{}")).Value,
              "{\"code\":200}");
    EXPECT_EQ(AwaitWeb(WebRequestHelper::PostJsonWithRequest(server_.Url("empty"), "{}")).Value, "");
}

TEST_F(WebRequestHelperThreadTest, PostJsonWithRequestParsesTheAnswer)
{
    server_.Serve("/r", {.Body = R"({"code":200,"message":"ok"})"});
    server_.Serve("/empty", {.Body = ""});
    const UpFileResult sent(7, "hi");
    const auto parsed = AwaitWeb(WebRequestHelper::PostJsonWithRequest<UpFileResult>(server_.Url("r"), sent));
    ASSERT_TRUE(parsed.Value) << parsed.FaultMessage();
    EXPECT_EQ(parsed.Value->code, 200);
    EXPECT_EQ(parsed.Value->message, "ok");
    const std::string body = server_.RequestsFor("/r").at(0).Body;
    EXPECT_NE(body.find(R"("code" : 7)"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("message" : "hi")"), std::string::npos) << body;

    const auto empty =
        AwaitWeb(WebRequestHelper::PostJsonWithRequest<UpFileResult>(server_.Url("empty"), "{}"));
    ASSERT_TRUE(empty.Value);
    EXPECT_EQ(empty.Value->code, 0);
    EXPECT_FALSE(empty.Value->message);
}

TEST_F(WebRequestHelperThreadTest, PostFileSendsOneMultipartPart)
{
    server_.Serve("/up load", {.Body = "{\"code\":200}"});
    const auto outcome =
        AwaitWeb(WebRequestHelper::PostFile(server_.Url("up load"), AsBytes("file bytes"), "file", "a.log"));
    ASSERT_TRUE(outcome.Value);
    EXPECT_EQ((*outcome.Value)->Text(), "{\"code\":200}") << (*outcome.Value)->Error();
    const auto sent = server_.RequestsFor("/up load").at(0);
    const std::string type = sent.Header("Content-Type");
    ASSERT_TRUE(type.starts_with("multipart/form-data; boundary=----")) << type;
    const std::string boundary = type.substr(type.find('=') + 1);
    EXPECT_EQ(sent.Body, "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.log\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\nfile bytes\r\n--" +
                             boundary + "--\r\n");
}

}  // namespace
}  // namespace Vyr::Client
