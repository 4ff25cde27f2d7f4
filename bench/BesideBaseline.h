#pragma once

// What a benchmark set beside a baseline in the same run ends with: the
// two medians and their ratio against the goal, printed after the table.
#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

namespace tarnwick::bench {

// Runs the registered benchmarks, `prepare` first and outside any timing,
// then prints the median of the run named `measured` beside that of
// `baseline` ("name/iterations:20/repeats:5") and their ratio.
inline void runBesideBaseline(int* argc, char** argv, const std::function<void()>& prepare,
                              const std::string& measured, const std::string& baseline, double goal)
{
    benchmark::Initialize(argc, argv);
    prepare();
    TimesReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    const double measuredTime = times.time(measured);
    const double baselineTime = times.time(baseline);
    if (measuredTime > 0 && baselineTime > 0)
        std::printf("%s %.2f ms beside %s %.2f ms (medians): %.3fx (goal: at most %.2fx)\n", measured.c_str(),
                    measuredTime, baseline.c_str(), baselineTime, measuredTime / baselineTime, goal);
}

} // namespace tarnwick::bench
