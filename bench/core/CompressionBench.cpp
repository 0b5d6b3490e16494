// CRC-32, zip extraction and zlib compression against their baselines, in one run:
//   Crc32 (libdeflate)        vs zlib crc32           over 256 MiB   goal: >= 3x faster
//   ZipHelper::UnZip          vs the unzip command    on 200 MiB     goal: at least as fast
//   Compress / Decompress     vs compress2/uncompress on 64 MiB      goal: within 10%
// VYR_COMPRESSION_BENCH_DIVISOR=N shrinks every input N times for a quick run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "core/compression/Crc32.h"
#include "core/compression/ZipHelper.h"

namespace fs = std::filesystem;

namespace
{

[[nodiscard]] std::size_t Divisor()
{
    const char* text = std::getenv("VYR_COMPRESSION_BENCH_DIVISOR");
    // Text that is not a number converts to 0, so it falls back to 1 like an unset, zero or
    // negative setting. MiB can therefore divide by the result without a check.
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    return value > 0 ? static_cast<std::size_t>(value) : 1;
}

[[nodiscard]] std::size_t MiB(std::size_t count)
{
    // Multiplying before dividing keeps the precision: with a divisor of 100, MiB(8) is 8388608 /
    // 100 = 83886 bytes, where dividing 8 first would give 0.
    return (count << 20U) / Divisor();
}

// Text-like bytes: words from a small vocabulary with spaces and line breaks, compressing about
// as well as logs and configuration do.
void AppendText(std::vector<std::uint8_t>& out, std::size_t size, std::mt19937& random)
{
    static const std::vector<std::string> words{
        "entity",  "component", "update",   "frame",     "timer",   "scene", "asset", "bundle",
        "version", "download",  "progress", "0",         "1",       "42",    "1024",  "error",
        "info",    "{",         "}",        "\"name\":", "\"id\":", "true",  "false"};
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    const std::size_t end = out.size() + size;
    while (out.size() < end)
    {
        const std::string& word = words[pick(random)];
        out.insert(out.end(), word.begin(), word.end());
        out.push_back((random() % 11) == 0 ? '\n' : ' ');
    }
    // The last word usually overshoots the end; cutting it makes the text exactly as long as
    // asked, which MixedBytes and the archive's byte count rely on.
    out.resize(end);
}

// Appends one byte per draw of the generator, data in which deflate finds next to nothing to
// shorten.
void AppendNoise(std::vector<std::uint8_t>& out, std::size_t size, std::mt19937& random)
{
    const std::size_t start = out.size();
    out.resize(start + size);
    for (std::size_t i = start; i < out.size(); ++i)
    {
        out[i] = static_cast<std::uint8_t>(random());
    }
}

[[nodiscard]] std::vector<std::uint8_t> MixedBytes(std::size_t size)
{
    // The fixed seed gives the same bytes on every run, so results of different runs can be
    // compared.
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    AppendText(bytes, size * 3 / 4, random);
    // The noise takes whatever the text left, so rounding loses nothing: a size of 10 gives 7
    // bytes of text and 3 of noise.
    AppendNoise(bytes, size - bytes.size(), random);
    return bytes;
}

// A temporary folder for the generated inputs, removed at the end of the run.
class Workspace
{
public:
    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "vyr-compression-bench-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's in the buffer it is given, so the path
        // is known only after the call.
        if (mkdtemp(pattern.data()) == nullptr)
        {
            std::abort();
        }
        root_ = pattern;
    }
    ~Workspace()
    {
        std::error_code ignored;
        // The error code overload keeps a failed clean-up from throwing out of the destructor.
        fs::remove_all(root_, ignored);
    }
    // The object owns the folder on disk; a second one with the same path would remove it while it
    // is still in use.
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    Workspace(Workspace&&) = delete;
    Workspace& operator=(Workspace&&) = delete;

    [[nodiscard]] const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// Benchmark functions receive only their state, so they reach the folder through this pointer. It
// does not own the folder and is set only while main runs the benchmarks.
Workspace* workspace = nullptr;

// 200 MiB of mixed files: large text files, large incompressible files, and many small files.
[[nodiscard]] const fs::path& MixedArchive()
{
    // Built on the first call and shared by both unzip benchmarks, which ask for it before their
    // timed loops. A run filtered to other benchmarks never pays for it.
    static const fs::path archive = []
    {
        const fs::path source = workspace->Root() / "source";
        std::mt19937 random(11);
        const std::size_t total = MiB(200);
        std::size_t written = 0;
        int index = 0;
        while (written < total)
        {
            std::vector<std::uint8_t> content;
            // Of every ten files, six are small text, three are large text and one is large noise.
            const int kind = index % 10;
            std::size_t size = 0;
            if (kind < 6)
            {
                size = std::min<std::size_t>(total - written, 64 << 10U);  // small files
                // Dividing by 1 to 16 spreads the small files from 4 to 64 KiB. Near the end the
                // division can reach 0, as with 5 bytes left and a divisor of 16; the minimum of 1
                // keeps the loop advancing.
                size = std::max<std::size_t>(1, size / (1 + random() % 16));
                AppendText(content, size, random);
            }
            else if (kind < 9)
            {
                size = std::min<std::size_t>(total - written, MiB(8));
                AppendText(content, size, random);
            }
            else
            {
                size = std::min<std::size_t>(total - written, MiB(8));
                AppendNoise(content, size, random);
            }
            // The running index makes each name unique, so no file overwrites another although
            // only seven folders are used.
            const fs::path file =
                source / ("dir" + std::to_string(index % 7)) / ("file" + std::to_string(index) + ".bin");
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(content.data()),
                       static_cast<std::streamsize>(content.size()));
            written += size;
            ++index;
        }
        fs::path zip = workspace->Root() / "mixed.zip";
        if (!Vyr::ZipHelper::ZipDirectory(source.string(), zip.string()))
        {
            std::abort();
        }
        fs::remove_all(source);
        return zip;
    }();
    return archive;
}

const std::vector<std::uint8_t>& CrcInput()
{
    static const std::vector<std::uint8_t> bytes = MixedBytes(MiB(256));
    return bytes;
}

const std::vector<std::uint8_t>& CompressInput()
{
    static const std::vector<std::uint8_t> bytes = MixedBytes(MiB(64));
    return bytes;
}

const std::vector<std::uint8_t>& CompressedInput()
{
    // Both decompression benchmarks read this one stream, so they do the same work.
    static const std::vector<std::uint8_t> bytes = Vyr::ZipHelper::Compress(CompressInput());
    return bytes;
}

void SetBytes(benchmark::State& state, std::size_t size)
{
    // Call this after the timed loop, when the iteration count is final. The decompression
    // benchmarks pass the uncompressed size, so their throughput counts bytes produced.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_Crc32_Ours(benchmark::State& state)
{
    const auto& bytes = CrcInput();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Vyr::Crc32::Compute(bytes));
    }
    SetBytes(state, bytes.size());
}

void BM_Crc32_Zlib(benchmark::State& state)
{
    const auto& bytes = CrcInput();
    for (auto _ : state)
    {
        // crc32_z takes a size_t length, where plain crc32 takes an unsigned int.
        benchmark::DoNotOptimize(crc32_z(0, bytes.data(), bytes.size()));
    }
    SetBytes(state, bytes.size());
}

void BM_UnZip_Ours(benchmark::State& state)
{
    const fs::path& archive = MixedArchive();
    const fs::path out = workspace->Root() / "ours";
    for (auto _ : state)
    {
        // Removing the previous extraction is not timed, and each iteration then writes into a
        // folder that does not exist yet.
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
        if (!Vyr::ZipHelper::UnZip(archive.string(), out.string(), true))
        {
            // RatioReporter leaves out runs that report an error, so the pair is printed as "not
            // measured" instead of with a misleading ratio.
            state.SkipWithError("UnZip failed");
        }
    }
    fs::remove_all(out);
}

void BM_UnZip_UnzipCommand(benchmark::State& state)
{
    const fs::path& archive = MixedArchive();
    const fs::path out = workspace->Root() / "command";
    // -o overwrites without asking, since a prompt would stall the run, and -q suppresses the file
    // list. The measured time includes starting the shell and the unzip process.
    const std::string command = "unzip -qo '" + archive.string() + "' -d '" + out.string() + "'";
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
        {
            state.SkipWithError("the unzip command failed (is it installed?)");
        }
    }
    fs::remove_all(out);
}

void BM_Compress_Ours(benchmark::State& state)
{
    const auto& input = CompressInput();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Vyr::ZipHelper::Compress(input));
    }
    SetBytes(state, input.size());
}

void BM_Compress_Zlib(benchmark::State& state)
{
    const auto& input = CompressInput();
    for (auto _ : state)
    {
        // The length is the buffer's capacity going in and the compressed size coming out, so it
        // must be set anew in each iteration. compressBound gives the worst case for this input.
        uLongf length = compressBound(static_cast<uLong>(input.size()));
        std::vector<std::uint8_t> output(length);
        compress2(output.data(), &length, input.data(), static_cast<uLong>(input.size()), 9);
        output.resize(length);
        benchmark::DoNotOptimize(output);
    }
    SetBytes(state, input.size());
}

void BM_Decompress_Ours(benchmark::State& state)
{
    const auto& compressed = CompressedInput();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Vyr::ZipHelper::Decompress(compressed));
    }
    SetBytes(state, CompressInput().size());
}

// The floor: zlib told the exact output size in advance, which a zlib stream does not carry.
void BM_Decompress_Zlib(benchmark::State& state)
{
    const auto& compressed = CompressedInput();
    for (auto _ : state)
    {
        auto length = static_cast<uLongf>(CompressInput().size());
        std::vector<std::uint8_t> output(length);
        uncompress(output.data(), &length, compressed.data(), static_cast<uLong>(compressed.size()));
        benchmark::DoNotOptimize(output);
    }
    SetBytes(state, CompressInput().size());
}

// Memory-bound and short, so the median of a few repetitions keeps the ratio steady.
BENCHMARK(BM_Crc32_Ours)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Only aggregates reach the reporter, under names ending in "_median" and the like; RatioReporter
// tries that ending first, so the pairs in main leave it out.
BENCHMARK(BM_Crc32_Zlib)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UnZip_Ours)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The command works in a child process, whose CPU time is not counted here, so only wall-clock
// time is meaningful for this pair. Our side is measured by it too, to stay comparable.
BENCHMARK(BM_UnZip_UnzipCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Compress_Ours)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Compress_Zlib)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Decompress_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decompress_Zlib)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Workspace space;
    workspace = &space;
    using Vyr::Bench::AtLeast;
    // The names must match the registered ones with their suffixes: changing Iterations,
    // Repetitions or UseRealTime above means changing them here, or the ratio reads "not
    // measured". The baseline is the numerator. A goal of 1 / 1.1, about 0.91, allows us 10% more
    // time: 1.0 s against our 1.05 s gives 0.95 and meets it, against 1.2 s gives 0.83 and misses.
    Vyr::Bench::RatioReporter reporter({
        {"CRC-32 vs zlib crc32", "BM_Crc32_Zlib/repeats:5", "BM_Crc32_Ours/repeats:5", AtLeast(3.0)},
        {"UnZip vs unzip command", "BM_UnZip_UnzipCommand/iterations:3/real_time",
         "BM_UnZip_Ours/iterations:3/real_time", AtLeast(1.0)},
        {"Compress vs compress2", "BM_Compress_Zlib/iterations:2", "BM_Compress_Ours/iterations:2",
         AtLeast(1 / 1.1)},
        {"Decompress vs uncompress", "BM_Decompress_Zlib", "BM_Decompress_Ours", AtLeast(1 / 1.1)},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios come from the results collected during the run, so this has to follow it.
    reporter.PrintRatios("baseline time / our time; above 1 means we are faster");
    benchmark::Shutdown();
    workspace = nullptr;
    return 0;
}
