#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace Vyr::Bench
{

/// The console table, then the ratios of named pairs of benchmarks (time of the first / time of
/// the second), so that a run shows at once how an implementation compares with its baseline.
///
///     RatioReporter reporter({{"lookup vs std::map", "BM_Lookup<StdMap>", "BM_Lookup<Ours>"}});
///     benchmark::RunSpecifiedBenchmarks(&reporter);
///     reporter.PrintRatios("baseline time / our time; above 1 means we are faster");
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        std::string Label;
        std::string Numerator;
        std::string Denominator;
    };

    explicit RatioReporter(std::vector<Ratio> ratios) : ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (!run.error_occurred && run.iterations > 0)
            {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios(const std::string& meaning) const
    {
        std::cout << "\nratios (" << meaning << "):\n";
        for (const Ratio& ratio : ratios)
        {
            const auto n = times.find(ratio.Numerator);
            const auto d = times.find(ratio.Denominator);
            std::cout << "  " << ratio.Label << ": ";
            if (n == times.end() || d == times.end() || d->second <= 0)
            {
                std::cout << "not measured\n";
            }
            else
            {
                std::cout << n->second / d->second << "x\n";
            }
        }
    }

private:
    std::vector<Ratio> ratios;
    std::map<std::string, double> times;
};

}  // namespace Vyr::Bench
