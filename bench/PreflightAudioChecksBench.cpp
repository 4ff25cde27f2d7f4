// The audio, loudness, duration and timecode checks over 10,000 measurement
// sets of six audio tracks each under "tv_uk_clearcast", beside writing the
// same sets as JSON in the same run: judging a set should cost no more than
// writing it.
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
            // Six measured tracks; the sets differ as the sets of many
            // files would.
            Preflight::Measurements set = test::videoSet(6);
            set.file.name = QStringLiteral("spot_%1_EBU_v%2.mov").arg(index).arg(index % 7);
            set.file.duration += (index % 50) * 0.04;
            set.avDurationMismatch = (index % 9) * 0.02;
            for (Preflight::AudioTrackInfo& track : set.audio) {
                track.loudness->integrated -= (index % 11) * 0.3;
                track.loudness->truePeakDB += (index % 5) * 0.2;
            }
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

void BM_JudgeAudioGroups(benchmark::State& state)
{
    const Sets& sets = Sets::shared();
    const PreflightProfile& clearcast = PreflightProfile::builtIns().at(2);
    for (auto _ : state) {
        for (const Preflight::Measurements& set : sets.values) {
            ComplianceEngine engine{set, clearcast, {}};
            engine.checkAudio();
            engine.checkDuration();
            engine.checkTimecode();
            benchmark::DoNotOptimize(engine.items);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

BENCHMARK(BM_WriteSets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JudgeAudioGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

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
