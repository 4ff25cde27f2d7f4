// The audio, loudness, duration and timecode checks over 10,000 measurement
// sets of six audio tracks each under "tv_uk_clearcast", beside writing the
// same sets as JSON in the same run: judging a set should cost no more than
// writing it.
#include "PreflightCheckSets.h"
#include "support/PreflightSets.h"

using namespace tarnwick;

namespace {

// Six measured tracks; the sets differ as the sets of many files would.
Preflight::Measurements audioSet(int index)
{
    Preflight::Measurements set = test::videoSet(6);
    set.file.name = QStringLiteral("spot_%1_EBU_v%2.mov").arg(index).arg(index % 7);
    set.file.duration += (index % 50) * 0.04;
    set.avDurationMismatch = (index % 9) * 0.02;
    for (Preflight::AudioTrackInfo& track : set.audio) {
        track.loudness->integrated -= (index % 11) * 0.3;
        track.loudness->truePeakDB += (index % 5) * 0.2;
    }
    return set;
}

const QList<Preflight::Measurements>& sets()
{
    return bench::checkSets<audioSet>();
}

void BM_WriteSets(benchmark::State& state)
{
    bench::writeSets(state, sets());
}

void BM_JudgeAudioGroups(benchmark::State& state)
{
    for (auto _ : state) {
        for (const Preflight::Measurements& set : sets()) {
            ComplianceEngine engine{set, bench::clearcast(), {}};
            engine.checkAudio();
            engine.checkDuration();
            engine.checkTimecode();
            benchmark::DoNotOptimize(engine.items);
        }
    }
    state.SetItemsProcessed(state.iterations() * sets().size());
}

BENCHMARK(BM_WriteSets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JudgeAudioGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runChecks(argc, argv, sets);
}
