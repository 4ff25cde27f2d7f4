// ShotDetect::analyze of a 60-second 640 × 360 clip of six shots, beside
// the ffmpeg program's scene filter (select='gt(scene,0.3)' with showinfo)
// on the same clip. The analysis decodes every frame as the filter does and
// also scales it, measures it and prints its content twice a second, so it
// should take at most 2 times the filter. Both cut lists are printed after
// the table. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "TimesReporter.h"

#include "media/convert/MediaTools.h"
#include "media/shots/CutSelection.h"
#include "media/shots/ShotAnalysis.h"
#include "platform/files/NativePath.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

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
    Place()
    {
        const std::optional<QUrl> ffmpeg = MediaConvert::toolURL(u"ffmpeg"_s);
        if (!ffmpeg) {
            std::fprintf(stderr, "ffmpeg is not installed — sudo apt install ffmpeg\n");
            std::exit(1);
        }
        program_ = localPath(*ffmpeg);
        QStringList arguments{u"-v"_s, u"error"_s};
        const QStringList sources{u"testsrc"_s, u"testsrc2"_s, u"smptebars"_s,
                                  u"mandelbrot"_s, u"rgbtestsrc"_s, u"life=mold=10:ratio=0.1"_s};
        QString inputs;
        for (qsizetype k = 0; k < sources.size(); ++k) {
            const QString filter = sources[k] + (sources[k].contains(u'=') ? u":"_s : u"="_s) + u"s=640x360:r=25"_s;
            arguments << u"-f"_s << u"lavfi"_s << u"-t"_s << u"10"_s << u"-i"_s << filter;
            inputs += u"[%1:v]"_s.arg(k);
        }
        arguments << u"-filter_complex"_s << inputs + u"concat=n=6:v=1:a=0,format=yuv420p[v]"_s << u"-map"_s
                  << u"[v]"_s << u"-c:v"_s << u"libx264"_s << u"-preset"_s << u"veryfast"_s << source();
        QProcess make;
        make.start(program_, arguments);
        if (!make.waitForFinished(300'000) || make.exitCode() != 0) {
            std::fprintf(stderr, "the clip could not be made: %s\n", make.readAllStandardError().constData());
            std::exit(1);
        }
    }

    QTemporaryDir dir_;
    QString program_;
};

void sceneFilter(benchmark::State& state)
{
    Place& place = Place::shared();
    for (auto _ : state) {
        QProcess process;
        process.start(place.program(), place.sceneArguments());
        if (!process.waitForFinished(600'000) || process.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
        state.PauseTiming();
        const QString log = QString::fromUtf8(process.readAllStandardError());
        QStringList times;
        static const QRegularExpression stamp(u"pts_time:([0-9.]+)"_s);
        for (auto match = stamp.globalMatch(log); match.hasNext();)
            times.append(match.next().captured(1));
        place.filterCuts = times.join(u' ');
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

BENCHMARK(sceneFilter)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(analyze)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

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
