// The object pool against plain allocation, and the cost of a log entry that the level filter
// drops (it must format nothing) or that reaches a sink, against formatting the same text.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "core/ObjectPool.h"
#include "core/Options.h"
#include "core/logging/Log.h"
#include "core/logging/Logger.h"
#include "core/text/Format.h"

namespace
{

using namespace Vyr;

/// A typical small pooled framework object.
class Payload final : public Object
{
public:
    std::array<std::int64_t, 8> fields{};
};

class NullLog final : public ILog
{
public:
    void Trace(std::string_view /*message*/) override {}
    void Warning(std::string_view /*message*/) override {}
    void Info(std::string_view /*message*/) override {}
    void Debug(std::string_view message) override { benchmark::DoNotOptimize(message.data()); }
    void Error(std::string_view /*message*/) override {}
    void Fatal(std::string_view /*message*/) override {}
    void Trace(std::string_view /*message*/, FormatArgs /*args*/) override {}
    void Warning(std::string_view /*message*/, FormatArgs /*args*/) override {}
    void Info(std::string_view /*message*/, FormatArgs /*args*/) override {}
    void Debug(std::string_view /*message*/, FormatArgs /*args*/) override {}
    void Error(std::string_view /*message*/, FormatArgs /*args*/) override {}
};

void NewDelete(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto object = std::make_unique<Payload>();
        benchmark::DoNotOptimize(object.get());
    }
}
BENCHMARK(NewDelete);

void PoolFetchRecycle(benchmark::State& state)
{
    ObjectPool pool;
    pool.Register();
    pool.Recycle(std::make_unique<Payload>());
    for (auto _ : state)
    {
        auto object = pool.Fetch<Payload>();
        benchmark::DoNotOptimize(object.get());
        pool.Recycle(std::move(object));
    }
    pool.Destroy();
}
BENCHMARK(PoolFetchRecycle);

constexpr std::string_view entryText = "frame {0} took {1:F2} ms, {2} tasks";

void FormatOnly(benchmark::State& state)
{
    std::int64_t frame = 0;
    for (auto _ : state)
    {
        std::string text = Format(entryText, ++frame, 16.6667, 42);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(FormatOnly);

/// A registered logger with a null sink and the options at `level`.
void LogDebugAtLevel(benchmark::State& state, int level)
{
    Options options;
    options.Register();
    options.LogLevel = level;
    Logger logger;
    logger.Register();
    logger.SetILog(std::make_shared<NullLog>());
    std::int64_t frame = 0;
    for (auto _ : state)
    {
        Log::Debug(entryText, ++frame, 16.6667, 42);
    }
    logger.Destroy();
    options.Destroy();
}

void LogDebugFiltered(benchmark::State& state)
{
    LogDebugAtLevel(state, Logger::InfoLevel);
}
BENCHMARK(LogDebugFiltered);

void LogDebugWritten(benchmark::State& state)
{
    LogDebugAtLevel(state, 0);
}
BENCHMARK(LogDebugWritten);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Vyr::Bench::RatioReporter reporter({
        {"PoolFetchRecycle / NewDelete", "PoolFetchRecycle", "NewDelete"},
        {"LogDebugFiltered / FormatOnly", "LogDebugFiltered", "FormatOnly"},
        {"LogDebugWritten / FormatOnly", "LogDebugWritten", "FormatOnly"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("our time / baseline time; below 1 means we are faster");
    benchmark::Shutdown();
    return 0;
}
