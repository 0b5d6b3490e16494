// Verifying a cache of bundles (size and CRC-32 of every file) against `cat` of the same files
// to /dev/null: the verifier spreads the files over the worker pool, so it should read the
// cache faster than one process can merely copy it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "core/compression/Crc32.h"
#include "host/assets/FileVerifier.h"

namespace
{

namespace fs = std::filesystem;
using Vyr::Assets::FileExpectation;
using Vyr::Assets::FileVerifier;
using Vyr::Assets::VerifyResult;

// FileSize must stay a multiple of 8, because the fill loop in Cache writes eight bytes at a time.
constexpr std::size_t FileCount = 256;
constexpr std::size_t FileSize = std::size_t{4} * 1024 * 1024;  // 256 × 4 MiB = 1 GiB

// Owns the folder of test files: the constructor writes them and records what the verifier should
// find, and the destructor deletes the folder.
struct Cache
{
    fs::path Folder;
    std::vector<FileExpectation> Files;
    std::string CatCommand = "cat";

    Cache()
    {
        // The process id keeps two runs at the same time from sharing, and deleting, one folder.
        Folder = fs::temp_directory_path() / ("vyr-verify-bench-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
        std::vector<std::uint8_t> bytes(FileSize);
        for (std::size_t i = 0; i < FileCount; ++i)
        {
            // A different seed per file gives each its own content and CRC. The seed must not be
            // 0, as the shifts and XORs below would then yield zeros forever; an odd factor times
            // 1 to 256 cannot wrap to 0.
            std::uint64_t state = 0x9E3779B97F4A7C15ULL * (i + 1);
            for (std::size_t b = 0; b < FileSize; b += 8)
            {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                for (std::size_t k = 0; k < 8; ++k)
                {
                    bytes[b + k] = static_cast<std::uint8_t>(state >> (8 * k));
                }
            }
            const fs::path path = Folder / (std::to_string(i) + ".bundle");
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), FileSize);
            // The CRC comes from the bytes in memory, not from the file read back, so verification
            // also covers what reached the disk.
            Files.push_back({path.string(), FileSize, Vyr::Crc32::Compute(bytes)});
            CatCommand += " " + path.string();
        }
        CatCommand += " > /dev/null";
    }
    // A copy would delete the folder a second time, under the object still using it.
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;
    Cache(Cache&&) = delete;
    Cache& operator=(Cache&&) = delete;
    ~Cache() { fs::remove_all(Folder); }
};

// The files are written on the first call and removed when the static is destroyed at exit.
Cache& TheCache()
{
    static Cache cache;
    return cache;
}

void BM_Verify_Cat(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (std::system(TheCache().CatCommand.c_str()) != 0)
        {
            state.SkipWithError("cat failed");
            return;
        }
    }
    // The total over all iterations: 3 iterations of 1 GiB count as 3 GiB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileCount * FileSize));
}

// Verifies file after file from the benchmark's thread, which shows how much of the pool's result
// comes from spreading the work.
void BM_Verify_FileVerifierOneThread(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const FileExpectation& file : TheCache().Files)
        {
            if (FileVerifier::Verify(file) != VerifyResult::Succeed)
            {
                state.SkipWithError("a file did not verify");
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileCount * FileSize));
}

void BM_Verify_FileVerifierPool(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const VerifyResult result : FileVerifier::VerifyAll(TheCache().Files))
        {
            if (result != VerifyResult::Succeed)
            {
                state.SkipWithError("a file did not verify");
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileCount * FileSize));
}

// Wall time is needed because cat works in a child process and the pool on other threads, whose
// CPU time the benchmark thread does not show. The counts become part of the reported name, as in
// "/iterations:3/repeats:3/real_time", so changing them means changing the names in main.
BENCHMARK(BM_Verify_Cat)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_Verify_FileVerifierOneThread)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_Verify_FileVerifierPool)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    (void)TheCache();
    (void)std::system(TheCache().CatCommand.c_str());  // the whole cache in the page cache for every run
    // Cat stands above the line, so a higher ratio is better for the verifier: 300 ms against 200
    // ms gives 1.5, just enough for the first row. The one-thread row has no bound.
    Vyr::Bench::RatioReporter reporter(
        {{"verify the cache on the pool vs cat (throughput)",
          "BM_Verify_Cat/iterations:3/repeats:3/real_time",
          "BM_Verify_FileVerifierPool/iterations:3/repeats:3/real_time", Vyr::Bench::AtLeast(1.5)},
         {"verify on one thread vs cat", "BM_Verify_Cat/iterations:3/repeats:3/real_time",
          "BM_Verify_FileVerifierOneThread/iterations:3/repeats:3/real_time"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("cat time / verifier time; above 1 means the verifier reads the cache faster");
    benchmark::Shutdown();
    return 0;
}
