/*
 * Runs web requests on one network thread with libcurl's multi interface and brings their results
 * back to the main thread. Start and Abort queue commands under the mutex and wake Run, which
 * drives the transfers and calls the download handlers from libcurl's callbacks. A finished
 * transfer goes through Complete into a shared list, and nothing the main thread reads as its
 * outcome changes until Pump collects that list. Byte counts cross between the threads as atomics,
 * which Pump also uses to spot idle transfers. Completion callbacks run last in Pump, after their
 * transfers have left the active list.
 */
#include "host/engine/WebRequestNetwork.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "core/errors/Exception.h"
#include "runtime/time/Clock.h"

namespace Vyr::Engine::Detail
{

namespace
{

// Declared long because curl_easy_setopt is variadic and reads these options as long; a plain int
// would be passed with the wrong type.
constexpr long kMaxRedirects = 32;
constexpr long kReceiveBufferSize = 512L * 1024L;
// Upper bound on one sleep of the network loop. Socket activity and Wake end it sooner, so it does
// not delay commands.
constexpr int kIdlePollMilliseconds = 1000;
// The headers of one answer may take this many bytes; libcurl refuses a longer line itself.
constexpr std::size_t kMaxResponseHeaderBytes = CURL_MAX_HTTP_HEADER;

std::string HeaderTooLarge()
{
    return "The response header is larger than " + std::to_string(kMaxResponseHeaderBytes) + " bytes";
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Returns a view into the caller's text, which must outlive the result. " text/html\r\n" becomes
// "text/html"; text made only of these characters becomes empty.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    {
        text.remove_suffix(1);
    }
    while (!text.empty() && text.front() == ' ')
    {
        text.remove_prefix(1);
    }
    return text;
}

// "bytes=N-" as this engine's callers send it.
std::optional<std::uint64_t> RangeStart(const HeaderList& headers)
{
    // The first Range header decides; a later one is not looked at even when the first cannot be
    // parsed.
    for (const auto& [name, value] : headers)
    {
        if (!EqualsIgnoreCase(name, "Range"))
        {
            continue;
        }
        std::string_view text = Trim(value);
        constexpr std::string_view kPrefix = "bytes=";
        if (!text.starts_with(kPrefix) || !text.ends_with('-'))
        {
            return std::nullopt;
        }
        // The prefix ends in '=', so text that passed both tests has at least 7 characters and the
        // length cannot underflow. "bytes=1000-" has 11, and 11 - 6 - 1 = 4 leaves "1000".
        text = text.substr(kPrefix.size(), text.size() - kPrefix.size() - 1);
        std::uint64_t start = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), start);
        // The whole remainder must be one number: "bytes=-" leaves nothing to parse,
        // "bytes=10-20-" stops at the inner dash, and a value beyond 64 bits reports an error. All
        // three give no start.
        if (ec != std::errc{} || ptr != text.data() + text.size())
        {
            return std::nullopt;
        }
        return start;
    }
    return std::nullopt;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw IOException("Cannot read certificate file \"" + path + "\"");
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Asks a throwaway handle for libcurl's default CA file. The result is empty when libcurl names
// none or the handle could not be created; curl_easy_cleanup accepts null.
std::string DefaultCaFile()
{
    CURL* probe = curl_easy_init();
    char* path = nullptr;
    std::string result;
    if (probe != nullptr && curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path != nullptr)
    {
        result = path;
    }
    curl_easy_cleanup(probe);
    return result;
}

}  // namespace

// One order from the main thread: start the transfer, or abort it when Abort is set. Released is
// fulfilled only for aborts, and the promise makes the type move-only.
struct WebNetwork::Command
{
    std::shared_ptr<WebTransfer> Transfer;
    bool Abort = false;
    std::promise<void> Released;
};

// Network-thread state of one transfer.
struct WebNetwork::Running
{
    // Keeps the transfer alive while libcurl works on it, which also keeps the raw pointer used as
    // the key in Run's map valid.
    std::shared_ptr<WebTransfer> Transfer;
    WebNetwork* Network = nullptr;
    CURL* Easy = nullptr;
    curl_slist* Headers = nullptr;
    // libcurl writes here through a stored pointer, and the callbacks hold the address of this
    // object too. It must therefore never move, hence the deleted copies and moves and the
    // unique_ptr in the map.
    std::array<char, CURL_ERROR_SIZE> ErrorBuffer{};
    std::string StatusLine;
    HeaderList ResponseHeaders;
    bool Begun = false;
    std::string HandlerError;
    std::size_t HeaderBytes = 0;
    bool HeaderTooLarge = false;

    Running() = default;
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    Running(Running&&) = delete;
    Running& operator=(Running&&) = delete;
    // The easy handle goes first because it still refers to the header list and the error buffer.
    // Run detaches the handle from multi_ before it destroys a Running.
    ~Running()
    {
        curl_easy_cleanup(Easy);
        curl_slist_free_all(Headers);
    }

    [[nodiscard]] long StatusCode() const
    {
        long code = 0;
        curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // First match wins. An absent header and one with an empty value both come back as an empty
    // string.
    [[nodiscard]] std::string ResponseHeader(std::string_view name) const
    {
        for (const auto& [key, value] : ResponseHeaders)
        {
            if (EqualsIgnoreCase(key, name))
            {
                return value;
            }
        }
        return {};
    }

    // Called once the final answer's status and headers are known.
    std::string BeginBody()
    {
        // Set before the handler runs, so Begin is not called a second time even if it fails.
        Begun = true;
        // libcurl reports -1 for an unknown length. That gives ExpectedBytes 0 and no
        // ContentLength, while an announced length of 0 also gives ExpectedBytes 0 but a
        // ContentLength of 0.
        curl_off_t length = -1;
        curl_easy_getinfo(Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        Transfer->ExpectedBytes.store(length > 0 ? static_cast<std::uint64_t>(length) : 0,
                                      std::memory_order_relaxed);
        if (!Transfer->Download)
        {
            return {};
        }
        WebResponseStart start;
        start.StatusCode = StatusCode();
        start.RequestedRangeStart = RangeStart(Transfer->RequestHeaders);
        start.ContentRange = ResponseHeader("Content-Range");
        if (length >= 0)
        {
            start.ContentLength = static_cast<std::uint64_t>(length);
        }
        start.Headers = ResponseHeaders;
        return Transfer->Download->Begin(start);
    }

    // libcurl's write callback, static because libcurl takes a plain function pointer and hands
    // the Running back as self. Without a download handler the body is counted and dropped.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto& running = *static_cast<Running*>(self);
        const std::size_t length = size * count;
        // The first piece of body is the sign that the final headers are in. An answer without a
        // body never gets here, so finish makes this call for it.
        if (!running.Begun)
        {
            running.HandlerError = running.BeginBody();
        }
        if (running.HandlerError.empty() && running.Transfer->Download)
        {
            running.HandlerError =
                running.Transfer->Download->Receive({reinterpret_cast<const std::byte*>(data), length});
        }
        if (!running.HandlerError.empty())
        {
            // Makes curl fail the transfer with a write error. The handler's text stays in
            // HandlerError, where finish finds it and prefers it to libcurl's generic message.
            return CURL_WRITEFUNC_ERROR;
        }
        running.Transfer->ReceivedBytes.fetch_add(length, std::memory_order_relaxed);
        running.Network->NoteBytes();
        return length;
    }

    static int OnTransferInfo(void* self, curl_off_t /*downloadTotal*/, curl_off_t /*downloadNow*/,
                              curl_off_t /*uploadTotal*/, curl_off_t uploadNow)
    {
        auto& running = *static_cast<Running*>(self);
        // Clamped at zero because a negative count would turn into a huge unsigned one.
        running.Transfer->SentBytes.store(static_cast<std::uint64_t>(std::max<curl_off_t>(uploadNow, 0)),
                                          std::memory_order_relaxed);
        return 0;
    }

    // libcurl calls this once per complete header line, including the status line and the blank
    // line at the end. The data is not null-terminated, so its length has to be carried along.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto& running = *static_cast<Running*>(self);
        const std::size_t length = size * count;
        const std::string_view line = Trim({data, length});
        const bool statusLine = line.starts_with("HTTP/");
        if (statusLine)
        {
            // A new answer (after a redirect or an interim 100): forget the previous one's headers.
            running.StatusLine = line;
            running.ResponseHeaders.clear();
            running.HeaderBytes = 0;
        }
        // Adds up the lines of one answer, so many short headers hit the limit as surely as one
        // long one. The status line has just reset the sum and counts itself.
        running.HeaderBytes += length;
        if (running.HeaderBytes > kMaxResponseHeaderBytes)
        {
            running.HeaderTooLarge = true;
            return 0;  // ends the transfer
        }
        if (const auto colon = line.find(':'); !statusLine && colon != std::string_view::npos)
        {
            running.ResponseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return length;
    }
};

WebNetwork& WebNetwork::Instance()
{
    static WebNetwork network;
    return network;
}

namespace
{

void* InitCurl()
{
    // Global setup has to come before any other libcurl call. Running it in the constructor's
    // initialiser puts it ahead of the network thread and of the probe in DefaultCaFile.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_multi_init();
}

}  // namespace

WebNetwork::WebNetwork() : multi_(InitCurl()) {}

// The order matters: the flag is set under the lock, Wake ends a sleeping poll, and multi_ is
// freed only after the join, when no thread uses it and Run has detached its handles.
WebNetwork::~WebNetwork()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable())
    {
        Wake();
        thread_.join();
    }
    curl_multi_cleanup(multi_);
}

void WebNetwork::Wake()
{
    // May be called from any thread. A wakeup that arrives while the loop is not polling makes its
    // next poll return at once, so a command queued just before the poll is not left waiting.
    curl_multi_wakeup(multi_);
}

void WebNetwork::NoteBytes()
{
    // Runs for each piece of body, so the lock is skipped while nobody is waiting.
    if (waiters_.load(std::memory_order_relaxed) == 0)
    {
        return;
    }
    const std::lock_guard lock(mutex_);
    ++activityCounter_;
    activity_.notify_all();
}

void WebNetwork::Start(std::shared_ptr<WebTransfer> transfer)
{
    // Done outside the lock because active_ belongs to the main thread alone.
    active_.push_back(transfer);
    {
        const std::lock_guard lock(mutex_);
        commands_.push_back(Command{std::move(transfer), false, {}});
        // The thread is created on first use, after the command is queued, so its first pass finds
        // work. It blocks on the mutex until this scope ends.
        if (!thread_.joinable())
        {
            thread_ = std::thread([this] { Run(); });
        }
    }
    Wake();
}

// Blocks until Run has dealt with the command. Calling it from the network thread, for instance
// inside a download handler, would wait for itself forever.
void WebNetwork::Abort(const std::shared_ptr<WebTransfer>& transfer)
{
    std::future<void> released;
    {
        const std::lock_guard lock(mutex_);
        // Without a network thread no transfer ever reached it (an unusable first address), and
        // nobody would answer the command.
        if (!thread_.joinable())
        {
            return;
        }
        Command command{transfer, true, {}};
        // The future must be taken before the command moves into the queue, since the network
        // thread may consume it as soon as the lock is released.
        released = command.Released.get_future();
        commands_.push_back(std::move(command));
    }
    Wake();
    // Waits with the mutex released; Run needs it to fetch the command.
    released.wait();
}

void WebNetwork::AbortWith(const std::shared_ptr<WebTransfer>& transfer, std::string error)
{
    // Must come first: once it returns, the network thread no longer touches the transfer and the
    // byte count is final. Setting Done then makes Pump ignore an outcome that was already queued.
    Abort(transfer);
    transfer->Done = true;
    transfer->Outcome.Result = WebRequestResult::ConnectionError;
    transfer->Outcome.Error = std::move(error);
    transfer->PublishedBytes = transfer->ReceivedBytes.load();
}

void WebNetwork::FinishEarly(std::shared_ptr<WebTransfer> transfer, WebOutcome outcome)
{
    // No command is queued and Started stays false, so a later abort leaves the handler alone.
    // Pump delivers the outcome like that of a real transfer.
    active_.push_back(transfer);
    const std::lock_guard lock(mutex_);
    finished_.emplace_back(std::move(transfer), std::move(outcome));
    ++activityCounter_;
    activity_.notify_all();
}

// Network thread side of the hand-over. Done and Outcome belong to the main thread, so the result
// is only queued here and Pump applies it.
void WebNetwork::Complete(const std::shared_ptr<WebTransfer>& transfer, WebOutcome outcome)
{
    const std::lock_guard lock(mutex_);
    finished_.emplace_back(transfer, std::move(outcome));
    ++activityCounter_;
    activity_.notify_all();
}

// Works in three steps: apply queued outcomes, publish progress and check idle limits, then take
// finished transfers out and run their completions. Idle limits are therefore only noticed when
// this is called.
void WebNetwork::Pump()
{
    decltype(finished_) finished;
    {
        const std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (auto& [transfer, outcome] : finished)
    {
        if (!transfer->Done)  // an aborted transfer has its outcome already
        {
            transfer->Done = true;
            transfer->Outcome = std::move(outcome);
            transfer->PublishedBytes = transfer->ReceivedBytes.load(std::memory_order_relaxed);
            transfer->PublishedExpected = transfer->ExpectedBytes.load(std::memory_order_relaxed);
        }
    }
    // The pump runs once the frame time is taken, so the idle clock is the frame clock.
    const auto now = Clock::Current().UtcNow();
    for (const auto& transfer : active_)
    {
        if (transfer->Done)
        {
            continue;
        }
        const std::uint64_t bytes = transfer->ReceivedBytes.load(std::memory_order_relaxed);
        const std::uint64_t sent = transfer->SentBytes.load(std::memory_order_relaxed);
        // Compares with the values from the previous pump, so both reads must happen before those
        // values are overwritten below. Bytes in either direction count as progress.
        const bool moved = bytes != transfer->PublishedBytes || sent != transfer->SeenSentBytes;
        transfer->SeenSentBytes = sent;
        transfer->PublishedBytes = bytes;
        transfer->PublishedExpected = transfer->ExpectedBytes.load(std::memory_order_relaxed);
        if (transfer->IdleTimeout.count() <= 0)
        {
            continue;
        }
        // The idle clock starts at the first pump that sees the transfer, not at Start. With a
        // limit of 5000 ms and last progress at 10 s, a pump at exactly 15 s still lets it run;
        // the next later one ends it.
        if (moved || !transfer->LastProgressTime)
        {
            transfer->LastProgressTime = now;
        }
        else if (now - *transfer->LastProgressTime > transfer->IdleTimeout)
        {
            // Leaves active_ itself untouched, so the loop stays valid. The transfer is now Done,
            // and the pass below collects it in this same pump.
            AbortWith(transfer, "Request timeout: no data for " +
                                    std::to_string(transfer->IdleTimeout.count()) + " ms");
        }
    }
    // Completions may send new requests, which join active_ while we walk a copy.
    std::vector<std::shared_ptr<WebTransfer>> done;
    std::erase_if(active_,
                  [&done](const std::shared_ptr<WebTransfer>& transfer)
                  {
                      if (transfer->Done)
                      {
                          done.push_back(transfer);
                      }
                      return transfer->Done;
                  });
    for (const auto& transfer : done)
    {
        // The list is moved out first, so a completion that adds another one to the transfer does
        // not disturb the loop.
        auto completions = std::move(transfer->Completions);
        transfer->Completions.clear();
        for (auto& completion : completions)
        {
            completion();
        }
    }
}

void WebNetwork::WaitForActivity(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = activityCounter_;
    waiters_.fetch_add(1);
    // Returns at once while finished transfers wait for Pump, otherwise on the next signal or at
    // the timeout. The counter guards against spurious wakeups, and the mutex is free during the
    // wait. Nothing is delivered here; the caller still has to pump.
    activity_.wait_for(lock, timeout, [&] { return activityCounter_ != seen || !finished_.empty(); });
    waiters_.fetch_sub(1);
}

// Replaces the earlier set instead of adding to it. The new bundle is stored last, so an
// unreadable file throws and leaves the old one in place, and a transfer that holds the old bundle
// keeps it alive.
void WebNetwork::SetTrustedCaFiles(const std::vector<std::string>& pemFiles)
{
    if (pemFiles.empty())
    {
        // A null bundle makes Run leave libcurl's own CA settings as they are.
        trustedCaBundle_.reset();
        return;
    }
    // libcurl takes one bundle; the system's authorities stay trusted alongside the extra ones.
    std::string bundle;
    if (const std::string system = DefaultCaFile(); !system.empty() && std::ifstream(system).good())
    {
        bundle = ReadFile(system);
    }
    for (const auto& file : pemFiles)
    {
        // Keeps two PEM blocks apart when the preceding file does not end in a newline.
        bundle += '\n';
        bundle += ReadFile(file);
    }
    trustedCaBundle_ = std::make_shared<const std::string>(std::move(bundle));
}

std::shared_ptr<const std::string> WebNetwork::TrustedCaBundle() const
{
    return trustedCaBundle_;
}

namespace
{

// Picks the most telling text: a fixed one for timeouts, then the detail libcurl wrote to the
// error buffer, then the general text for the code.
WebOutcome TransportFailure(CURLcode code, const char* detail)
{
    WebOutcome outcome;
    outcome.Result = WebRequestResult::ConnectionError;
    if (code == CURLE_OPERATION_TIMEDOUT)
    {
        outcome.Error = "Request timeout";
    }
    else if (detail != nullptr && *detail != '\0')
    {
        outcome.Error = detail;
    }
    else
    {
        outcome.Error = curl_easy_strerror(code);
    }
    return outcome;
}

}  // namespace

// Body of the network thread. Each pass takes the queued commands, lets libcurl work, finishes
// what has ended and sleeps until there is more to do.
void WebNetwork::Run()
{
    std::unordered_map<WebTransfer*, std::unique_ptr<Running>> running;

    const auto add = [&](const std::shared_ptr<WebTransfer>& transfer)
    {
        transfer->Started = true;
        auto state = std::make_unique<Running>();
        state->Transfer = transfer;
        state->Network = this;
        state->Easy = curl_easy_init();
        CURL* easy = state->Easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->Url.c_str());
        // Lets the completion loop get from a bare easy handle back to its Running.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
        // Keeps libcurl from using signals for timeouts, which would affect the whole process and
        // do not suit a multi-threaded program.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->ErrorBuffer.data());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
        if (transfer->TrustedCaBundle)
        {
            // libcurl copies the bundle (CURL_BLOB_COPY) and never writes to it; its C interface
            // just has no const.
            curl_blob blob{const_cast<char*>(  // NOLINT(cppcoreguidelines-pro-type-const-cast)
                               transfer->TrustedCaBundle->data()),
                           transfer->TrustedCaBundle->size(), CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
        if (transfer->Timeout.count() > 0)
        {
            // Limits the whole transfer, however well it progresses. The limit on silence is
            // IdleTimeout, which Pump enforces.
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer->Timeout.count()));
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Running::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Running::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, state.get());

        bool hasContentType = false;
        for (const auto& [name, value] : transfer->RequestHeaders)
        {
            hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
            // "Name;" is libcurl's spelling of a header sent with an empty value.
            std::string line = name;
            line += value.empty() ? ";" : ": ";
            line += value;
            state->Headers = curl_slist_append(state->Headers, line.c_str());
        }
        if (transfer->Upload)
        {
            const auto body = transfer->Upload->Data();
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            // libcurl does not copy this body; it stays valid because Running holds the transfer,
            // which owns the upload. The explicit size lets it contain zero bytes. Setting it also
            // turns the request into a POST.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
            if (!hasContentType && !transfer->Upload->ContentType().empty())
            {
                const std::string line = "Content-Type: " + transfer->Upload->ContentType();
                state->Headers = curl_slist_append(state->Headers, line.c_str());
            }
            // A slow upload is progress too: the idle limit must not end it.
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Running::OnTransferInfo);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, state.get());
            // Progress callbacks are off by default; without this line OnTransferInfo would not be
            // called.
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            // A round trip for "100 Continue" only slows small uploads down.
            state->Headers = curl_slist_append(state->Headers, "Expect:");
        }
        // A POST with a body needs nothing more, as the post fields already chose it. Other
        // combinations change only the method word: PUT with an upload sends the same body under
        // "PUT", and POST without one sends no body.
        if (transfer->Method == "GET" && !transfer->Upload)
        {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        else if (transfer->Method != "POST" || !transfer->Upload)
        {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, transfer->Method.c_str());
        }
        // Set after the last append because the first append creates the list head. libcurl keeps
        // the pointer without copying, so Running frees the list only after the handle.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state->Headers);
        curl_multi_add_handle(multi_, easy);
        running.emplace(transfer.get(), std::move(state));
    };

    // Turns the end of a transfer into an outcome. CURLE_OK only says the exchange worked, so
    // Begin's error, the HTTP status and the handler's Complete are checked in that order, and
    // Complete runs only if the first two pass.
    const auto finish = [&](Running& state, CURLcode code)
    {
        WebOutcome outcome;
        DownloadHandler* handler = state.Transfer->Download.get();
        if (code == CURLE_OK)
        {
            // An answer with an empty body, such as a 204, never reached OnBody, so the handler
            // gets its Begin here.
            std::string error = state.Begun ? std::string{} : state.BeginBody();
            const long status = state.StatusCode();
            outcome.ResponseCode = status;
            if (!error.empty())
            {
                outcome.Result = WebRequestResult::DataProcessingError;
                outcome.Error = std::move(error);
                if (handler != nullptr)
                {
                    handler->Abandon(false);
                }
            }
            else if (status >= 400 && (handler == nullptr || !handler->AcceptsErrorStatus()))
            {
                outcome.Result = WebRequestResult::ProtocolError;
                outcome.Error =
                    state.StatusLine.empty() ? "HTTP " + std::to_string(status) : state.StatusLine;
                if (handler != nullptr)
                {
                    handler->Abandon(false);
                }
            }
            else if (error = handler != nullptr ? handler->Complete() : std::string{}; !error.empty())
            {
                outcome.Result = WebRequestResult::DataProcessingError;
                outcome.Error = std::move(error);
                // The handler cannot be null here, since without one the error text is empty.
                handler->Abandon(false);
            }
            else
            {
                outcome.Result = WebRequestResult::Success;
            }
        }
        else
        {
            if (!state.HandlerError.empty())
            {
                outcome.Result = WebRequestResult::DataProcessingError;
                outcome.Error = state.HandlerError;
            }
            else if (state.HeaderTooLarge || (code == CURLE_OUT_OF_MEMORY && !state.Begun))
            {
                // libcurl reports a header line past its own limit as running out of memory.
                outcome.Result = WebRequestResult::ConnectionError;
                outcome.Error = HeaderTooLarge();
            }
            else
            {
                outcome = TransportFailure(code, state.ErrorBuffer.data());
            }
            // Can be non-zero on failure too, for example when the connection breaks in the middle
            // of a 200 answer.
            outcome.ResponseCode = state.StatusCode();
            if (handler != nullptr)
            {
                handler->Abandon(false);
            }
        }
        outcome.ResponseHeaders = std::move(state.ResponseHeaders);
        // Makes the expected size match what arrived: 1500 bytes of unknown total end as 1500 of
        // 1500.
        state.Transfer->ExpectedBytes.store(state.Transfer->ReceivedBytes.load());
        // Must stay last. From here on the main thread can pick up the result, so the handler has
        // to be finished with its output.
        Complete(state.Transfer, std::move(outcome));
    };

    for (;;)
    {
        std::deque<Command> commands;
        bool stopping = false;
        {
            const std::lock_guard lock(mutex_);
            // Takes the whole batch at once, so adding transfers and calling handlers happens
            // without the lock.
            commands.swap(commands_);
            stopping = stopping_;
        }
        for (auto& command : commands)
        {
            if (!command.Abort)
            {
                add(command.Transfer);
                continue;
            }
            if (const auto found = running.find(command.Transfer.get()); found != running.end())
            {
                // Detaching first ensures that no callback reaches the handler after Abandon and
                // that the handle is not destroyed while multi_ still lists it.
                curl_multi_remove_handle(multi_, found->second->Easy);
                if (command.Transfer->Download)
                {
                    command.Transfer->Download->Abandon(true);
                }
                running.erase(found);
            }
            else if (command.Transfer->Started && command.Transfer->Download)
            {
                // It ended here but the main thread has not seen that yet: the owner's abort
                // wins, so the handler's output goes the way of an aborted one.
                command.Transfer->Download->Abandon(true);
            }
            // Comes after the handler and the Running are released, which is what Abort waits for.
            // It is also reached for a transfer this thread never started; otherwise that Abort
            // would hang.
            command.Released.set_value();
        }
        // Checked after the commands, so aborts in the last batch still get their answer.
        if (stopping)
        {
            break;
        }
        int stillRunning = 0;
        // Does not block. The header, body and progress callbacks run inside this call, on this
        // thread.
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued))
        {
            if (message->msg != CURLMSG_DONE)
            {
                continue;
            }
            Running* state = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &state);
            // Read before the handle is removed, because the message does not survive that call.
            // The easy handle itself lives until the erase below, so finish can still query its
            // status.
            const CURLcode code = message->data.result;  // NOLINT(*-union-access): libcurl's own type
            curl_multi_remove_handle(multi_, message->easy_handle);
            finish(*state, code);
            running.erase(state->Transfer.get());
        }
        curl_multi_poll(multi_, nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
    // At shutdown the remaining transfers are abandoned as failed, not as aborted by their owner,
    // and no outcome is queued for them. Their handles are detached here and freed with the map.
    for (auto& [transfer, state] : running)
    {
        curl_multi_remove_handle(multi_, state->Easy);
        if (transfer->Download)
        {
            transfer->Download->Abandon(false);
        }
    }
}

}  // namespace Vyr::Engine::Detail
