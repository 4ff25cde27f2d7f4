// The video format, colour and picture checks over 10,000 video measurement
// sets under "tv_uk_clearcast", beside writing the same sets as JSON in the
// same run: judging a set should cost no more than writing it.
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightSets.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace tarnwick;

namespace {

constexpr int kSets = 10'000;

class Sets {
public:
    static const Sets& shared()
    {
        static const Sets sets;
        return sets;
    }

    QList<Preflight::Measurements> values;

private:
    Sets()
    {
        for (int index = 0; index < kSets; ++index) {
            // The video record only, which is all the three groups read;
            // the sets differ as the sets of many files would.
            Preflight::Measurements set = test::videoSet(0);
            set.file.name = QStringLiteral("spot_%1_1920x1080_v%2.mov").arg(index).arg(index % 7);
            set.video->bitrate += index * 0.25;
            set.video->picture.blackRuns.append({10.0 + index % 13, 10.5 + index % 13});
            set.video->picture.frames += index;
            values.append(set);
        }
    }
};

void BM_WriteSets(benchmark::State& state)
{
    const Sets& sets = Sets::shared();
    for (auto _ : state) {
        for (const Preflight::Measurements& set : sets.values)
            benchmark::DoNotOptimize(Preflight::toJson(set));
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

void BM_JudgeVideoGroups(benchmark::State& state)
{
    const Sets& sets = Sets::shared();
    const PreflightProfile& clearcast = PreflightProfile::builtIns().at(2);
    for (auto _ : state) {
        for (const Preflight::Measurements& set : sets.values) {
            ComplianceEngine engine{set, clearcast, {}};
            engine.checkVideo(*set.video);
            engine.checkColour(*set.video);
            engine.checkPicture(*set.video);
            benchmark::DoNotOptimize(engine.items);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

BENCHMARK(BM_WriteSets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JudgeVideoGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (PreflightProfile::builtIns().at(2).id != QStringLiteral("tv_uk_clearcast"))
        return 1;
    Sets::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
