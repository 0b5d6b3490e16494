#include "tests/support/ContentServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "host/engine/WebRequest.h"

namespace Vyr::Testing
{

namespace
{

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// ---- Test certificate authority, made fresh for each server so no key is ever stored. ----

struct KeyDeleter
{
    // unique_ptr calls the deleter just for a non-null pointer, so a failed OpenSSL allocation
    // needs no handling here.
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter
{
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

// Turns a failed OpenSSL step into an exception that names the step, so the server's constructor
// fails instead of running on with a broken certificate.
void Check(bool ok, const char* what)
{
    if (!ok)
    {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

// Builds one extension from OpenSSL's text form and appends it to the certificate. The subject and
// issuer go into the context because values such as "hash" and "keyid" are computed from them.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    // The certificate receives its own copy, so the extension made above still has to be freed
    // here; -1 appends it after the existing ones.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

CertPtr MakeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                        bool authority, long serial, const std::string& altNames = {})
{
    CertPtr cert(X509_new());
    Check(cert != nullptr, "allocation");
    // X.509 stores the version minus one, so 2 means version 3, the version that allows
    // extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour ago until 24 hours from now, so the certificate already holds when the
    // first client connects.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60L * 60L);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24L * 60L * 60L);
    // The key has to be in place before the extensions are added: the subject key identifier
    // "hash" is computed from it.
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // A self-signed certificate is its own issuer. Its subject name must therefore be filled in
    // before it is copied into the issuer field.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (authority)
    {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    }
    else
    {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), signer, NID_subject_alt_name, altNames.c_str());
        // "keyid" copies the issuer's subject key identifier, so the authority must already carry
        // that extension, which the other branch gives it.
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers all fields and extensions set above.
    // X509_sign returns the signature's size, and 0 on failure.
    Check(X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

KeyPtr MakeKey()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

// The memory BIO owns the buffer that `data` points to, so the text is copied into the string
// before the BIO is freed.
std::string ToPem(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

struct ByteRange
{
    std::size_t First;
    std::size_t Last;  // inclusive
};

// "bytes=N-" or "bytes=N-M"; nullopt for anything else, which is then answered whole.
std::optional<std::pair<std::size_t, std::optional<std::size_t>>> ParseRange(std::string_view header)
{
    constexpr std::string_view kPrefix = "bytes=";
    if (!header.starts_with(kPrefix))
    {
        return std::nullopt;
    }
    header.remove_prefix(kPrefix.size());
    const auto dash = header.find('-');
    // A dash in first place is the suffix form, such as "bytes=-500" for the last 500 bytes, which
    // is not taken as a range here.
    if (dash == std::string_view::npos || dash == 0)
    {
        return std::nullopt;
    }
    std::size_t first = 0;
    // The number has to reach right up to the dash: "bytes=1x-" stops at the "x" and is refused.
    if (std::from_chars(header.data(), header.data() + dash, first).ptr != header.data() + dash)
    {
        return std::nullopt;
    }
    const std::string_view rest = header.substr(dash + 1);
    if (rest.empty())
    {
        // An open end is kept as an empty optional, because the body's size is not known here;
        // Answer fills it in.
        return std::make_pair(first, std::optional<std::size_t>{});
    }
    std::size_t last = 0;
    // Several ranges fail here as well: for "bytes=0-1,5-6" the rest is "1,5-6" and parsing stops
    // at the comma. A reversed range such as "bytes=5-2" is refused by the second test.
    if (std::from_chars(rest.data(), rest.data() + rest.size(), last).ptr != rest.data() + rest.size() ||
        last < first)
    {
        return std::nullopt;
    }
    return std::make_pair(first, std::optional<std::size_t>{last});
}

// Upper bound for one write of the content provider, 256 KiB; longer bodies go out over several
// calls.
constexpr std::size_t kChunk = std::size_t{256} * 1024;
// Carries the real multipart type from the pre-routing handler to Answer, which removes it again
// before the request is logged.
constexpr const char* kSetAsideType = "X-Vyr-Set-Aside-Content-Type";

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const
{
    // The map orders its keys by case, so its own lookup would miss "content-type" when asked for
    // "Content-Type"; hence the walk over all entries.
    for (const auto& [key, value] : Headers)
    {
        if (EqualsIgnoreCase(key, name))
        {
            return value;
        }
    }
    return {};
}

// Tells a header sent with an empty value from one not sent at all; Header returns an empty string
// for both.
bool RecordedRequest::HasHeader(std::string_view name) const
{
    return std::ranges::any_of(Headers,
                               [&](const auto& header) { return EqualsIgnoreCase(header.first, name); });
}

struct ContentServer::Impl
{
    // A path's script as stored: the body is moved out of `Plan` into a shared string, so that
    // answers still being sent keep it alive when the path is scripted anew. `Failures` counts the
    // failure answers given so far.
    struct Script
    {
        PathScript Plan;
        std::shared_ptr<const std::string> Body;
        int Failures = 0;
    };

    // One listener with its own scripts, so failure counts are separate too: with
    // FailuresBeforeSuccess = 1 on two mirrors, each of them fails once.
    struct Mirror
    {
        std::unique_ptr<httplib::Server> Server;
        int Port = 0;
        std::thread Thread;
        std::unordered_map<std::string, Script> Scripts;
    };

    bool Tls = false;
    std::filesystem::path Folder;
    std::string CaFile;
    std::vector<std::unique_ptr<Mirror>> Mirrors;

    // Guards the scripts, the log, `ReleaseCount` and `Stopping`. `Mirrors` grows under it in the
    // constructor and keeps its entries until destruction.
    mutable std::mutex Mutex;
    std::condition_variable Released;
    // Goes up by one with each ReleaseStalled; a stalled answer waits for it to differ from the
    // value it saw earlier.
    std::uint64_t ReleaseCount = 0;
    bool Stopping = false;
    std::vector<RecordedRequest> Log;

    void Answer(int mirror, const httplib::Request& request, httplib::Response& response, std::string body);
    void Stall(std::uint64_t seenRelease);
};

// Blocks the calling server thread until a release newer than `seenRelease` or shutdown. With a
// counter instead of a flag, nothing needs resetting: an answer that saw 3 ends once the count is
// 4, while a later one that saw 4 waits for the next release.
void ContentServer::Impl::Stall(std::uint64_t seenRelease)
{
    std::unique_lock lock(Mutex);
    Released.wait(lock, [&] { return Stopping || ReleaseCount != seenRelease; });
}

// Checks the cases in a fixed order: no script, scripted failure, redirect, error status, then the
// file with its range. An earlier case hides the later ones, so a path with both failures and a
// redirect fails first and redirects afterwards.
void ContentServer::Impl::Answer(int mirror, const httplib::Request& request, httplib::Response& response,
                                 std::string requestBody)
{
    std::shared_ptr<const std::string> body;
    PathScript plan;
    bool failure = false;
    {
        // Logging, finding the script and counting the failure happen under one lock, so
        // simultaneous requests are counted one by one. `Respond` is also called in this block, so
        // it must not call server methods that take the same lock.
        const std::lock_guard lock(Mutex);
        RecordedRequest record;
        record.Mirror = mirror;
        record.Method = request.method;
        record.Path = request.path;
        if (const auto mark = request.target.find('?'); mark != std::string::npos)
        {
            record.Query = request.target.substr(mark + 1);
        }
        record.Headers.insert(request.headers.begin(), request.headers.end());
        if (const auto aside = record.Headers.find(kSetAsideType); aside != record.Headers.end())
        {
            const std::string type = aside->second;
            record.Headers.erase(aside);
            record.Headers.erase("Content-Type");
            record.Headers.emplace("Content-Type", type);
        }
        record.Body = std::move(requestBody);
        // `Respond` needs the request after it has been moved into the log, so it gets this copy.
        RecordedRequest copy = record;
        Log.push_back(std::move(record));

        auto& scripts = Mirrors[static_cast<std::size_t>(mirror)]->Scripts;
        const auto found = scripts.find(request.path);
        if (found == scripts.end())
        {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        Script& script = found->second;
        plan = script.Plan;
        body = plan.Respond ? std::make_shared<const std::string>(plan.Respond(copy)) : script.Body;
        // With FailuresBeforeSuccess = 2 the count goes from 0 to 1 to 2 over two failing
        // requests, and the third gets the normal answer.
        if (script.Failures < plan.FailuresBeforeSuccess)
        {
            ++script.Failures;
            failure = true;
        }
    }
    if (failure)
    {
        response.status = plan.FailureStatus;
        response.set_content(plan.FailureBody, "text/plain");
        return;
    }
    if (!plan.RedirectTo.empty())
    {
        response.status = plan.RedirectStatus;
        response.set_header("Location", plan.RedirectTo);
        return;
    }
    for (const auto& [name, value] : plan.Headers)
    {
        response.set_header(name, value);
    }
    // Error pages go out whole: no entity tag, range, cut or stall applies to them.
    if (plan.Status >= 300)
    {
        response.status = plan.Status;
        response.set_content(*body, plan.ContentType);
        return;
    }

    // A script that sets `ETag` decides alone, even with an empty string, which sends no tag.
    // Generated bodies get none by default, since they can differ from request to request.
    const std::string etag = plan.ETag.value_or(plan.Respond ? std::string() : EntityTagOf(*body));
    if (!etag.empty())
    {
        response.set_header("ETag", etag);
    }
    if (!plan.LastModified.empty())
    {
        response.set_header("Last-Modified", plan.LastModified);
    }
    // RFC 9110, 13.1.5: a range is served only while "If-Range" names the file as it is now
    // (an entity tag compared strongly, or the exact date); otherwise the whole file goes out.
    const std::string ifRange = request.get_header_value("If-Range");
    // Without "If-Range" the range counts as valid. A weak tag starting with W/ fails even if it
    // equals the scripted one, and a quoted value is not compared with the date.
    const bool sameFile = ifRange.empty() || (!ifRange.starts_with("W/") && ifRange == etag) ||
                          (!ifRange.starts_with("\"") && ifRange == plan.LastModified);

    std::size_t first = 0;
    std::size_t length = body->size();
    response.status = plan.Status;
    if (plan.Ranges == RangeMode::Honour && sameFile)
    {
        if (const auto range = ParseRange(request.get_header_value("Range")))
        {
            if (range->first >= body->size())
            {
                response.status = 416;
                response.set_header("Content-Range", "bytes */" + std::to_string(body->size()));
                return;
            }
            // Both ends are inclusive and the last one is clamped. For 1000 bytes,
            // "bytes=900-5000" gives last = 999 and length = 100, announced as "bytes
            // 900-999/1000".
            const std::size_t last = std::min(range->second.value_or(body->size() - 1), body->size() - 1);
            first = range->first;
            length = last - first + 1;
            response.status = 206;
            response.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                     std::to_string(last) + "/" +
                                                     std::to_string(body->size()));
        }
    }
    // Reached with an empty body and no range applied. There is nothing to stream, so `CutAfter`
    // and `StallAfter` have no effect here.
    if (length == 0)
    {
        response.set_content("", plan.ContentType);
        return;
    }
    // `CutAfter` wins when both are set. The limit counts bytes of this answer, not of the file:
    // with "bytes=100-" and a limit of 300, bytes 100 to 399 are sent.
    std::optional<std::size_t> limit = plan.CutAfter ? plan.CutAfter : plan.StallAfter;
    const bool stall = plan.StallAfter.has_value() && !plan.CutAfter;
    std::uint64_t seenRelease = 0;
    {
        // The count is read before any body byte is sent, so a release that comes between this
        // point and the stall still ends the wait.
        const std::lock_guard lock(Mutex);
        seenRelease = ReleaseCount;
    }
    // The library calls the provider after Answer has returned, so it captures the shared body and
    // the numbers by value. `offset` counts from the start of the announced part; `first` shifts
    // it to the place in the file.
    response.set_content_provider(
        length, plan.ContentType,
        [this, body, first, limit, stall, seenRelease](std::size_t offset, std::size_t remaining,
                                                       httplib::DataSink& sink)
        {
            std::size_t count = std::min(remaining, kChunk);
            if (limit)
            {
                if (offset >= *limit)
                {
                    if (stall)
                    {
                        Stall(seenRelease);
                    }
                    return false;  // drops the connection short of the announced length
                }
                // Shortens the write so that it ends exactly at the limit; the next call then
                // finds `offset` equal to it and takes the branch above.
                count = std::min(count, *limit - offset);
            }
            return sink.write(body->data() + first + offset, count);
        });
}

ContentServer::ContentServer(int mirrors, bool tls, const std::string& certificateName)
    : impl_(std::make_unique<Impl>())
{
    impl_->Tls = tls;
    KeyPtr caKey;
    CertPtr caCert;
    KeyPtr serverKey;
    CertPtr serverCert;
    if (tls)
    {
        caKey = MakeKey();
        caCert = MakeCertificate(caKey.get(), "Vyr Test Authority", nullptr, nullptr, true, 1);
        serverKey = MakeKey();
        serverCert = certificateName.empty()
                         ? MakeCertificate(serverKey.get(), "127.0.0.1", caCert.get(), caKey.get(), false, 2,
                                           "IP:127.0.0.1,DNS:localhost")
                         : MakeCertificate(serverKey.get(), certificateName, caCert.get(), caKey.get(), false,
                                           2, "DNS:" + certificateName);
        // The process id keeps the folders of parallel test processes apart, and the counter those
        // of several servers in one process.
        static std::atomic<int> sequence{0};
        impl_->Folder =
            std::filesystem::temp_directory_path() /
            ("vyr-content-server-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++));
        std::filesystem::create_directories(impl_->Folder);
        impl_->CaFile = (impl_->Folder / "test-ca.pem").string();
        // The temporary stream is closed at the end of this statement, so the file is written
        // before the first listener starts.
        std::ofstream(impl_->CaFile) << ToPem(caCert.get());
    }
    for (int i = 0; i < mirrors; ++i)
    {
        auto mirror = std::make_unique<Impl::Mirror>();
        if (tls)
        {
            mirror->Server = std::make_unique<httplib::SSLServer>(serverCert.get(), serverKey.get());
        }
        else
        {
            mirror->Server = std::make_unique<httplib::Server>();
        }
        auto& server = *mirror->Server;
        // The scripts decide about ranges themselves, including whether to ignore them.
        server.set_pre_routing_handler(
            [](const httplib::Request& request, httplib::Response&)
            {
                // The hook has no other way to change the request; the server's own copy is not const.
                // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
                auto& editable = const_cast<httplib::Request&>(request);
                // The library has already parsed the "Range" header at this point and would cut
                // the body itself; the header stays in place for Answer to read.
                editable.ranges.clear();
                // The library would parse a multipart body instead of handing it over; the log
                // wants the bytes as sent, so the type is set aside here and restored in the log.
                const std::string type = request.get_header_value("Content-Type");
                if (type.starts_with("multipart/"))
                {
                    editable.headers.erase("Content-Type");
                    editable.headers.emplace("Content-Type", "application/octet-stream");
                    editable.headers.emplace(kSetAsideType, type);
                }
                // Unhandled lets the request go on to the handlers registered below.
                return httplib::Server::HandlerResponse::Unhandled;
            });
        const auto handler = [this, i](const httplib::Request& request, httplib::Response& response)
        { impl_->Answer(i, request, response, request.body); };
        // Bodies are read raw, so that multipart uploads are logged byte for byte too.
        const auto withBody = [this, i](const httplib::Request& request, httplib::Response& response,
                                        const httplib::ContentReader& reader)
        {
            std::string body;
            reader(
                [&body](const char* data, std::size_t length)
                {
                    body.append(data, length);
                    return true;
                });
            impl_->Answer(i, request, response, std::move(body));
        };
        server.Get(".*", handler);
        server.Post(".*", withBody);
        server.Put(".*", withBody);
        server.Delete(".*", handler);
        // Binding before the thread starts makes the port known here; the system picks a free one.
        mirror->Port = server.bind_to_any_port("127.0.0.1");
        if (mirror->Port <= 0)
        {
            throw std::runtime_error("content server: cannot listen on 127.0.0.1");
        }
        // One answer per connection: a pooled client connection would otherwise hold the
        // server's shutdown for its keep-alive time.
        server.set_keep_alive_max_count(1);
        // The server object lives on the heap, so the reference stays valid when `mirror` is moved
        // into the list below.
        mirror->Thread = std::thread([&server] { server.listen_after_bind(); });
        // stop() is ignored until the listener runs, so do not hand the server out before.
        while (!server.is_running())
        {
            std::this_thread::yield();
        }
        // The listeners already running read the list under the lock when they answer.
        const std::lock_guard lock(impl_->Mutex);
        impl_->Mirrors.push_back(std::move(mirror));
    }
}

ContentServer::~ContentServer()
{
    {
        // The flag is set under the lock so that a stalled answer cannot check it, find it false
        // and then miss the notification.
        const std::lock_guard lock(impl_->Mutex);
        impl_->Stopping = true;
    }
    impl_->Released.notify_all();
    for (auto& mirror : impl_->Mirrors)
    {
        // Joining waits for the listener, and that one for its running answers, so the stalled
        // ones had to be woken first.
        mirror->Server->stop();
        mirror->Thread.join();
    }
    if (!impl_->Folder.empty())
    {
        // The overload with an error code is used because a destructor must not throw; a folder
        // that cannot be removed is left behind.
        std::error_code ignored;
        std::filesystem::remove_all(impl_->Folder, ignored);
    }
}

std::string ContentServer::BaseUrl(int mirror) const
{
    return std::string(impl_->Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port(mirror)) + "/";
}

std::string ContentServer::Url(std::string_view path, int mirror) const
{
    if (path.starts_with('/'))
    {
        path.remove_prefix(1);
    }
    return BaseUrl(mirror) + std::string(path);
}

int ContentServer::Port(int mirror) const
{
    // Throws std::out_of_range for a mirror that does not exist, and so do the URL methods built
    // on it.
    return impl_->Mirrors.at(static_cast<std::size_t>(mirror))->Port;
}

void ContentServer::Serve(const std::string& path, const PathScript& script)
{
    for (int i = 0; i < static_cast<int>(impl_->Mirrors.size()); ++i)
    {
        // The other overload takes the lock for each mirror; holding it here as well would
        // deadlock, since the mutex is not recursive.
        Serve(i, path, script);
    }
}

void ContentServer::Serve(int mirror, const std::string& path, PathScript script)
{
    const std::lock_guard lock(impl_->Mutex);
    auto body = std::make_shared<const std::string>(std::move(script.Body));
    script.Body.clear();
    // Replaces the whole entry, so scripting a path again starts its failure count at 0. The key
    // is compared with the request's path as it is, so it needs the leading "/".
    impl_->Mirrors.at(static_cast<std::size_t>(mirror))->Scripts[path] =
        Impl::Script{std::move(script), body, 0};
}

std::vector<RecordedRequest> ContentServer::Requests() const
{
    const std::lock_guard lock(impl_->Mutex);
    // Returns a copy, which stays unchanged while further requests come in.
    return impl_->Log;
}

std::vector<RecordedRequest> ContentServer::RequestsFor(std::string_view path) const
{
    const std::lock_guard lock(impl_->Mutex);
    std::vector<RecordedRequest> found;
    std::ranges::copy_if(impl_->Log, std::back_inserter(found),
                         [&](const RecordedRequest& request) { return request.Path == path; });
    return found;
}

void ContentServer::ClearRequests()
{
    const std::lock_guard lock(impl_->Mutex);
    impl_->Log.clear();
}

void ContentServer::ReleaseStalled()
{
    {
        const std::lock_guard lock(impl_->Mutex);
        // Raised under the lock, so that a waiting answer sees either the new count or the
        // notification.
        ++impl_->ReleaseCount;
    }
    impl_->Released.notify_all();
}

const std::string& ContentServer::CaFile() const
{
    return impl_->CaFile;
}

std::string EntityTagOf(std::string_view body)
{
    // std::hash promises equal results just within one run of the program, so the tag must not be
    // stored as an expected value in a test.
    return "\"" + std::to_string(std::hash<std::string_view>{}(body)) + "-" + std::to_string(body.size()) +
           "\"";
}

std::string PatternBody(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
    {
        // Neighbouring letters are 7 apart, which alone would repeat every 26 bytes; `i / 251`
        // shifts the sequence by one letter every 251 bytes. So i = 0, 1 and 26 give "a", "h" and
        // "a", and i = 251 gives "q" instead of "p". The whole pattern repeats after 3263 bytes.
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return text;
}

bool PumpWebRequestsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        Engine::WebRequest::Pump();
        // Checked after each pump and before the deadline, so `done` is asked at least once even
        // with a limit of zero, and a result that arrives with the last pump still counts.
        if (done())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
        Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(50));
    }
}

}  // namespace Vyr::Testing

// The Debian build of cpp-httplib is not instrumented: ThreadSanitizer sees its worker threads'
// allocations but not the locking around them, and reports their string compares as races.
// Only reports raised inside that library are silenced; our own code stays checked.
// The name is the one the sanitizer runtime looks up.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libcpp-httplib.so\n";
}
