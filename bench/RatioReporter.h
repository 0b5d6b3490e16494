#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vyr::Bench
{

/// The bound a ratio should keep; the summary says whether this run kept it.
struct Goal
{
    enum class Bound
    {
        AtLeast,
        AtMost,
    };

    Bound Kind = Bound::AtLeast;
    double Value = 1;

    [[nodiscard]] bool MetBy(double ratio) const
    {
        return Kind == Bound::AtLeast ? ratio >= Value : ratio <= Value;
    }
};

[[nodiscard]] constexpr Goal AtLeast(double value)
{
    return {Goal::Bound::AtLeast, value};
}

[[nodiscard]] constexpr Goal AtMost(double value)
{
    return {Goal::Bound::AtMost, value};
}

/// The console table, then the ratios of named pairs of benchmarks (time of the first / time of
/// the second), so that a run shows at once how an implementation compares with its baseline.
///
///     RatioReporter reporter({{"lookup vs std::map", "BM_Lookup<StdMap>", "BM_Lookup<Ours>", AtLeast(2)}});
///     benchmark::RunSpecifiedBenchmarks(&reporter);
///     reporter.PrintRatios("baseline time / our time; above 1 means we are faster");
///
/// A repeated benchmark stands for its median; times compare across time units. Each ratio is
/// given by wall-clock time and by CPU time: on a shared, loaded machine a single-threaded
/// benchmark's wall-clock time also counts the time it waited for a processor, its CPU time does
/// not.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        std::string Label;
        std::string Numerator;
        std::string Denominator;
        std::optional<Goal> Target = std::nullopt;
    };

    explicit RatioReporter(std::vector<Ratio> ratios) : ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (!run.error_occurred && run.iterations > 0)
            {
                Measurement& measurement = measurements[run.benchmark_name()];
                measurement.Seconds =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                measurement.CpuSeconds =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                for (const auto& [name, counter] : run.counters)
                {
                    measurement.Counters[name] = counter.value;
                }
            }
        }
    }

    void PrintRatios(const std::string& meaning) const
    {
        std::cout << "\nratios (" << meaning << "):\n";
        for (const Ratio& ratio : ratios)
        {
            const Measurement* n = Find(ratio.Numerator);
            const Measurement* d = Find(ratio.Denominator);
            std::cout << "  " << ratio.Label << ": ";
            if (n == nullptr || d == nullptr || d->Seconds <= 0)
            {
                std::cout << "not measured\n";
                continue;
            }
            const double value = n->Seconds / d->Seconds;
            const double cpuValue = d->CpuSeconds > 0 ? n->CpuSeconds / d->CpuSeconds : 0;
            std::cout << value << "x (cpu " << cpuValue << "x)";
            if (ratio.Target)
            {
                std::cout << "; goal " << (ratio.Target->Kind == Goal::Bound::AtLeast ? ">=" : "<=") << " "
                          << ratio.Target->Value << "x: " << (ratio.Target->MetBy(value) ? "met" : "MISSED")
                          << " (cpu " << (ratio.Target->MetBy(cpuValue) ? "met" : "MISSED") << ")";
            }
            std::cout << "\n";
        }
    }

    /// One user counter of every benchmark that reported it, e.g. allocations per operation.
    void PrintCounter(const std::string& counter, const std::string& meaning) const
    {
        std::cout << "\n" << counter << " (" << meaning << "):\n";
        for (const auto& [name, measurement] : measurements)
        {
            const auto found = measurement.Counters.find(counter);
            if (found != measurement.Counters.end())
            {
                std::cout << "  " << name << ": " << found->second << "\n";
            }
        }
    }

private:
    struct Measurement
    {
        double Seconds = 0;
        double CpuSeconds = 0;
        std::map<std::string, double> Counters;
    };

    [[nodiscard]] const Measurement* Find(const std::string& name) const
    {
        auto found = measurements.find(name + "_median");
        if (found == measurements.end())
        {
            found = measurements.find(name);
        }
        return found == measurements.end() ? nullptr : &found->second;
    }

    std::vector<Ratio> ratios;
    std::map<std::string, Measurement> measurements;
};

}  // namespace Vyr::Bench
