#pragma once

// What the benchmarks of the compliance engine's groups share: their sets
// made once before any timing, the JSON writer's pass over the same sets as
// the reference, and a main that runs them under "tv_uk_clearcast".
#include "checks/preflight/ComplianceEngine.h"

#include <QCoreApplication>
#include <QList>

#include <benchmark/benchmark.h>

namespace tarnwick::bench {

constexpr int kSets = 10'000;

// The sets `make` builds from the index of each, made on the first call.
template <auto make>
const QList<Preflight::Measurements>& checkSets()
{
    static const QList<Preflight::Measurements> sets = [] {
        QList<Preflight::Measurements> made;
        made.reserve(kSets);
        for (int index = 0; index < kSets; ++index)
            made.append(make(index));
        return made;
    }();
    return sets;
}

// The reference: the same sets written as JSON.
inline void writeSets(benchmark::State& state, const QList<Preflight::Measurements>& sets)
{
    for (auto _ : state) {
        for (const Preflight::Measurements& set : sets)
            benchmark::DoNotOptimize(Preflight::toJson(set));
    }
    state.SetItemsProcessed(state.iterations() * sets.size());
}

// The profile every group is judged under.
inline const PreflightProfile& clearcast()
{
    return PreflightProfile::builtIns().at(2);
}

// Runs the registered benchmarks once `sets` is made; 1 when the built-ins
// are not where these benchmarks expect them.
inline int runChecks(int argc, char** argv, const QList<Preflight::Measurements>& (*sets)())
{
    QCoreApplication application(argc, argv);
    if (clearcast().id != QStringLiteral("tv_uk_clearcast"))
        return 1;
    sets();  // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tarnwick::bench
