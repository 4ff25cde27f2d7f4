// ShotDetector::detect of a 10-minute 1280 × 720 clip of six shots, beside
// the ffmpeg program sampling the same clip four times a second at 64 px
// with its scene filter (fps=4, scale=64:-2, select='gt(scene,0.4)') in two
// ways: decoding every frame, as the detector must to see four a second
// (the goal: at most 1.2 times this one), and decoding only the key frames
// (-skip_frame nokey, one frame in 250 here), which is no fair floor since
// its ratio mostly measures the clip's key frame spacing. The shot lists
// are printed after the table. On a shared machine run it with
// --benchmark_enable_random_interleaving=true.
#include "ShotClips.h"
#include "TimesReporter.h"

#include "media/shots/ShotDetector.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// The clip, made once before any timing.
class Place {
public:
    static Place& shared()
    {
        static Place place;
        return place;
    }

    QString source() const { return dir_.path() + u"/clip.mp4"_s; }
    QString program() const { return program_; }

    // Every frame decoded, or with `keyFramesOnly` the key frames alone.
    QStringList sceneArguments(bool keyFramesOnly) const
    {
        const QStringList skipping = keyFramesOnly ? QStringList{u"-skip_frame"_s, u"nokey"_s} : QStringList{};
        return QStringList{u"-hide_banner"_s, u"-nostdin"_s} + skipping
               + QStringList{u"-i"_s, source(), u"-vf"_s, u"fps=4,scale=64:-2,select='gt(scene,0.4)',showinfo"_s,
                             u"-f"_s, u"null"_s, u"-"_s};
    }

    QString detectorCuts;
    QString filterCuts;
    QString keyFrameCuts;

private:
    Place() : program_(bench::ffmpegProgram())
    {
        bench::makeShotClip(program_, source(),
                            {u"testsrc"_s, u"testsrc2"_s, u"smptehdbars"_s, u"rgbtestsrc"_s, u"yuvtestsrc"_s,
                             u"color=c=orange"_s},
                            u"1280x720"_s, 100);
    }

    QTemporaryDir dir_;
    QString program_;
};

void runSceneFilter(benchmark::State& state, bool keyFramesOnly, QString& cutsFound)
{
    Place& place = Place::shared();
    for (auto _ : state) {
        const std::optional<QString> cuts =
            bench::sceneFilterCuts(place.program(), place.sceneArguments(keyFramesOnly));
        if (!cuts)
            state.SkipWithError("ffmpeg failed");
        state.PauseTiming();
        cutsFound = cuts.value_or(QString());
        state.ResumeTiming();
    }
}

void sceneFilter(benchmark::State& state) { runSceneFilter(state, false, Place::shared().filterCuts); }

void keyFrameSceneFilter(benchmark::State& state) { runSceneFilter(state, true, Place::shared().keyFrameCuts); }

void detect(benchmark::State& state)
{
    Place& place = Place::shared();
    for (auto _ : state) {
        const std::optional<QList<ShotDetector::Shot>> shots = ShotDetector::detect(nativePath(place.source()));
        if (!shots)
            state.SkipWithError("no shots");
        state.PauseTiming();
        QStringList starts;
        for (const ShotDetector::Shot& shot : shots.value_or(QList<ShotDetector::Shot>{}))
            starts.append(QString::number(shot.start, 'f', 2));
        place.detectorCuts = starts.mid(1).join(u' ');
        state.ResumeTiming();
    }
}

// Every run is shown beside the aggregates.
BENCHMARK(sceneFilter)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(keyFrameSceneFilter)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(detect)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("sceneFilter/iterations:1/repeats:5");
    const double keyFrames = reporter.time("keyFrameSceneFilter/iterations:1/repeats:5");
    const double measured = reporter.time("detect/iterations:1/repeats:5");
    if (baseline > 0 && measured > 0)
        std::printf("detect %.0f ms beside the scene filter of every frame %.0f ms (medians): %.3fx (goal: at most "
                    "1.2x)\n",
                    measured, baseline, measured / baseline);
    if (keyFrames > 0 && measured > 0)
        std::printf("detect beside the key frame scene filter %.0f ms (medians): %.3fx\n", keyFrames,
                    measured / keyFrames);
    std::printf("cuts of the detector: %s\ncuts of the scene filter: %s\ncuts of the key frame scene filter: %s\n",
                qPrintable(Place::shared().detectorCuts), qPrintable(Place::shared().filterCuts),
                qPrintable(Place::shared().keyFrameCuts));
    benchmark::Shutdown();
    return 0;
}
