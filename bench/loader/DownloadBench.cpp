// Downloads a 1 GiB file over loopback through FileDownloader against the curl command fetching
// the same file from the same server, and checks that a download cut at half and resumed is
// byte-identical to the source.
//
// The server is a small one of our own: benchmarks link no test library, and one file with
// ranges and a cut is all it needs to serve.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/RatioReporter.h"
#include "core/Singleton.h"
#include "host/engine/WebRequest.h"
#include "loader/web/FileDownloader.h"
#include "runtime/frame/Game.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/timers/TimerComponent.h"
#include "tasks/VyrVoid.h"

namespace
{

// The size must stay a multiple of 8 for the fill loop in Content, and even, so that the cut falls
// exactly at half.
constexpr std::size_t kFileSize = std::size_t{1} << 30U;
constexpr std::size_t kChunk = std::size_t{1} << 20U;

// The one copy of the source: the server threads send from it and SameAsSource compares against
// it. It is not changed after it is built, so they can read it without a lock.
const std::vector<char>& Content()
{
    static const std::vector<char> content = []
    {
        std::vector<char> bytes(kFileSize);
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        for (std::size_t i = 0; i < bytes.size(); i += 8)
        {
            // Each step only shifts and XORs, so a state of 0 would stay 0; the start value must
            // not be 0.
            state ^= state << 13U;
            state ^= state >> 7U;
            state ^= state << 17U;
            std::memcpy(bytes.data() + i, &state, 8);
        }
        return bytes;
    }();
    return content;
}

// Sends the whole block or returns false. One send may take fewer bytes than asked, so the loop
// moves on by what was taken. MSG_NOSIGNAL turns a connection closed by the client into an error
// return instead of a signal that would end the process.
bool SendAll(int socket, const char* data, std::size_t length)
{
    while (length > 0)
    {
        const ssize_t sent = ::send(socket, data, length, MSG_NOSIGNAL);
        if (sent <= 0)
        {
            return false;
        }
        data += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

// GET /file (whole or "Range: bytes=N-") and GET /cut (the same, but the first answer stops at
// half the file). One connection per request.
class LoopbackServer
{
public:
    LoopbackServer() : listener_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // The port stays 0, which lets the system pick a free one; getsockname then reads back
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // A benchmark without its server measures nothing: stop at once.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            std::abort();
        }
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is listening and port_ is set.
        thread_ = std::thread([this] { Accept(); });
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    LoopbackServer(LoopbackServer&&) = delete;
    LoopbackServer& operator=(LoopbackServer&&) = delete;
    ~LoopbackServer()
    {
        // The flag goes up before the socket is shut down: the shutdown makes a waiting accept
        // fail, and Accept then has to find stopping_ set to leave its loop, or join would not
        // return.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    [[nodiscard]] std::string Url(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Arms a single cut; the next request for /cut uses it up.
    void ArmCut() { cutArmed_ = true; }

private:
    void Accept()
    {
        while (!stopping_)
        {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
            {
                continue;
            }
            // Each connection gets its own detached thread, so a long transfer does not hold up
            // the next accept.
            std::thread([this, client] { Serve(client); }).detach();
        }
    }

    void Serve(int client)
    {
        std::string request;
        std::array<char, 4096> buffer{};
        // The request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers. A client that closes earlier gets no answer.
        while (request.find("\r\n\r\n") == std::string::npos)
        {
            const ssize_t got = ::recv(client, buffer.data(), buffer.size(), 0);
            if (got <= 0)
            {
                ::close(client);
                return;
            }
            request.append(buffer.data(), static_cast<std::size_t>(got));
        }
        // The path is tested first, so a request for /file leaves the flag alone. The exchange
        // reads and clears it in one step, which lets just one request be cut.
        const bool cut = request.starts_with("GET /cut ") && cutArmed_.exchange(false);
        std::size_t first = 0;
        if (const auto range = request.find("Range: bytes="); range != std::string::npos)
        {
            // 13 is the length of "Range: bytes=". The number ends at the dash: "bytes=536870912-"
            // gives 536870912.
            first = std::strtoull(request.c_str() + range + 13, nullptr, 10);
        }
        const std::size_t length = kFileSize - first;
        // A start of 0 gets a plain 200, even if a range was asked for. From half, the range reads
        // "bytes 536870912-1073741823/1073741824"; its end is inclusive.
        std::string header = first > 0 ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
                                             std::to_string(first) + "-" + std::to_string(kFileSize - 1) +
                                             "/" + std::to_string(kFileSize) + "\r\n"
                                       : std::string("HTTP/1.1 200 OK\r\n");
        // The length promises everything up to the end of the file even when the answer will be
        // cut. That is how the client can tell that the connection closed too early.
        header += "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
        const std::size_t end = cut ? kFileSize / 2 : kFileSize;
        if (SendAll(client, header.data(), header.size()))
        {
            for (std::size_t at = first; at < end;)
            {
                const std::size_t count = std::min(kChunk, end - at);
                if (!SendAll(client, Content().data() + at, count))
                {
                    break;
                }
                at += count;
            }
        }
        ::close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    // Both flags are set on the benchmark's thread and read on the server's threads, hence atomic.
    std::atomic<bool> stopping_{false};
    std::atomic<bool> cutArmed_{false};
    std::thread thread_;
};

LoopbackServer& Server()
{
    static LoopbackServer server;
    return server;
}

std::string Target()
{
    return (std::filesystem::temp_directory_path() / "vyr-download-bench.bin").string();
}

// The coroutine takes url by value so that its frame holds the string while suspended. The two
// pointers must stay valid until done is set; RunDownload ensures this by looping until then.
Vyr::VyrVoid Download(Vyr::Client::FileDownloader* downloader, std::string url, bool resume, bool* done)
{
    co_await downloader->DownloadFileAsync(std::move(url), Target(), resume);
    *done = true;
}

// The frame loop as the player runs it: the web pump, then the timers; frames run while the
// network thread writes.
std::string RunDownload(const std::string& url, bool resume)
{
    Vyr::Client::FileDownloader downloader;
    bool done = false;
    Download(&downloader, url, resume, &done);
    while (!done)
    {
        Vyr::Engine::WebRequest::WaitForNetwork(std::chrono::milliseconds(16));
        Vyr::Engine::WebRequest::Pump();
        Vyr::Game::Update();
    }
    // Copied out before Dispose, so the result does not depend on what Dispose does to the
    // downloader. An empty string means success.
    std::string error = downloader.Error;
    downloader.Dispose();
    return error;
}

bool SameAsSource()
{
    std::ifstream in(Target(), std::ios::binary);
    std::vector<char> buffer(kChunk);
    std::size_t at = 0;
    // A last, shorter block makes read fail but still has a count, so it is compared too. A
    // missing file gives no bytes, leaves at 0 and returns false.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    {
        const auto count = static_cast<std::size_t>(in.gcount());
        // The size test comes first, so a file longer than the source does not make memcmp read
        // past its end.
        if (at + count > kFileSize || std::memcmp(buffer.data(), Content().data() + at, count) != 0)
        {
            return false;
        }
        at += count;
    }
    return at == kFileSize;
}

void BM_Download_FileDownloader(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Whatever an earlier run left is removed, so each iteration fetches the whole file.
        std::filesystem::remove(Target());
        if (const std::string error = RunDownload(Server().Url("/file"), false); !error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_Download_CurlCommand(benchmark::State& state)
{
    // Same server, path and target file as FileDownloader, so the two differ only in the client.
    const std::string command = "curl -s -o " + Target() + " " + Server().Url("/file");
    for (auto _ : state)
    {
        std::filesystem::remove(Target());
        if (std::system(command.c_str()) != 0)
        {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// The first download must report an error and leave exactly 536870912 bytes; the second must
// succeed and complete the file. Both ask for /cut, but the flag is spent by then, so the second
// is answered to the end.
void BM_Download_CutAtHalfAndResumed(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::filesystem::remove(Target());
        Server().ArmCut();
        const std::string first = RunDownload(Server().Url("/cut"), true);
        const auto partial = std::filesystem::file_size(Target());
        const std::string second = RunDownload(Server().Url("/cut"), true);
        // Comparing 1 GiB with the source is not part of the download, so the clock stands still
        // for it.
        state.PauseTiming();
        if (first.empty() || partial != kFileSize / 2 || !second.empty() || !SameAsSource())
        {
            state.SkipWithError("the resumed file differs from the source");
            return;
        }
        state.ResumeTiming();
    }
    // Two halves make one file, so an iteration counts 1 GiB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// Wall time, because curl runs in another process. Without Repetitions the reported name ends in
// "/iterations:3/real_time", which main has to match.
BENCHMARK(BM_Download_FileDownloader)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Download_CurlCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Download_CutAtHalfAndResumed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

// Content is filled before any benchmark, so the first one does not pay for it. As the static
// built before the server, it is also destroyed after it.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    (void)Content();
    // RunDownload calls Game::Update on every frame, so the singletons are added before the first
    // run and closed after the last.
    Vyr::Game::AddSingleton<Vyr::TimeInfo>();
    Vyr::Game::AddSingleton<Vyr::TimerComponent>();
    // At AtLeast(0.9), curl at 900 ms allows us 1000 ms. The resumed download is not in the table;
    // it fails through its own check.
    Vyr::Bench::RatioReporter reporter(
        {{"FileDownloader vs curl (throughput)", "BM_Download_CurlCommand/iterations:3/real_time",
          "BM_Download_FileDownloader/iterations:3/real_time", Vyr::Bench::AtLeast(0.9)}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("curl time / our time; above 1 means we are faster");
    Vyr::Game::Close();
    std::filesystem::remove(Target());
    benchmark::Shutdown();
    return 0;
}
