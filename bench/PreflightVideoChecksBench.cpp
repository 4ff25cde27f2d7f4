// The video format, colour and picture checks over 10,000 video measurement
// sets under "tv_uk_clearcast", beside writing the same sets as JSON in the
// same run: judging a set should cost no more than writing it.
#include "PreflightCheckSets.h"
#include "support/PreflightSets.h"

using namespace tarnwick;

namespace {

// The video record only, which is all the three groups read; the sets
// differ as the sets of many files would.
Preflight::Measurements videoSet(int index)
{
    Preflight::Measurements set = test::videoSet(0);
    set.file.name = QStringLiteral("spot_%1_1920x1080_v%2.mov").arg(index).arg(index % 7);
    set.video->bitrate += index * 0.25;
    set.video->picture.blackRuns.append({10.0 + index % 13, 10.5 + index % 13});
    set.video->picture.frames += index;
    return set;
}

const QList<Preflight::Measurements>& sets()
{
    return bench::checkSets<videoSet>();
}

void BM_WriteSets(benchmark::State& state)
{
    bench::writeSets(state, sets());
}

void BM_JudgeVideoGroups(benchmark::State& state)
{
    for (auto _ : state) {
        for (const Preflight::Measurements& set : sets()) {
            ComplianceEngine engine{set, bench::clearcast(), {}};
            engine.checkVideo(*set.video);
            engine.checkColour(*set.video);
            engine.checkPicture(*set.video);
            benchmark::DoNotOptimize(engine.items);
        }
    }
    state.SetItemsProcessed(state.iterations() * sets().size());
}

BENCHMARK(BM_WriteSets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JudgeVideoGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::runChecks(argc, argv, sets);
}
