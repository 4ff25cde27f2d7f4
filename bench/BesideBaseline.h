#pragma once

// What a benchmark set beside a baseline in the same run ends with: the
// two medians and their ratio against the goal, printed after the table.
#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::bench {

// Runs the registered benchmarks, `prepare` first and outside any timing,
// then prints the median of the run named `measured` beside that of each
// of `baselines` ("name/iterations:20/repeats:5") and their ratios.
inline void runBesideBaselines(int* argc, char** argv, const std::function<void()>& prepare,
                               const std::string& measured, const std::vector<std::string>& baselines, double goal)
{
    benchmark::Initialize(argc, argv);
    prepare();
    TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const double measuredTime = times.time(measured);
    for (const std::string& baseline : baselines) {
        const double baselineTime = times.time(baseline);
        if (measuredTime > 0 && baselineTime > 0)
            std::printf("%s %.2f ms beside %s %.2f ms (medians): %.3fx (goal: at most %.2fx)\n", measured.c_str(),
                        measuredTime, baseline.c_str(), baselineTime, measuredTime / baselineTime, goal);
    }
}

inline void runBesideBaseline(int* argc, char** argv, const std::function<void()>& prepare,
                              const std::string& measured, const std::string& baseline, double goal)
{
    runBesideBaselines(argc, argv, prepare, measured, {baseline}, goal);
}

} // namespace tarnwick::bench
