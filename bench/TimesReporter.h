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

// The same, keeping besides each median of real time the median of the
// processor time of the whole process, for work that runs on threads of
// its own (runs with ->MeasureProcessCPUTime()).
class RealAndProcessorTimes : public TimesReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                cpu_[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
        TimesReporter::ReportRuns(runs);
    }
    double cpu(const std::string& name) const
    {
        const auto found = cpu_.find(name + "/process_time/real_time");
        return found == cpu_.end() ? 0.0 : found->second;
    }
    double real(const std::string& name) const { return time(name + "/process_time"); }

    // "<what> (medians): real 12 / 10 ms = 1.200x, processor 30 / 25 ms =
    // 1.200x (goal: at most 1.1x)", when the baseline ran.
    void printBeside(const std::string& what, const std::string& measured, const std::string& baseline,
                     double goal) const
    {
        if (real(baseline) > 0 && cpu(baseline) > 0)
            std::printf("%s (medians): real %.0f / %.0f ms = %.3fx, processor %.0f / %.0f ms = %.3fx (goal: at most "
                        "%gx)\n",
                        what.c_str(), real(measured), real(baseline), real(measured) / real(baseline), cpu(measured),
                        cpu(baseline), cpu(measured) / cpu(baseline), goal);
    }

private:
    std::map<std::string, double> cpu_;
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
