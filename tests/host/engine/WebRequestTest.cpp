#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/errors/Exception.h"
#include "host/engine/ManualClockDriver.h"
#include "host/engine/WebRequest.h"
#include "tests/support/ContentServer.h"
#include "tests/support/PngImage.h"
#include "tests/support/TempFolder.h"

namespace Vyr::Engine
{
namespace
{

using Testing::ContentServer;
using Testing::PathScript;
using Testing::PatternBody;
using Testing::PumpWebRequestsUntil;
using Testing::RangeMode;
using Testing::ReadTextFile;
using Testing::SolidPng;
using Testing::TempFolder;
using Testing::WriteTextFile;

void Finish(WebRequest& request)
{
    ASSERT_TRUE(PumpWebRequestsUntil([&] { return request.IsDone(); }));
}

class WebRequestThreadTest : public ::testing::Test
{
protected:
    void TearDown() override { WebRequest::SetTrustedCaFiles({}); }

    [[nodiscard]] std::filesystem::path Path(std::string_view name) const { return folder_.Path() / name; }

    TempFolder folder_;
    ContentServer server_{2};
};

TEST_F(WebRequestThreadTest, GetBuffersTheBodyAndSendsHeaders)
{
    const std::string body = PatternBody(300000);
    server_.Serve("/data.bin", {.Body = body});
    auto request = WebRequest::Get(server_.Url("data.bin?v=7&x=y"));
    request->SetRequestHeader("Cache-Control", "no-cache");
    request->SetRequestHeader("X-Test", "one");
    request->SetRequestHeader("x-test", "two");  // replaces, names compare without case
    request->SendWebRequest();
    EXPECT_FALSE(request->IsDone());
    Finish(*request);

    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), body);
    EXPECT_EQ(request->DownloadedBytes(), body.size());
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0F);
    EXPECT_EQ(request->GetResponseHeader("content-length"), std::to_string(body.size()));

    const auto log = server_.RequestsFor("/data.bin");
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0].Method, "GET");
    EXPECT_EQ(log[0].Query, "v=7&x=y");
    EXPECT_EQ(log[0].Header("Cache-Control"), "no-cache");
    EXPECT_EQ(log[0].Header("X-Test"), "two");
}

struct StatusCase
{
    int Status;
    std::string Body;
    std::string Error;
};

TEST_F(WebRequestThreadTest, ErrorStatusesAreProtocolErrorsWithTheirPage)
{
    const auto cases = std::to_array<StatusCase>({
        {404, "no such thing", "HTTP/1.1 404 Not Found"},
        {500, "it broke", "HTTP/1.1 500 Internal Server Error"},
        {403, "", "HTTP/1.1 403 Forbidden"},
    });
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.Status);
        server_.Serve("/status", {.Body = item.Body, .Status = item.Status});
        auto request = WebRequest::Get(server_.Url("status"));
        request->SendWebRequest();
        Finish(*request);
        EXPECT_EQ(request->Result(), WebRequestResult::ProtocolError);
        EXPECT_EQ(request->ResponseCode(), item.Status);
        EXPECT_EQ(request->Error(), item.Error);
        EXPECT_EQ(request->Text(), item.Body);
    }
}

TEST_F(WebRequestThreadTest, FailuresThenSuccessFollowTheScript)
{
    server_.Serve("/flaky", {.Body = "fine", .FailuresBeforeSuccess = 2, .FailureStatus = 503});
    std::vector<long> codes;
    for (int i = 0; i < 3; ++i)
    {
        auto request = WebRequest::Get(server_.Url("flaky"));
        request->SendWebRequest();
        Finish(*request);
        codes.push_back(request->ResponseCode());
    }
    EXPECT_EQ(codes, (std::vector<long>{503, 503, 200}));
}

TEST_F(WebRequestThreadTest, PostSendsTheRawBodyAndContentType)
{
    server_.Serve("/post", {.Body = "{\"code\":1}"});
    auto request = WebRequest::Post(server_.Url("post"), std::string_view("{\"a\":\"\xE4\xBD\xA0\"}"),
                                    "application/json");
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Text(), "{\"code\":1}");
    const auto log = server_.RequestsFor("/post");
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0].Method, "POST");
    EXPECT_EQ(log[0].Body, "{\"a\":\"\xE4\xBD\xA0\"}");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
    EXPECT_FALSE(log[0].HasHeader("Expect"));
}

TEST_F(WebRequestThreadTest, PostFormEncodesPairsInOrder)
{
    server_.Serve("/form", {.Body = "ok"});
    auto request = WebRequest::PostForm(server_.Url("form"), {{"b", "x y&z"}, {"a", "1"}, {"名", "值"}});
    request->SendWebRequest();
    Finish(*request);
    const auto log = server_.RequestsFor("/form");
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0].Body, "b=x%20y%26z&a=1&%E5%90%8D=%E5%80%BC");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestThreadTest, RedirectsAreFollowed)
{
    server_.Serve("/new", {.Body = "moved here"});
    server_.Serve("/old", {.RedirectTo = "/new"});
    auto request = WebRequest::Get(server_.Url("old"));
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Text(), "moved here");
    EXPECT_EQ(server_.RequestsFor("/old").size(), 1U);
    EXPECT_EQ(server_.RequestsFor("/new").size(), 1U);
}

TEST_F(WebRequestThreadTest, StateChangesOnlyInPumpAndCompletionsRunThere)
{
    server_.Serve("/slow", {.Body = PatternBody(1000), .StallAfter = 500});
    auto request = WebRequest::Get(server_.Url("slow"));
    int completions = 0;
    WebRequestAsyncOperation& operation = request->SendWebRequest();
    operation.OnCompleted([&] { ++completions; });
    ASSERT_TRUE(PumpWebRequestsUntil([&] { return request->DownloadedBytes() == 500; }));
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.5F);

    server_.ReleaseStalled();  // the server drops the connection short of the length
    WebRequest::WaitForNetwork(std::chrono::seconds(5));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(completions, 0);
    Finish(*request);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(request->Error().empty());

    bool late = false;
    operation.OnCompleted([&] { late = true; });  // already done: runs at once
    EXPECT_TRUE(late);
    EXPECT_THROW(request->SendWebRequest(), InvalidOperationException);
    EXPECT_THROW(request->SetRequestHeader("A", "b"), InvalidOperationException);
}

TEST_F(WebRequestThreadTest, CompletionsRunInTheFramesOfEachEngine)
{
    server_.Serve("/a", {.Body = "frame"});
    for (int engine = 0; engine < 2; ++engine)  // a second engine gets the pump again
    {
        SCOPED_TRACE(engine);
        ManualClockDriver driver;
        auto request = WebRequest::Get(server_.Url("a"));
        bool completed = false;
        request->SendWebRequest().OnCompleted([&] { completed = true; });
        for (int frame = 0; frame < 400 && !completed; ++frame)
        {
            WebRequest::WaitForNetwork(std::chrono::milliseconds(50));
            EXPECT_FALSE(request->IsDone());
            driver.StepFrame();
        }
        EXPECT_TRUE(completed);
        EXPECT_EQ(request->Text(), "frame");
    }
}

TEST_F(WebRequestThreadTest, IdleTimeoutCountsFrameTimeWithoutNewBytes)
{
    server_.Serve("/stall", {.Body = PatternBody(1000), .StallAfter = 10});
    ManualClockDriver driver;
    auto request = WebRequest::Get(server_.Url("stall"));
    request->SetIdleTimeout(std::chrono::seconds(30));
    request->SendWebRequest();
    for (int frame = 0; frame < 400 && request->DownloadedBytes() < 10; ++frame)
    {
        WebRequest::WaitForNetwork(std::chrono::milliseconds(50));
        driver.StepFrame();  // frame time stands still: no idle time passes
    }
    ASSERT_EQ(request->DownloadedBytes(), 10U);
    driver.StepFrames(1, std::chrono::seconds(30));
    EXPECT_FALSE(request->IsDone());
    driver.StepFrames(1, std::chrono::milliseconds(1));
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request timeout: no data for 30000 ms");
}

// Takes an upload only as fast as the test lets it, and never answers.
class SlowReader
{
public:
    SlowReader()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(listener_, 1), 0);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread(
            [this]
            {
                const int connection = accept(listener_, nullptr, nullptr);
                std::vector<char> buffer(1 << 20);
                while (!stop_)
                {
                    if (allowed_ > 0)
                    {
                        const auto got = recv(connection, buffer.data(), buffer.size(), MSG_DONTWAIT);
                        if (got > 0)
                        {
                            allowed_ -= static_cast<long>(got);
                        }
                    }
                    int waiting = 0;
                    ioctl(connection, FIONREAD, &waiting);
                    waiting_ = waiting;
                    std::this_thread::yield();
                }
                close(connection);
            });
    }
    SlowReader(const SlowReader&) = delete;
    SlowReader& operator=(const SlowReader&) = delete;
    SlowReader(SlowReader&&) = delete;
    SlowReader& operator=(SlowReader&&) = delete;
    ~SlowReader()
    {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }

    [[nodiscard]] int Port() const { return port_; }
    void Allow(long bytes) { allowed_ += bytes; }
    [[nodiscard]] bool Drained() const { return allowed_ <= 0; }
    [[nodiscard]] int Waiting() const { return waiting_; }

private:
    int listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long> allowed_{0};
    std::atomic<int> waiting_{0};
    std::thread thread_;
};

TEST_F(WebRequestThreadTest, IdleTimeoutCountsUploadedBytesToo)
{
    SlowReader reader;
    ManualClockDriver driver;
    auto request =
        WebRequest::Post("http://127.0.0.1:" + std::to_string(reader.Port()) + "/up",
                         std::vector<std::byte>(std::size_t{64} << 20), "application/octet-stream");
    request->SetIdleTimeout(std::chrono::seconds(30));
    request->SendWebRequest();
    const auto stillFrames = [&](const std::function<bool()>& until)
    {
        for (int frame = 0; frame < 400 && !until(); ++frame)
        {
            WebRequest::WaitForNetwork(std::chrono::milliseconds(10));
            driver.StepFrame();
        }
        ASSERT_TRUE(until());
    };
    stillFrames([&] { return reader.Waiting() > 0; });
    driver.StepFrames(1, std::chrono::seconds(20));
    // The server takes some of the body; the client sends more of it.
    reader.Allow(4L << 20);
    stillFrames([&] { return reader.Drained() && reader.Waiting() > 0; });
    for (int frame = 0; frame < 10; ++frame)
    {
        WebRequest::WaitForNetwork(std::chrono::milliseconds(20));
        driver.StepFrame();
    }
    driver.StepFrames(1, std::chrono::seconds(20));
    EXPECT_FALSE(request->IsDone()) << request->Error();
    driver.StepFrames(1, std::chrono::seconds(11));
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Request timeout: no data for 30000 ms");
}

// A header of 1 MB, in one line or in many, fails with a text that names the cause (libcurl's
// own report of it is "Out of memory").
TEST_F(WebRequestThreadTest, AnOversizedResponseHeaderSaysSo)
{
    std::vector<std::pair<std::string, std::string>> manyLines;
    manyLines.reserve(20);
    for (int i = 0; i < 20; ++i)
    {
        manyLines.emplace_back("X-Pad" + std::to_string(i), std::string(50000, 'p'));
    }
    const std::vector<std::pair<std::string, std::string>> oneLine{
        {"X-Pad", std::string(std::size_t{1} << 20U, 'p')}};
    for (const auto& headers : {oneLine, manyLines})
    {
        server_.Serve("/big-header", {.Body = "x", .Headers = headers});
        auto request = WebRequest::Get(server_.Url("big-header"));
        request->SendWebRequest();
        Finish(*request);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->Error(), "The response header is larger than 102400 bytes");
    }
    server_.Serve("/big-header", {.Body = "x", .Headers = {{"X-Pad", std::string(90000, 'p')}}});
    auto request = WebRequest::Get(server_.Url("big-header"));
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
}

WebResponseStart AnswerStart(long status, std::optional<std::uint64_t> length = std::nullopt)
{
    WebResponseStart start;
    start.StatusCode = status;
    start.ContentLength = length;
    return start;
}

TEST(DownloadHandlerBufferTest, ABodyWithoutALengthStopsAtTheCap)
{
    DownloadHandlerBuffer::SetMaxBodySize(10);
    DownloadHandlerBuffer handler;
    EXPECT_EQ(handler.Begin(AnswerStart(200)), "");
    DownloadHandlerBuffer::SetMaxBodySize(
        DownloadHandlerBuffer::DefaultMaxBodySize);  // the answer keeps its cap
    const std::vector<std::byte> chunk(6, std::byte{1});
    EXPECT_EQ(handler.Receive(chunk), "");
    EXPECT_NE(handler.Receive(chunk), "");
    EXPECT_EQ(handler.Data().size(), 6U);

    DownloadHandlerBuffer::SetMaxBodySize(10);
    DownloadHandlerBuffer announced;
    EXPECT_NE(announced.Begin(AnswerStart(200, 11)), "");
    DownloadHandlerBuffer::SetMaxBodySize(DownloadHandlerBuffer::DefaultMaxBodySize);
}

TEST_F(WebRequestThreadTest, TimeoutEndsAStalledRequest)
{
    server_.Serve("/stall", {.Body = PatternBody(1000), .StallAfter = 10});
    auto request = WebRequest::Get(server_.Url("stall"));
    request->SetTimeout(1);
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request timeout");
}

TEST_F(WebRequestThreadTest, AbortIsImmediateAndItsCompletionRunsInThePump)
{
    server_.Serve("/stall", {.Body = PatternBody(1000), .StallAfter = 100});
    const auto path = Path("aborted.bin");
    auto request = std::make_unique<WebRequest>(server_.Url("stall"), "GET");
    auto handler = std::make_unique<DownloadHandlerFile>(path.string(), true);
    handler->SetRemoveFileOnAbort(true);
    request->SetDownloadHandler(std::move(handler));
    int completions = 0;
    request->SendWebRequest().OnCompleted([&] { ++completions; });
    ASSERT_TRUE(PumpWebRequestsUntil([&] { return request->DownloadedBytes() == 100; }));
    EXPECT_TRUE(std::filesystem::exists(path));

    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(completions, 0);
    WebRequest::Pump();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestThreadTest, AbortJustAfterTheTransferEndedStillRemovesTheFile)
{
    server_.Serve("/small", {.Body = "abc"});
    const auto path = Path("small.bin");
    auto request = std::make_unique<WebRequest>(server_.Url("small"), "GET");
    auto handler = std::make_unique<DownloadHandlerFile>(path.string(), true);
    handler->SetRemoveFileOnAbort(true);
    request->SetDownloadHandler(std::move(handler));
    request->SendWebRequest();
    // The file is flushed when the network thread closes it: the transfer has ended, unpublished.
    std::error_code error;
    for (int i = 0; i < 500 && std::filesystem::file_size(path, error) != 3; ++i)
    {
        WebRequest::WaitForNetwork(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(std::filesystem::file_size(path, error), 3U);
    request->Abort();
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WebRequestThreadTest, DestroyingARunningRequestDropsItsCompletion)
{
    server_.Serve("/stall", {.Body = PatternBody(1000), .StallAfter = 1});
    bool called = false;
    {
        auto request = WebRequest::Get(server_.Url("stall"));
        request->SendWebRequest().OnCompleted([&] { called = true; });
        ASSERT_TRUE(PumpWebRequestsUntil([&] { return request->DownloadedBytes() == 1; }));
    }
    WebRequest::Pump();
    EXPECT_FALSE(called);
}

TEST_F(WebRequestThreadTest, UnusableAddressesFailThatRequestOnly)
{
    const std::string cases[] = {server_.Url("a b.txt"), "ftp://127.0.0.1/x", "not an address",
                                 server_.Url("a.txt") + std::string(1, '\0') + "b.txt"};
    server_.Serve("/a.txt", {.Body = "not the address asked for"});
    for (const auto& url : cases)
    {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->SendWebRequest();
        EXPECT_FALSE(request->IsDone());
        Finish(*request);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_NE(request->Error().find(url), std::string::npos) << request->Error();
    }
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(WebRequestThreadTest, DestroyingARequestWithAnUnusableAddressBeforeThePumpReturns)
{
    // Only unusable addresses here: such a request never reaches the network thread, so its
    // destruction must not wait for that thread to let go of it.
    bool called = false;
    {
        auto request = WebRequest::Get(server_.Url("a b.txt"));
        request->SendWebRequest().OnCompleted([&] { called = true; });
    }
    WebRequest::Pump();
    EXPECT_FALSE(called);
}

TEST_F(WebRequestThreadTest, RefusedConnectionIsAConnectionError)
{
    int port = 0;
    {
        const ContentServer gone;
        port = gone.Port();
    }
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x");
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(WebRequestThreadTest, FileAddressesReadPackagedFiles)
{
    WriteTextFile(Path("packaged.txt"), "inside the package");
    auto request = WebRequest::Get("file://" + Path("packaged.txt").string());
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Text(), "inside the package");
    EXPECT_EQ(request->ResponseCode(), 0);

    auto missing = WebRequest::Get("file://" + Path("missing.txt").string());
    missing->SendWebRequest();
    Finish(*missing);
    EXPECT_EQ(missing->Result(), WebRequestResult::ConnectionError);
}

// The first bytes of a PNG file, up to its size: no image data follows.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string png = "\x89PNG\r\n\x1A\n";
    png += std::string("\0\0\0\x0D", 4) + "IHDR";
    for (const std::uint32_t value : {width, height})
    {
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            png += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU);
        }
    }
    png += std::string("\x08\x06\0\0\0", 5);
    return png;
}

TEST_F(WebRequestThreadTest, TextureRequestsDecodeThePng)
{
    server_.Serve("/logo.png",
                  {.Body = SolidPng(64, 32, {10, 20, 30, 255}, {1, 2, 3, 4}), .ContentType = "image/png"});
    server_.Serve("/logo.txt", {.Body = "not an image"});
    server_.Serve("/header.png", {.Body = PngHeaderOnly(64, 32), .ContentType = "image/png"});
    auto request = WebRequest::GetTexture(server_.Url("logo.png"));
    request->SendWebRequest();
    Finish(*request);
    ASSERT_EQ(request->Result(), WebRequestResult::Success);
    const Texture2D* texture = request->TextureHandler()->Texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 64);
    EXPECT_EQ(texture->Height(), 32);
    EXPECT_EQ(texture->PixelAt(0, 0), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(texture->PixelAt(63, 31), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));

    for (const char* path : {"logo.txt", "header.png"})
    {
        SCOPED_TRACE(path);
        auto wrong = WebRequest::GetTexture(server_.Url(path));
        wrong->SendWebRequest();
        Finish(*wrong);
        EXPECT_EQ(wrong->Result(), WebRequestResult::DataProcessingError);
        EXPECT_EQ(wrong->TextureHandler()->Texture(), nullptr);
    }
}

TEST_F(WebRequestThreadTest, TlsChecksTheCertificateAndTrustsTheConfiguredAuthority)
{
    ContentServer secure(1, true);
    secure.Serve("/secret", {.Body = "over tls"});
    auto untrusted = WebRequest::Get(secure.Url("secret"));
    untrusted->SendWebRequest();
    Finish(*untrusted);
    EXPECT_EQ(untrusted->Result(), WebRequestResult::ConnectionError);

    WebRequest::SetTrustedCaFiles({secure.CaFile()});
    auto trusted = WebRequest::Get(secure.Url("secret"));
    trusted->SendWebRequest();
    Finish(*trusted);
    EXPECT_EQ(trusted->Result(), WebRequestResult::Success) << trusted->Error();
    EXPECT_EQ(trusted->Text(), "over tls");
}

struct TlsCase
{
    const char* Name;
    std::string CertificateName;  // empty: issued for 127.0.0.1
    bool TrustSigner;             // else only another test authority is trusted
    const char* ErrorPart;        // empty: the request succeeds
};

TEST_F(WebRequestThreadTest, TlsAcceptsOnlyATrustedCertificateIssuedForTheHost)
{
    const ContentServer stranger(1, true);
    const auto cases = std::to_array<TlsCase>({
        {"issued for the host by the trusted authority", "", true, ""},
        {"issued for another name by the trusted authority", "other.invalid", true, "subject name"},
        {"issued for the host by an authority not trusted", "", false, "certificate problem"},
    });
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.Name);
        ContentServer secure(1, true, item.CertificateName);
        secure.Serve("/secret", {.Body = "over tls"});
        WebRequest::SetTrustedCaFiles({item.TrustSigner ? secure.CaFile() : stranger.CaFile()});
        auto request = WebRequest::Get(secure.Url("secret"));
        request->SendWebRequest();
        Finish(*request);
        if (std::string_view(item.ErrorPart).empty())
        {
            EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
            EXPECT_EQ(request->Text(), "over tls");
            continue;
        }
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_NE(request->Error().find(item.ErrorPart), std::string::npos) << request->Error();
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_TRUE(request->Data().empty());
        // Refused in the handshake: not even the request line reached the server.
        EXPECT_TRUE(secure.Requests().empty());
    }
}

// ---- File handler: the target file only ever holds bytes of the file being fetched. ----

struct ResumeCase
{
    const char* Name;
    std::size_t Partial;  // bytes already in the file
    std::size_t RangeAt;  // "Range: bytes=N-"; npos for none
    long Code;
    WebRequestResult Result;
    RangeMode Ranges;
    bool WholeFileAfter;  // else: empty file after
};

TEST_F(WebRequestThreadTest, FileHandlerResumesOnlyWhenTheAnswerContinuesTheFile)
{
    constexpr std::size_t kNone = std::string::npos;
    const std::string body = PatternBody(5000);
    const auto cases = std::to_array<ResumeCase>({
        {"no partial file", 0, kNone, 200, WebRequestResult::Success, RangeMode::Honour, true},
        {"range honoured", 1000, 1000, 206, WebRequestResult::Success, RangeMode::Honour, true},
        {"range ignored rewrites from 0", 1000, 1000, 200, WebRequestResult::Success, RangeMode::Ignore,
         true},
        {"416 on a whole file", 5000, 5000, 416, WebRequestResult::Success, RangeMode::Honour, true},
        {"416 past the end empties the file", 6000, 6000, 416, WebRequestResult::ProtocolError,
         RangeMode::Honour, false},
        {"range not at the file's end", 1000, 400, 206, WebRequestResult::DataProcessingError,
         RangeMode::Honour, false},
    });
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.Name);
        server_.Serve("/file.bin", {.Body = body, .Ranges = item.Ranges});
        const auto path = Path("file.bin");
        std::filesystem::remove(path);
        if (item.Partial > 0)
        {
            WriteTextFile(
                path, item.Partial <= body.size() ? body.substr(0, item.Partial) : PatternBody(item.Partial));
        }
        auto request = std::make_unique<WebRequest>(server_.Url("file.bin"), "GET");
        request->SetDownloadHandler(std::make_unique<DownloadHandlerFile>(path.string(), true));
        if (item.RangeAt != kNone)
        {
            request->SetRequestHeader("Range", "bytes=" + std::to_string(item.RangeAt) + "-");
        }
        request->SendWebRequest();
        Finish(*request);
        EXPECT_EQ(request->Result(), item.Result) << request->Error();
        EXPECT_EQ(request->ResponseCode(), item.Code);
        if (item.WholeFileAfter)
        {
            EXPECT_EQ(ReadTextFile(path), body);
        }
        else
        {
            EXPECT_EQ(std::filesystem::file_size(path), 0U);
        }
    }
}

TEST_F(WebRequestThreadTest, FileHandlerNeverWritesErrorPages)
{
    server_.Serve("/missing.bin", {.Body = "error page", .Status = 404});
    const auto fresh = Path("fresh.bin");
    const auto partial = Path("partial.bin");
    WriteTextFile(partial, "keep me");
    for (const auto& path : {fresh, partial})
    {
        auto request = std::make_unique<WebRequest>(server_.Url("missing.bin"), "GET");
        request->SetDownloadHandler(std::make_unique<DownloadHandlerFile>(path.string(), true));
        request->SendWebRequest();
        Finish(*request);
        EXPECT_EQ(request->Result(), WebRequestResult::ProtocolError);
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(ReadTextFile(partial), "keep me");
}

TEST_F(WebRequestThreadTest, FileHandlerFailsAnAnswerThatIsNotTheFile)
{
    // A final answer that is neither the file nor an error (a 304, a redirect without a target)
    // writes nothing, so the request must not read as a finished download.
    server_.Serve("/other.bin", {.Body = "", .Status = 304});
    const auto partial = Path("partial.bin");
    WriteTextFile(partial, "keep me");
    auto request = std::make_unique<WebRequest>(server_.Url("other.bin"), "GET");
    request->SetDownloadHandler(std::make_unique<DownloadHandlerFile>(partial.string(), true));
    request->SetRequestHeader("Range", "bytes=7-");
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->ResponseCode(), 304);
    EXPECT_NE(request->Result(), WebRequestResult::Success);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(ReadTextFile(partial), "keep me");
}

TEST_F(WebRequestThreadTest, CutBodyKeepsTheReceivedBytesForAResume)
{
    const std::string body = PatternBody(200000);
    server_.Serve("/cut.bin", {.Body = body, .CutAfter = 70000});
    const auto path = Path("cut.bin");
    auto request = std::make_unique<WebRequest>(server_.Url("cut.bin"), "GET");
    request->SetDownloadHandler(std::make_unique<DownloadHandlerFile>(path.string(), true));
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(ReadTextFile(path), body.substr(0, 70000));
}

TEST_F(WebRequestThreadTest, UnwritableFileIsADataProcessingError)
{
    server_.Serve("/x.bin", {.Body = "bytes"});
    auto request = std::make_unique<WebRequest>(server_.Url("x.bin"), "GET");
    request->SetDownloadHandler(
        std::make_unique<DownloadHandlerFile>((Path("no-such-folder") / "x.bin").string(), false));
    request->SendWebRequest();
    Finish(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_NE(request->Error().find("Cannot open file"), std::string::npos);
}

}  // namespace
}  // namespace Vyr::Engine
