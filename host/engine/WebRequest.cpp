/*
 * Builds web requests, checks them and hands them to the network, then reads back what the network
 * has published. The request, its send operation and the network all work on one shared transfer
 * record, and the methods here are mostly guarded access to it. A request is configured first,
 * sent once, and from then on its settings are locked. Sending marks the record, hooks the pump
 * into the running engine, checks the address and only then starts the transfer. Results arrive
 * through the pump, so without an engine the caller has to call it.
 */
#include "host/engine/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/errors/Exception.h"
#include "host/engine/HeadlessEngine.h"
#include "host/engine/WebRequestNetwork.h"

namespace Vyr::Engine
{

namespace
{

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Returns a copy of the first match; when a response repeats a header, the later values are not
// reported.
std::optional<std::string> FindHeader(const Detail::HeaderList& headers, std::string_view name)
{
    for (const auto& [key, value] : headers)
    {
        if (EqualsIgnoreCase(key, name))
        {
            return value;
        }
    }
    return std::nullopt;
}

// Why an address cannot be sent, or empty when it can.
std::string CheckAddress(const std::string& url)
{
    // libcurl reads the address as a C string: past a NUL it would fetch a shorter, other address.
    if (url.find('\0') != std::string::npos)
    {
        return "Malformed address \"" + url + "\": it holds a NUL character";
    }
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    // With no flags set, libcurl does not guess a scheme, so an address such as "example.com/a" is
    // refused here.
    if (const CURLUcode code = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); code != CURLUE_OK)
    {
        return "Malformed address \"" + url + "\": " + curl_url_strerror(code);
    }
    char* scheme = nullptr;
    std::string result;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK)
    {
        const std::string_view name(scheme);
        // libcurl may parse further schemes, such as ftp, so the accepted ones are named
        // explicitly.
        if (name != "http" && name != "https" && name != "file")
        {
            result = "Unsupported protocol \"" + std::string(name) + "\" in \"" + url + "\"";
        }
    }
    // `name` is only a view into this string, so the message above had to copy it before this
    // release.
    curl_free(scheme);
    return result;
}

std::string UrlEncode(std::string_view text)
{
    // libcurl takes a length of 0 as a request to measure the text with strlen. PostForm passes
    // views of whole std::strings, so an empty field still ends in a NUL.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string result = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return result;
}

std::vector<std::byte> Bytes(std::string_view text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

// Hooks Pump into the running engine's frames once per engine. The pump's closure holds a token
// that dies with the engine's pump list, which tells a new engine (even at the same address)
// from the one we registered with.
void EnsureFramePump()
{
    static std::weak_ptr<int> registration;
    static HeadlessEngine* registeredWith = nullptr;
    HeadlessEngine* engine = HeadlessEngine::Current();
    // An expired token means the engine that held our pump is gone, even if the pointer compares
    // equal. With no engine there is nothing to hook into, and the next send tries again.
    if (engine == nullptr || (engine == registeredWith && !registration.expired()))
    {
        return;
    }
    auto token = std::make_shared<int>(0);
    // Only a weak reference is kept; a strong one would hold the token alive after the pump list
    // and hide the engine's end.
    registration = token;
    registeredWith = engine;
    engine->AddFramePump([token] { WebRequest::Pump(); });
}

}  // namespace

bool WebRequestAsyncOperation::IsDone() const
{
    return transfer_->Done;
}

void WebRequestAsyncOperation::OnCompleted(std::function<void()> callback)
{
    // A finished request will not run its completions again, so a late callback is called
    // directly, before this method returns.
    if (transfer_->Done)
    {
        callback();
        return;
    }
    transfer_->Completions.push_back(std::move(callback));
}

// The operation keeps a plain pointer to the transfer, so `transfer_` must stay declared before
// `operation_` to be initialized first. An operation must not be used after its request is
// destroyed.
WebRequest::WebRequest(std::string url, std::string method)
    : transfer_(std::make_shared<Detail::WebTransfer>()), operation_(*transfer_)
{
    transfer_->Url = std::move(url);
    transfer_->Method = std::move(method);
}

WebRequest::~WebRequest()
{
    // Dropped before the abort, so that ending the transfer finds no callback that might touch the
    // request being destroyed.
    transfer_->Completions.clear();
    Abort();
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url)
{
    auto request = std::make_unique<WebRequest>(std::move(url), "GET");
    request->SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
    return request;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::byte> body,
                                             std::string contentType)
{
    auto request = std::make_unique<WebRequest>(std::move(url), "POST");
    request->SetUploadHandler(std::make_unique<UploadHandlerRaw>(std::move(body), std::move(contentType)));
    request->SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
    return request;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view body, std::string contentType)
{
    return Post(std::move(url), Bytes(body), std::move(contentType));
}

// Names and values are escaped separately, so the joining '&' and '=' stay unambiguous: ("a", "1
// 2") and ("b", "&") become "a=1%202&b=%26". Repeated names are all kept.
std::unique_ptr<WebRequest> WebRequest::PostForm(
    std::string url, const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string form;
    for (const auto& [name, value] : fields)
    {
        // After the first pair the form holds at least "=", so the separator is right even when
        // name and value are empty.
        if (!form.empty())
        {
            form += '&';
        }
        form += UrlEncode(name);
        form += '=';
        form += UrlEncode(value);
    }
    return Post(std::move(url), Bytes(form), "application/x-www-form-urlencoded");
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(std::string url)
{
    auto request = std::make_unique<WebRequest>(std::move(url), "GET");
    request->SetDownloadHandler(std::make_unique<DownloadHandlerTexture>());
    return request;
}

const std::string& WebRequest::Url() const
{
    return transfer_->Url;
}

const std::string& WebRequest::Method() const
{
    return transfer_->Method;
}

namespace
{

// Called first by the setters: once sent, the transfer is shared with the network thread, and a
// change could collide with its reads.
void RequireNotSent(const Detail::WebTransfer& transfer)
{
    if (transfer.Sent)
    {
        throw InvalidOperationException("The request has already been sent; it cannot be changed.");
    }
}

}  // namespace

void WebRequest::SetTimeout(int seconds)
{
    SetTimeout(std::chrono::seconds(seconds));
}

void WebRequest::SetTimeout(std::chrono::milliseconds timeout)
{
    RequireNotSent(*transfer_);
    if (timeout.count() < 0)
    {
        throw ArgumentOutOfRangeException("The timeout cannot be negative.");
    }
    transfer_->Timeout = timeout;
}

int WebRequest::Timeout() const
{
    // Rounds up, so 1500 ms reads as 2 and 200 ms as 1, not as the 0 that stands for no limit.
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(transfer_->Timeout).count());
}

std::chrono::milliseconds WebRequest::TimeoutDuration() const
{
    return transfer_->Timeout;
}

void WebRequest::SetRequestHeader(std::string name, std::string value)
{
    RequireNotSent(*transfer_);
    const auto unsafe = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    // A line break would begin another header line, a NUL would cut the text short as a C string,
    // and a colon in the name would move the point where the value starts. An empty value is
    // accepted.
    if (name.empty() || std::ranges::any_of(name, unsafe) || name.find(':') != std::string::npos ||
        std::ranges::any_of(value, unsafe))
    {
        throw ArgumentException("Invalid header \"" + name + "\".");
    }
    auto& headers = transfer_->RequestHeaders;
    // Must come before the move below, which empties `name`. A replaced header moves to the end of
    // the list.
    std::erase_if(headers, [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
    headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const
{
    return FindHeader(transfer_->RequestHeaders, name);
}

void WebRequest::SetUploadHandler(std::unique_ptr<UploadHandlerRaw> handler)
{
    RequireNotSent(*transfer_);
    transfer_->Upload = std::move(handler);
}

const UploadHandlerRaw* WebRequest::GetUploadHandler() const
{
    return transfer_->Upload.get();
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler)
{
    RequireNotSent(*transfer_);
    transfer_->Download = std::move(handler);
}

DownloadHandler* WebRequest::GetDownloadHandler() const
{
    return transfer_->Download.get();
}

// Null when no download handler is set or when it is of another kind, so callers must check unless
// GetTexture made the request.
DownloadHandlerTexture* WebRequest::TextureHandler() const
{
    return dynamic_cast<DownloadHandlerTexture*>(transfer_->Download.get());
}

WebRequestAsyncOperation& WebRequest::SendWebRequest()
{
    if (transfer_->Sent)
    {
        throw InvalidOperationException("The request has already been sent.");
    }
    // Set before the address check, so a request refused for its address also counts as sent and
    // cannot be altered or retried.
    transfer_->Sent = true;
    EnsureFramePump();
    auto& network = Detail::WebNetwork::Instance();
    if (std::string problem = CheckAddress(transfer_->Url); !problem.empty())
    {
        Detail::WebOutcome outcome;
        outcome.Result = WebRequestResult::ConnectionError;
        outcome.Error = std::move(problem);
        // A bad address is reported as a connection error through the operation rather than
        // thrown, so callers handle it like any other failed transfer.
        network.FinishEarly(transfer_, std::move(outcome));
        return operation_;
    }
    // Fixed on the transfer before it starts, so authorities set later apply to later requests
    // only.
    transfer_->TrustedCaBundle = network.TrustedCaBundle();
    network.Start(transfer_);
    return operation_;
}

void WebRequest::Abort()
{
    // Nothing to stop before sending or after completion; a finished request keeps its result.
    if (!transfer_->Sent || transfer_->Done)
    {
        return;
    }
    Detail::WebNetwork::Instance().AbortWith(transfer_, "Request aborted");
}

void WebRequest::SetIdleTimeout(std::chrono::milliseconds timeout)
{
    RequireNotSent(*transfer_);
    transfer_->IdleTimeout = timeout;
}

bool WebRequest::IsDone() const
{
    return transfer_->Done;
}

WebRequestResult WebRequest::Result() const
{
    return transfer_->Outcome.Result;
}

const std::string& WebRequest::Error() const
{
    return transfer_->Outcome.Error;
}

long WebRequest::ResponseCode() const
{
    return transfer_->Outcome.ResponseCode;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const
{
    return FindHeader(transfer_->Outcome.ResponseHeaders, name);
}

std::uint64_t WebRequest::DownloadedBytes() const
{
    return transfer_->PublishedBytes;
}

float WebRequest::DownloadProgress() const
{
    if (transfer_->Done)
    {
        return 1.0F;
    }
    // An unknown length is stored as 0, which also must not reach the division below.
    if (transfer_->PublishedExpected == 0)
    {
        return 0.0F;
    }
    // 50 of 200 bytes gives 0.25. The cap matters when more bytes arrive than were expected: 300
    // of 200 still reads as 1.
    return std::min(1.0F, static_cast<float>(static_cast<double>(transfer_->PublishedBytes) /
                                             static_cast<double>(transfer_->PublishedExpected)));
}

std::span<const std::byte> WebRequest::Data() const
{
    // Stays empty while the transfer runs, since the handler's buffer may still be growing.
    // Afterwards the span points into the handler, so it must not outlive the request.
    if (!transfer_->Done || !transfer_->Download)
    {
        return {};
    }
    return transfer_->Download->Data();
}

std::string WebRequest::Text() const
{
    const auto bytes = Data();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void WebRequest::Pump()
{
    Detail::WebNetwork::Instance().Pump();
}

// Only waits; the caller still has to call Pump to see the new state and have the completions run.
void WebRequest::WaitForNetwork(std::chrono::milliseconds timeout)
{
    Detail::WebNetwork::Instance().WaitForActivity(timeout);
}

void WebRequest::SetTrustedCaFiles(const std::vector<std::string>& pemFiles)
{
    Detail::WebNetwork::Instance().SetTrustedCaFiles(pemFiles);
}

}  // namespace Vyr::Engine
