#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "loader/web/MultiUrlHttpClient.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"

namespace Vyr
{
namespace
{

using Testing::AwaitWeb;
using Testing::ContentServer;

struct LinkCase
{
    UrlList Urls;
    std::string Link;
    std::string Expected;
};

TEST(MultiUrlHttpClientTest, GetLinkFirst)
{
    const UrlList two = MakeUrlList({"http://a/", "http://b/"});
    const LinkCase cases[] = {
        {two, "", ""},
        {two, "http://x/y", "http://x/y"},
        {two, "https://x/y", "https://x/y"},
        {nullptr, "res/v.txt", "res/v.txt"},
        {MakeUrlList({}), "res/v.txt", "res/v.txt"},
        {two, "res/v.txt", "http://a/res/v.txt"},
        {two, "httpfiles/v.txt", "http://a/httpfiles/v.txt"},  // a folder named "http…" is relative
    };
    for (const auto& item : cases)
    {
        EXPECT_EQ(MultiUrlHttpClient::GetLinkFirst(item.Urls, item.Link), item.Expected) << item.Link;
    }
}

class MultiUrlHttpClientThreadTest : public ::testing::Test
{
public:
    MultiUrlHttpClientThreadTest() { MultiUrlHttpClient::Init(UrlList{}); }
    ~MultiUrlHttpClientThreadTest() override { MultiUrlHttpClient::Init(UrlList{}); }
    MultiUrlHttpClientThreadTest(const MultiUrlHttpClientThreadTest&) = delete;
    MultiUrlHttpClientThreadTest& operator=(const MultiUrlHttpClientThreadTest&) = delete;
    MultiUrlHttpClientThreadTest(MultiUrlHttpClientThreadTest&&) = delete;
    MultiUrlHttpClientThreadTest& operator=(MultiUrlHttpClientThreadTest&&) = delete;

protected:
    [[nodiscard]] UrlList Mirrors() const { return MakeUrlList({server_.BaseUrl(0), server_.BaseUrl(1)}); }

    Testing::GameReset reset_;
    Testing::LogCapture log_;
    ContentServer server_{2};
};

TEST_F(MultiUrlHttpClientThreadTest, AbsoluteLinkIsOneRequestWithoutTheList)
{
    server_.Serve("/v.txt", {.Body = "direct"});
    EXPECT_EQ(AwaitWeb(MultiUrlHttpClient::Get(server_.Url("v.txt", 1), 0.0F)).Value, "direct");
    EXPECT_EQ(server_.Requests().size(), 1U);
}

TEST_F(MultiUrlHttpClientThreadTest, FailsOverToTheNextMirror)
{
    server_.Serve(0, "/v.txt", {.Body = "", .Status = 404});
    server_.Serve(1, "/v.txt", {.Body = "second"});
    MultiUrlHttpClient::Init(Mirrors());
    EXPECT_EQ(AwaitWeb(MultiUrlHttpClient::Get("v.txt", 5.0F)).Value, "second");
    const auto errors = log_.Lines("Error");
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0],
              "result:ProtocolError link:" + server_.Url("v.txt", 0) + " error:HTTP/1.1 404 Not Found ");
    EXPECT_EQ(server_.Requests().at(1).Header("Cache-Control"),
              "no-cache, no-store, must-revalidate, access-control-allow-headers");
}

TEST_F(MultiUrlHttpClientThreadTest, AllMirrorsFailingNamesTheLastDescription)
{
    server_.Serve("/v.txt", {.Body = "", .Status = 500});
    const auto outcome = AwaitWeb(MultiUrlHttpClient::GetByUrls(Mirrors(), "v.txt", 0.0F));
    const std::string last =
        "result:ProtocolError link:" + server_.Url("v.txt", 1) + " error:HTTP/1.1 500 Internal Server Error ";
    EXPECT_TRUE(outcome.FaultMessage().starts_with(" " + last + " Vyr.Exception: http error ex:" + last))
        << outcome.FaultMessage();
    EXPECT_EQ(log_.Lines("Error").size(), 2U);
}

TEST_F(MultiUrlHttpClientThreadTest, AnAddressThatThrowsDoesNotEndTheFailover)
{
    // A negative time-out is refused when each request is built, so every address throws.
    server_.Serve("/v.txt", {.Body = "unreached"});
    const auto outcome = AwaitWeb(MultiUrlHttpClient::GetByUrls(Mirrors(), "v.txt", -1.0F));
    const auto errors = log_.Lines("Error");
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0], "Vyr.Exception: http request fail: " + server_.Url("v.txt", 0));
    EXPECT_EQ(errors[1], "Vyr.Exception: http request fail: " + server_.Url("v.txt", 1));
    const std::string fault = outcome.FaultMessage();
    EXPECT_TRUE(fault.starts_with(" " + errors[1] + "\n")) << fault;
    EXPECT_NE(fault.find("http error ex:" + errors[1] + "\n"), std::string::npos) << fault;
    EXPECT_NE(fault.find("ArgumentOutOfRangeException"), std::string::npos) << fault;
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(MultiUrlHttpClientThreadTest, EmptyOrMissingListFails)
{
    const auto empty = AwaitWeb(MultiUrlHttpClient::GetByUrls(MakeUrlList({}), "v.txt", 0.0F));
    EXPECT_TRUE(empty.FaultMessage().starts_with("  Vyr.Exception: http error ex:")) << empty.FaultMessage();
    const auto missing = AwaitWeb(MultiUrlHttpClient::Get("v.txt", 0.0F));
    EXPECT_TRUE(missing.FaultMessage().starts_with("  Vyr.NullReferenceException")) << missing.FaultMessage();
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(MultiUrlHttpClientThreadTest, RandomisedFetchesNameTheAddressWithoutTheValue)
{
    server_.Serve(0, "/v.txt", {.Body = "", .Status = 503});
    server_.Serve(1, "/v.txt", {.Body = "fresh"});
    MultiUrlHttpClient::Init(Mirrors());
    EXPECT_EQ(AwaitWeb(MultiUrlHttpClient::GetApendRand("v.txt", 0.0F)).Value, "fresh");
    for (const auto& request : server_.Requests())
    {
        EXPECT_TRUE(std::regex_match(request.Query, std::regex(R"(v=\d+)"))) << request.Query;
    }
    ASSERT_EQ(log_.Lines("Error").size(), 1U);
    EXPECT_EQ(log_.Lines("Error")[0], "result:ProtocolError link:" + server_.Url("v.txt", 0) +
                                          " error:HTTP/1.1 503 Service Unavailable ");
}

}  // namespace
}  // namespace Vyr
