#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/engine/WebRequestDownloadHandler.h"
#include "host/engine/WebRequestResult.h"
#include "host/engine/WebRequestUploadHandler.h"

// Internal to the engine's web requests: the state one request shares with the network thread,
// and the thread itself.
namespace Vyr::Engine::Detail
{

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct WebOutcome
{
    WebRequestResult Result = WebRequestResult::InProgress;
    std::string Error;
    long ResponseCode = 0;
    HeaderList ResponseHeaders;
};

struct WebTransfer
{
    // Fixed before the transfer starts; the network thread reads them afterwards.
    std::string Url;
    std::string Method;
    std::chrono::milliseconds Timeout{0};
    std::chrono::milliseconds IdleTimeout{0};
    HeaderList RequestHeaders;
    std::unique_ptr<UploadHandlerRaw> Upload;
    std::unique_ptr<DownloadHandler> Download;
    std::shared_ptr<const std::string> TrustedCaBundle;

    // Written by the network thread, read by Pump.
    std::atomic<std::uint64_t> ReceivedBytes{0};
    std::atomic<std::uint64_t> ExpectedBytes{0};  // 0 while unknown
    std::atomic<std::uint64_t> SentBytes{0};      // of the upload body

    // Network thread only: the transfer was handed to libcurl (an unusable address never is).
    bool Started = false;

    // Main thread only.
    bool Sent = false;
    bool Done = false;
    WebOutcome Outcome;
    std::uint64_t PublishedBytes = 0;
    std::uint64_t PublishedExpected = 0;
    std::uint64_t SeenSentBytes = 0;
    std::optional<std::chrono::system_clock::time_point> LastProgressTime;
    std::vector<std::function<void()>> Completions;
};

/// The one network thread. It runs every transfer through libcurl's multi interface and hands
/// finished ones back; only `Pump` (main thread) makes their state visible.
class WebNetwork
{
public:
    static WebNetwork& Instance();

    WebNetwork(const WebNetwork&) = delete;
    WebNetwork& operator=(const WebNetwork&) = delete;
    WebNetwork(WebNetwork&&) = delete;
    WebNetwork& operator=(WebNetwork&&) = delete;
    ~WebNetwork();

    void Start(std::shared_ptr<WebTransfer> transfer);
    /// Returns once the network thread has let go of the transfer's handlers.
    void Abort(const std::shared_ptr<WebTransfer>& transfer);
    /// Main thread: `Abort`, then the transfer is done with `error` as a connection error.
    void AbortWith(const std::shared_ptr<WebTransfer>& transfer, std::string error);
    /// A transfer that ended before it reached the network (an unusable address).
    void FinishEarly(std::shared_ptr<WebTransfer> transfer, WebOutcome outcome);
    void Pump();
    void WaitForActivity(std::chrono::milliseconds timeout);
    void SetTrustedCaFiles(const std::vector<std::string>& pemFiles);
    [[nodiscard]] std::shared_ptr<const std::string> TrustedCaBundle() const;

private:
    WebNetwork();
    struct Command;
    struct Running;

    void Run();
    void Wake();
    void NoteBytes();
    void Complete(const std::shared_ptr<WebTransfer>& transfer, WebOutcome outcome);

    mutable std::mutex mutex_;
    std::condition_variable activity_;
    std::deque<Command> commands_;
    std::vector<std::pair<std::shared_ptr<WebTransfer>, WebOutcome>> finished_;
    std::uint64_t activityCounter_ = 0;
    std::atomic<int> waiters_{0};
    bool stopping_ = false;

    // Main thread only.
    std::vector<std::shared_ptr<WebTransfer>> active_;
    std::shared_ptr<const std::string> trustedCaBundle_;

    void* multi_;
    std::thread thread_;
};

}  // namespace Vyr::Engine::Detail
