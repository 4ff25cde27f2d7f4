#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The console table as usual, keeping each run's real time so a benchmark
// can print its ratios to the baseline after the table. With repetitions
// the median of them counts, also when only the aggregates are reported.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The real time of the named benchmark ("fullReload", "fileItems/10000")
    // in its own unit; 0 when it did not run.
    double time(const std::string& name) const { return runTime(name + "/real_time"); }
    // The same by the run's whole name ("refresh/1000/iterations:10/manual_time").
    double runTime(const std::string& runName) const
    {
        const auto found = times_.find(runName);
        return found == times_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> times_;
};

// Five repetitions in milliseconds of real time, only their aggregates
// reported: the form of a goal's run (->Apply(fiveRuns)).
inline void fiveRuns(benchmark::internal::Benchmark* run)
{
    run->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// One ratio a run prints: the median of `measured` beside that of
// `baseline`, both run with fiveRuns.
struct Beside {
    std::string baseline;
    std::string measured;
    std::string what;
};

// Runs the registered benchmarks and prints each ratio: "<what>:
// <measured> ms / <baseline> ms = <ratio>x (median)".
inline void runBeside(int* argc, char** argv, const std::vector<Beside>& ratios)
{
    benchmark::Initialize(argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Beside& ratio : ratios) {
        const double before = reporter.time(ratio.baseline + "/repeats:5");
        const double after = reporter.time(ratio.measured + "/repeats:5");
        if (before > 0)
            std::printf("%s: %.2f ms / %.2f ms = %.2fx (median)\n", ratio.what.c_str(), after, before, after / before);
    }
    benchmark::Shutdown();
}

inline void runBeside(int* argc, char** argv, const std::string& baseline, const std::string& measured,
                      const std::string& what)
{
    runBeside(argc, argv, {Beside{baseline, measured, what}});
}
