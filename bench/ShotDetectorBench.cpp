// ShotDetector::detect of a 10-minute 1280 × 720 clip of six shots, beside
// the ffmpeg program sampling the same clip's key frames four times a
// second at 64 px with its scene filter (-skip_frame nokey, fps=4,
// scale=64:-2, select='gt(scene,0.4)'). The goal is at most 1.2 times the
// program. The detector must decode every frame to see four a second while
// the program decodes only the key frames (one in 250 here), so the ratio
// mostly measures the clip's key frame spacing. Both shot lists are printed
// after the table. On a shared machine run it with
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

    QStringList sceneArguments() const
    {
        return {u"-hide_banner"_s, u"-nostdin"_s, u"-skip_frame"_s, u"nokey"_s, u"-i"_s, source(), u"-vf"_s,
                u"fps=4,scale=64:-2,select='gt(scene,0.4)',showinfo"_s, u"-f"_s, u"null"_s, u"-"_s};
    }

    QString detectorCuts;
    QString filterCuts;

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

void sceneFilter(benchmark::State& state)
{
    Place& place = Place::shared();
    for (auto _ : state) {
        const std::optional<QString> cuts = bench::sceneFilterCuts(place.program(), place.sceneArguments());
        if (!cuts)
            state.SkipWithError("ffmpeg failed");
        state.PauseTiming();
        place.filterCuts = cuts.value_or(QString());
        state.ResumeTiming();
    }
}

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

BENCHMARK(sceneFilter)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(detect)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("sceneFilter/iterations:1/repeats:5");
    const double measured = reporter.time("detect/iterations:1/repeats:5");
    if (baseline > 0 && measured > 0)
        std::printf("detect %.0f ms beside the key frame scene filter %.0f ms (medians): %.3fx (goal: at most 1.2x)\n",
                    measured, baseline, measured / baseline);
    std::printf("cuts of the detector: %s\ncuts of the scene filter: %s\n", qPrintable(Place::shared().detectorCuts),
                qPrintable(Place::shared().filterCuts));
    benchmark::Shutdown();
    return 0;
}
