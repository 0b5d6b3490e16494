#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "core/reflection/AssemblyHelper.h"
#include "core/reflection/TypeRegistry.h"
#include "loader/LoaderAssembly.h"
#include "loader/web/WebRequestAsync.h"
#include "runtime/entities/Scene.h"
#include "tests/runtime/RuntimeWorld.h"
#include "tests/support/ContentServerTasks.h"

namespace Vyr
{
namespace
{

using Testing::ContentServer;
using Testing::TaskOutcome;

class WebRequestAsyncThreadTest : public ::testing::Test
{
protected:
    WebRequestAsyncThreadTest() { Events().Add(AssemblyHelper::GetAssemblyTypes({&LoaderAssembly()})); }

    static EventSystem& Events() { return Testing::RuntimeWorld::Events(); }

    WebRequestAsync& NewRequest() { return *Testing::RuntimeWorld::TopScene().AddChild<WebRequestAsync>(); }

    // Frames: the web pump, then the entity updates, until the task ends.
    static void Run(const std::shared_ptr<TaskOutcome<void>>& outcome)
    {
        for (int i = 0; i < 2000 && !outcome->Done; ++i)
        {
            Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(10));
            Engine::WebRequest::Pump();
            Events().Update();
        }
        ASSERT_TRUE(outcome->Done);
    }

    static std::shared_ptr<TaskOutcome<void>> Start(VyrTask task)
    {
        auto outcome = std::make_shared<TaskOutcome<void>>();
        Testing::Detail::Observe(std::move(task), outcome);
        return outcome;
    }

    Testing::RuntimeWorld world_;
    ContentServer server_;
};

TEST_F(WebRequestAsyncThreadTest, TheEntityIsARegisteredTypeMadeByTypeAndSeenByTheScan)
{
    const TypeInfo* type = TypeRegistry::Instance().Find("Vyr.WebRequestAsync");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Base(), &TypeOf<Entity>());
    EXPECT_EQ(&Events().GetType("Vyr.WebRequestAsync"), type);

    Entity* created = Testing::RuntimeWorld::TopScene().AddComponent(typeid(WebRequestAsync));
    EXPECT_NE(dynamic_cast<WebRequestAsync*>(created), nullptr);
    const auto fetched = ObjectPool::Instance()->Fetch(typeid(WebRequestAsync));
    EXPECT_NE(dynamic_cast<WebRequestAsync*>(fetched.get()), nullptr);
}

TEST_F(WebRequestAsyncThreadTest, DownloadCompletesInTheFrameTheRequestIsDone)
{
    server_.Serve("/a b.txt", {.Body = "hello"});
    WebRequestAsync& request = NewRequest();
    auto outcome = Start(request.DownloadAsync(server_.Url("a b.txt")));
    Run(outcome);
    EXPECT_FALSE(outcome->Fault) << outcome->FaultMessage();
    EXPECT_EQ(request.text(), "hello");
    EXPECT_EQ(request.ByteDownloaded(), 5U);
    EXPECT_FLOAT_EQ(request.Progress(), 1.0F);
    EXPECT_EQ(server_.Requests().at(0).Path, "/a b.txt");  // sent as a%20b.txt
    request.Dispose();
    request.Dispose();  // the second time does nothing
    EXPECT_EQ(request.Request, nullptr);
}

TEST_F(WebRequestAsyncThreadTest, FailuresAndCancelFailTheTask)
{
    server_.Serve("/gone", {.Body = "", .Status = 404});
    server_.Serve("/stall", {.Body = std::string(100, 'x'), .StallAfter = 1});
    WebRequestAsync& failing = NewRequest();
    auto failed = Start(failing.DownloadAsync(server_.Url("gone")));
    Run(failed);
    EXPECT_EQ(failed->FaultMessage(), "request error: HTTP/1.1 404 Not Found");

    WebRequestAsync& cancelled = NewRequest();
    auto stopped = Start(cancelled.DownloadAsync(server_.Url("stall")));
    cancelled.isCancel = true;
    Run(stopped);
    EXPECT_EQ(stopped->FaultMessage(), "request error: ");
    EXPECT_FALSE(cancelled.Request->IsDone());  // the cancel flag does not abort
    cancelled.Dispose();
    server_.ReleaseStalled();
}

TEST_F(WebRequestAsyncThreadTest, DisposingARunningRequestReleasesItsWaiters)
{
    server_.Serve("/stall", {.Body = std::string(100, 'x'), .StallAfter = 1});
    WebRequestAsync& request = NewRequest();
    auto outcome = Start(request.DownloadAsync(server_.Url("stall")));
    request.Dispose();
    Engine::WebRequest::Pump();
    Events().Update();
    // No frame is left waiting on a task nobody will complete: the observer is gone with it.
    EXPECT_FALSE(outcome->Done);
    EXPECT_EQ(outcome.use_count(), 1);
    server_.ReleaseStalled();
}

TEST_F(WebRequestAsyncThreadTest, TextureAddressesAreSentAsGiven)
{
    server_.Serve("/logo.png", {.Body = "not a png"});
    WebRequestAsync& blank = NewRequest();
    auto malformed = Start(blank.GetTextureAsync(server_.Url("lo go.png")));
    Run(malformed);
    EXPECT_TRUE(malformed->FaultMessage().starts_with("request error: Malformed address"))
        << malformed->FaultMessage();

    WebRequestAsync& wrong = NewRequest();
    auto notImage = Start(wrong.GetTextureAsync(server_.Url("logo.png")));
    Run(notImage);
    EXPECT_EQ(notImage->FaultMessage(), "request error: The answer is not a PNG image");
    EXPECT_EQ(wrong.texture(), nullptr);
}

TEST_F(WebRequestAsyncThreadTest, PostsSendJsonFormsAndFiles)
{
    server_.Serve("/p q", {.Body = "ok"});
    WebRequestAsync& json = NewRequest();
    auto sentJson = Start(json.PostJson(server_.Url("p q"), std::string(R"({"a":1})")));
    Run(sentJson);
    WebRequestAsync& form = NewRequest();
    auto sentForm = Start(
        form.PostJson(server_.Url("p q"), std::vector<std::pair<std::string, std::string>>{{"k", "v w"}}));
    Run(sentForm);
    WebRequestAsync& file = NewRequest();
    const std::string bytes = "log";
    auto sentFile = Start(file.PostFile(server_.Url("p q"),
                                        {reinterpret_cast<const std::byte*>(bytes.data()),
                                         reinterpret_cast<const std::byte*>(bytes.data()) + bytes.size()},
                                        "file", "x.log"));
    Run(sentFile);
    const auto log = server_.RequestsFor("/p q");
    ASSERT_EQ(log.size(), 3U);
    EXPECT_EQ(log[0].Body, R"({"a":1})");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(log[1].Body, "k=v%20w");
    EXPECT_EQ(log[1].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(log[2].Header("Content-Type").starts_with("multipart/form-data; boundary=----"));
    EXPECT_NE(log[2].Body.find("filename=\"x.log\"\r\nContent-Type: application/octet-stream\r\n\r\nlog\r\n"),
              std::string::npos);
    EXPECT_EQ(json.text(), "ok");
}

}  // namespace
}  // namespace Vyr
