// A 60-second 1280 × 720 MKV (H.264 and AAC) made into a cached MP4
// preview by VideoPreviewTranscode::prepare, beside the same ffmpeg copy
// command run directly through ProcessRunner, and beside the two runs the
// preparation is made of (the "ffmpeg -i" probe, then the copy) run
// directly. The preparation adds to those only the progress polling, the
// parse and the move into the cache; the goal is at most 1.05 times.
#include "ShotClips.h"

#include "core/jobs/CancelFlag.h"
#include "media/previews/VideoPreviewTranscode.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }
    QString source() const { return dir_.path() + u"/clip.mkv"_s; }
    QString cache() const { return dir_.path() + u"/cache"_s; }
    QString program() const { return program_; }

private:
    Place()
    {
        program_ = bench::ffmpegProgram();
        bench::makeWithFfmpeg(program_, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1280x720:rate=30:duration=60"_s,
                                         u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=sample_rate=48000:duration=60"_s,
                                         u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s,
                                         u"yuv420p"_s, u"-c:a"_s, u"aac"_s, source()});
    }

    QTemporaryDir dir_{QDir::tempPath() + u"/tarnwick-preview-bench-XXXXXX"_s};
    QString program_;
};

void BM_Prepare(benchmark::State& state)
{
    const Place& place = Place::shared();
    CancelFlag cancel;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(place.cache()).removeRecursively();
        state.ResumeTiming();
        const QUrl made = VideoPreviewTranscode::prepare(fileURL(place.source()), fileURL(place.program()),
                                                         place.cache(), {}, cancel);
        benchmark::DoNotOptimize(made);
    }
}

void copyCommand(const Place& place)
{
    const QString out = place.cache() + u"/alone.mp4"_s;
    ProcessRunner::Options options;
    options.output = ProcessRunner::Output::discard();
    const ProcessRunner::Result result = ProcessRunner::run(
        place.program(),
        {u"-hide_banner"_s, u"-nostdin"_s, u"-y"_s, u"-i"_s, u"file:"_s + place.source(), u"-map"_s, u"0:v:0"_s,
         u"-map"_s, u"0:a:0?"_s, u"-sn"_s, u"-dn"_s, u"-c"_s, u"copy"_s, u"-movflags"_s, u"+faststart"_s,
         u"-f"_s, u"mp4"_s, u"-progress"_s, u"file:"_s + place.cache() + u"/.report"_s, u"-nostats"_s,
         u"-loglevel"_s, u"error"_s, u"file:"_s + out},
        options);
    benchmark::DoNotOptimize(result.status);
}

void probeCommand(const Place& place)
{
    ProcessRunner::Options options;
    options.output = ProcessRunner::Output::discard();
    const ProcessRunner::Result result = ProcessRunner::run(
        place.program(), {u"-hide_banner"_s, u"-nostdin"_s, u"-i"_s, u"file:"_s + place.source()}, options);
    benchmark::DoNotOptimize(result.errorText());
}

// Times `runs` with an empty cache folder before each turn.
void inEmptyCache(benchmark::State& state, const std::function<void(const Place&)>& runs)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(place.cache()).removeRecursively();
        QDir().mkpath(place.cache());
        state.ResumeTiming();
        runs(place);
    }
}

void BM_CommandAlone(benchmark::State& state)
{
    inEmptyCache(state, copyCommand);
}

void BM_ProbeThenCommand(benchmark::State& state)
{
    inEmptyCache(state, [](const Place& place) {
        probeCommand(place);
        copyCommand(place);
    });
}

BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommandAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProbeThenCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
