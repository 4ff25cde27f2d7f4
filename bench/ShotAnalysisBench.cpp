// ShotDetect::analyze of a 60-second 640 × 360 clip of six shots, beside
// the ffmpeg program's scene filter (select='gt(scene,0.3)' with showinfo)
// on the same clip. The analysis decodes every frame as the filter does and
// also scales it, measures it and prints its content twice a second, so it
// should take at most 2 times the filter. Both cut lists are printed after
// the table. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "ShotClips.h"
#include "TimesReporter.h"

#include "media/shots/CutSelection.h"
#include "media/shots/ShotAnalysis.h"
#include "platform/files/NativePath.h"

#include <QGuiApplication>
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
        return {u"-hide_banner"_s, u"-nostdin"_s, u"-i"_s, source(), u"-vf"_s,
                u"select='gt(scene,0.3)',showinfo"_s, u"-f"_s, u"null"_s, u"-"_s};
    }

    QString analysisCuts;
    QString filterCuts;

private:
    Place() : program_(bench::ffmpegProgram())
    {
        bench::makeShotClip(program_, source(),
                            {u"testsrc"_s, u"testsrc2"_s, u"smptebars"_s, u"mandelbrot"_s, u"rgbtestsrc"_s,
                             u"life=mold=10:ratio=0.1"_s},
                            u"640x360"_s, 10);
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

void analyze(benchmark::State& state)
{
    Place& place = Place::shared();
    for (auto _ : state) {
        try {
            const ShotDetect::Analysis analysis =
                ShotDetect::analyze(fileURL(place.source()), {}, [] { return false; });
            state.PauseTiming();
            QStringList times;
            for (const int cut : ShotDetect::cuts(analysis, 0.5, ShotDetect::kCutMargin))
                times.append(QString::number(analysis.times[cut], 'f', 2));
            place.analysisCuts = times.join(u' ');
            state.ResumeTiming();
        } catch (const std::exception&) {
            state.SkipWithError("the analysis failed");
        }
    }
}

BENCHMARK(sceneFilter)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(analyze)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The content prints scale pictures through QImage.
    QGuiApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("sceneFilter/iterations:1/repeats:5");
    const double measured = reporter.time("analyze/iterations:1/repeats:5");
    if (baseline > 0 && measured > 0)
        std::printf("analyze %.0f ms beside the scene filter %.0f ms (medians): %.3fx (goal: at most 2x)\n", measured,
                    baseline, measured / baseline);
    std::printf("cuts of the analysis: %s\ncuts of the scene filter: %s\n", qPrintable(Place::shared().analysisCuts),
                qPrintable(Place::shared().filterCuts));
    benchmark::Shutdown();
    return 0;
}
