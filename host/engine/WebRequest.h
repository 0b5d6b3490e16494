#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/engine/WebRequestDownloadHandler.h"
#include "host/engine/WebRequestResult.h"
#include "host/engine/WebRequestUploadHandler.h"

namespace Vyr::Engine
{

namespace Detail
{
struct WebTransfer;
}

/// The send operation of a web request: done once the request is, with completion callbacks
/// that run on the main thread.
class WebRequestAsyncOperation
{
public:
    [[nodiscard]] bool IsDone() const;
    /// Runs `callback` on the main thread when the request is done: at once when it already is,
    /// else from `WebRequest::Pump`.
    void OnCompleted(std::function<void()> callback);

private:
    friend class WebRequest;
    explicit WebRequestAsyncOperation(Detail::WebTransfer& transfer) : transfer_(&transfer) {}
    Detail::WebTransfer* transfer_;
};

/// One HTTP(S) or file:// request of the engine. It is built and read on the main thread;
/// its bytes move on the engine's network thread. Its state (done, result, bytes, progress)
/// changes only inside `Pump`, which runs as a frame pump of the running `HeadlessEngine`
/// (hooked in by the first send), so everything a frame reads of it stays still during that
/// frame. Without an engine, the caller pumps.
///
/// Certificate chain and host name are always checked; `SetTrustedCaFiles` adds authorities.
/// Destroying a running request aborts it.
class WebRequest
{
public:
    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    WebRequest(WebRequest&&) = delete;
    WebRequest& operator=(WebRequest&&) = delete;

    /// GET into a memory buffer.
    [[nodiscard]] static std::unique_ptr<WebRequest> Get(std::string url);
    /// POST of `body` with the given content type; the answer goes to a memory buffer.
    [[nodiscard]] static std::unique_ptr<WebRequest> Post(std::string url, std::vector<std::byte> body,
                                                          std::string contentType);
    [[nodiscard]] static std::unique_ptr<WebRequest> Post(std::string url, std::string_view body,
                                                          std::string contentType);
    /// POST of the pairs as an application/x-www-form-urlencoded form, in the given order.
    [[nodiscard]] static std::unique_ptr<WebRequest> PostForm(
        std::string url, const std::vector<std::pair<std::string, std::string>>& fields);
    /// GET of an image; `TextureHandler()->Texture()` holds it once the request succeeded.
    [[nodiscard]] static std::unique_ptr<WebRequest> GetTexture(std::string url);

    [[nodiscard]] const std::string& Url() const;
    [[nodiscard]] const std::string& Method() const;

    /// Whole-request limit in seconds; 0 means none.
    void SetTimeout(int seconds);
    /// The same to the millisecond, for limits under a second.
    void SetTimeout(std::chrono::milliseconds timeout);
    /// The limit in seconds, a started second counted whole (so a limit under a second is not
    /// read as none); 0 means none.
    [[nodiscard]] int Timeout() const;
    [[nodiscard]] std::chrono::milliseconds TimeoutDuration() const;
    /// Ends the request as a connection error when no body byte has moved either way (sent or
    /// received) for longer than `timeout` of frame time (the process clock as the pump sees
    /// it); 0 means never.
    void SetIdleTimeout(std::chrono::milliseconds timeout);
    /// Replaces an earlier value of the same header (names compare without case).
    void SetRequestHeader(std::string name, std::string value);
    [[nodiscard]] std::optional<std::string> GetRequestHeader(std::string_view name) const;
    void SetUploadHandler(std::unique_ptr<UploadHandlerRaw> handler);
    [[nodiscard]] const UploadHandlerRaw* GetUploadHandler() const;
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    [[nodiscard]] DownloadHandler* GetDownloadHandler() const;
    [[nodiscard]] DownloadHandlerTexture* TextureHandler() const;

    /// Starts the transfer; a request is sent once.
    WebRequestAsyncOperation& SendWebRequest();
    /// Stops a running transfer: the request is done at once, as a connection error "Request
    /// aborted". When Abort returns no more bytes reach the download handler.
    void Abort();

    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] WebRequestResult Result() const;
    /// Empty unless the request failed.
    [[nodiscard]] const std::string& Error() const;
    /// HTTP status of the final answer; 0 before it and for file:// addresses.
    [[nodiscard]] long ResponseCode() const;
    [[nodiscard]] std::optional<std::string> GetResponseHeader(std::string_view name) const;
    /// Body bytes received so far.
    [[nodiscard]] std::uint64_t DownloadedBytes() const;
    /// 0 to 1; 0 while the length is unknown; 1 once done.
    [[nodiscard]] float DownloadProgress() const;
    /// The buffered answer, once done (empty for file handlers).
    [[nodiscard]] std::span<const std::byte> Data() const;
    [[nodiscard]] std::string Text() const;

    /// Publishes the network thread's progress and runs the completions of the requests that
    /// finished since the last call. Main thread, once per frame.
    static void Pump();
    /// Blocks until the network thread has something new for `Pump` (a request finished or bytes
    /// arrived) or `timeout` passes. For tests and tools that run without a frame loop.
    static void WaitForNetwork(std::chrono::milliseconds timeout);
    /// Certificate authorities trusted besides the system's, for requests sent afterwards.
    static void SetTrustedCaFiles(const std::vector<std::string>& pemFiles);

private:
    std::shared_ptr<Detail::WebTransfer> transfer_;
    WebRequestAsyncOperation operation_;
};

}  // namespace Vyr::Engine
