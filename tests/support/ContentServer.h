#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vyr::Testing
{

/// One request as the content server received it.
struct RecordedRequest
{
    int Mirror = 0;
    std::string Method;
    std::string Path;
    std::string Query;  // raw, without "?"
    std::multimap<std::string, std::string> Headers;
    std::string Body = {};

    /// The first value of a header (names compare without case), or empty.
    [[nodiscard]] std::string Header(std::string_view name) const;
    [[nodiscard]] bool HasHeader(std::string_view name) const;
};

enum class RangeMode
{
    Honour,  // "bytes=N-" and "bytes=N-M": 206 with Content-Range, 416 past the end
    Ignore,  // always the whole body with 200
};

/// How the server answers one path.
struct PathScript
{
    std::string Body = {};
    std::string ContentType = "application/octet-stream";
    /// Status of a normal answer; a 4xx/5xx sends `Body` as the error page.
    int Status = 200;
    /// The first `FailuresBeforeSuccess` requests get `FailureStatus` and `FailureBody`.
    int FailuresBeforeSuccess = 0;
    int FailureStatus = 500;
    std::string FailureBody = "failure";
    RangeMode Ranges = RangeMode::Honour;
    /// Announce the whole length but close the connection after this many body bytes.
    std::optional<std::size_t> CutAfter = std::nullopt;
    /// Send this many body bytes, then hold the connection open until `ReleaseStalled` or shutdown.
    std::optional<std::size_t> StallAfter = std::nullopt;
    /// Answer with a redirect to this address (absolute, or a path on the same mirror).
    std::string RedirectTo = {};
    int RedirectStatus = 302;
    /// When set, makes the body of each normal answer from the request (after it is logged).
    std::function<std::string(const RecordedRequest&)> Respond = nullptr;
    /// Sent with every answer that is not a failure or a redirect, besides the usual ones.
    std::vector<std::pair<std::string, std::string>> Headers = {};
    /// The entity tag sent with the file and checked against "If-Range": by default a strong
    /// tag made from `Body` (none for `Respond` answers); empty for none.
    std::optional<std::string> ETag = std::nullopt;
    /// The "Last-Modified" date sent with the file and checked against "If-Range"; empty for none.
    std::string LastModified = {};
};

/// An HTTP(S) server on 127.0.0.1 for tests: one listener per mirror, every request logged,
/// every path answered by its script (404 "Not Found" when it has none). With TLS it signs its
/// certificate with a certificate authority made at start-up; `CaFile` is that authority.
class ContentServer
{
public:
    /// With TLS the certificate is issued for 127.0.0.1 and "localhost", or for `certificateName`
    /// alone when given, so that a client checking the host must refuse it.
    explicit ContentServer(int mirrors = 1, bool tls = false, const std::string& certificateName = {});
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;
    ContentServer(ContentServer&&) = delete;
    ContentServer& operator=(ContentServer&&) = delete;

    /// "http://127.0.0.1:port/" (or https), ending in "/".
    [[nodiscard]] std::string BaseUrl(int mirror = 0) const;
    /// BaseUrl + path without its leading "/".
    [[nodiscard]] std::string Url(std::string_view path, int mirror = 0) const;
    [[nodiscard]] int Port(int mirror = 0) const;

    /// Scripts a path on every mirror, or on one.
    void Serve(const std::string& path, const PathScript& script);
    void Serve(int mirror, const std::string& path, PathScript script);

    [[nodiscard]] std::vector<RecordedRequest> Requests() const;
    [[nodiscard]] std::vector<RecordedRequest> RequestsFor(std::string_view path) const;
    void ClearRequests();

    /// Lets every stalled answer end (the connection closes short of the announced length).
    void ReleaseStalled();

    /// PEM file of the test authority; empty without TLS.
    [[nodiscard]] const std::string& CaFile() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The strong entity tag the server sends for `body` by default, quotes included.
[[nodiscard]] std::string EntityTagOf(std::string_view body);

/// A body of `size` bytes with no short repeat, so that a range served from the wrong offset, or
/// a download resumed at the wrong place, cannot match it by chance.
[[nodiscard]] std::string PatternBody(std::size_t size);

/// Pumps the engine's web requests, waiting for the network between pumps, until `done` holds;
/// false when `limit` (wall time) passes first. Stands in for a frame loop in network tests.
bool PumpWebRequestsUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace Vyr::Testing
