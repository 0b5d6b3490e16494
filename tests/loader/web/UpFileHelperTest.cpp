#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "loader/web/UpFileHelper.h"
#include "tests/support/ContentServerTasks.h"
#include "tests/support/GameReset.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace Vyr
{
namespace
{

using Testing::AwaitWeb;
using Testing::ContentServer;

class UpFileHelperThreadTest : public ::testing::Test
{
protected:
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder_.Path() / name, std::ios::binary) << text;
    }

    Testing::GameReset reset_;
    Testing::LogCapture log_;
    ContentServer server_;
    // A private folder per test: ctest runs the tests of this program side by side, and two
    // runs of the suite may share the machine.
    Testing::TempFolder folder_;
};

TEST_F(UpFileHelperThreadTest, DeletesOnlyTheFilesTheServerAccepted)
{
    server_.Serve("/upload", {.Respond = [](const Testing::RecordedRequest& request) {
                      return request.Body.find("second") != std::string::npos ? R"({"code":500})"
                                                                              : R"({"code":200})";
                  }});
    Write("a.log", "first");
    Write("b.log", "second");
    Write("c.log", "third");
    std::filesystem::create_directories(folder_ / "sub");  // only the top level is sent
    const auto outcome = AwaitWeb(UpFileHelper::UpFileWeb(server_.Url("upload"), folder_.Path().string()));
    EXPECT_FALSE(outcome.Fault) << outcome.FaultMessage();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "a.log"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "b.log"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "c.log"));
    EXPECT_TRUE(log_.Lines("Error").empty());
    const auto sent = server_.RequestsFor("/upload");
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_NE(sent[0].Body.find("name=\"file\"; filename=\""), std::string::npos);
}

TEST_F(UpFileHelperThreadTest, FailedUploadsAreLoggedAndKept)
{
    server_.Serve("/upload", {.Body = "down", .Status = 503});
    Write("a.log", "first");
    const auto outcome = AwaitWeb(UpFileHelper::UpFileWeb(server_.Url("upload"), folder_.Path().string()));
    EXPECT_FALSE(outcome.Fault);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "a.log"));
    ASSERT_EQ(log_.Lines("Error").size(), 1U);
    EXPECT_EQ(log_.Lines("Error")[0], "HTTP/1.1 503 Service Unavailable");
}

TEST_F(UpFileHelperThreadTest, NothingToDoCompletesAtOnce)
{
    EXPECT_TRUE(AwaitWeb(UpFileHelper::UpFileWeb(server_.Url("upload"), folder_ / "missing")).Done);
    EXPECT_TRUE(AwaitWeb(UpFileHelper::UpFileWeb("", folder_.Path().string())).Done);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(UpFileHelperThreadTest, AFileNameThatWouldForgeHeadersStopsTheUploads)
{
    server_.Serve("/upload", {.Body = R"({"code":200})"});
    Write("bad\".log", "x");
    const auto outcome = AwaitWeb(UpFileHelper::UpFileWeb(server_.Url("upload"), folder_.Path().string()));
    EXPECT_NE(outcome.FaultMessage().find("double quote"), std::string::npos);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(std::filesystem::exists(folder_ / "bad\".log"));
}

}  // namespace
}  // namespace Vyr
