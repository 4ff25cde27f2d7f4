// A contact sheet of six frames from a 60-second 1080p clip, made by
// videoContactSheet (a seek and a short decode per frame, then the drawing),
// beside the ffmpeg program picking the same frames with its select, scale
// and tile filters into one picture, run through ProcessRunner. The sheet
// should take no longer than the program. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "TimesReporter.h"

#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "search/visual/VideoAnalysis.h"
#include "search/vlm/VisionPreviews.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr double kSeconds = 60;
constexpr int kRate = 25;
constexpr int kFrames = 6;
constexpr int kCell = 400;

class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }

    QString clip() const { return dir_.path() + u"/clip.mp4"_s; }
    QString sheet() const { return dir_.path() + u"/sheet.png"_s; }
    QString program() const { return program_; }

private:
    Place()
    {
        const std::optional<QUrl> ffmpeg = MediaConvert::toolURL(u"ffmpeg"_s);
        if (!ffmpeg) {
            std::fprintf(stderr, "ffmpeg is not installed — sudo apt install ffmpeg\n");
            std::exit(1);
        }
        program_ = ffmpeg->toLocalFile();
        QProcess make;
        make.start(program_, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                              u"testsrc2=size=1920x1080:rate=%1:duration=%2"_s.arg(kRate).arg(kSeconds), u"-c:v"_s,
                              u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, clip()});
        if (!make.waitForFinished(600'000) || make.exitCode() != 0) {
            std::fprintf(stderr, "the clip could not be made\n");
            std::exit(1);
        }
    }

    QTemporaryDir dir_;
    QString program_;
};

// The program picking the frames the sheet samples (the same even times).
void ffmpegTile(benchmark::State& state)
{
    const Place& place = Place::shared();
    QStringList picks;
    for (const double time : VisualAnalysis::sampleTimes(kFrames, kSeconds))
        picks.append(u"eq(n\\,%1)"_s.arg(qRound(time * kRate)));
    const QStringList arguments{u"-v"_s, u"error"_s, u"-y"_s, u"-i"_s, place.clip(), u"-vf"_s,
                                u"select='%1',scale=%2:-1,tile=3x2:padding=6:margin=6"_s.arg(picks.join(u'+')).arg(kCell),
                                u"-frames:v"_s, u"1"_s, u"-fps_mode"_s, u"vfr"_s, place.sheet()};
    for (auto _ : state) {
        ProcessRunner::Options options;
        options.output = ProcessRunner::Output::discard();
        options.limits = ProcessRunner::ResourceLimits{.processorSeconds = 300};
        if (ProcessRunner::run(place.program(), arguments, options).status != 0)
            state.SkipWithError("ffmpeg failed");
    }
}

void videoContactSheet(benchmark::State& state)
{
    const QUrl clip = QUrl::fromLocalFile(Place::shared().clip());
    for (auto _ : state) {
        const QImage sheet = VisionLM::videoContactSheet(clip, kFrames, kCell);
        if (sheet.isNull())
            state.SkipWithError("no sheet");
        benchmark::DoNotOptimize(sheet.constBits());
    }
}

BENCHMARK(ffmpegTile)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(videoContactSheet)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The sheet's numbers are drawn with a font.
    QGuiApplication application(argc, argv);
    Place::shared(); // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("ffmpegTile/iterations:1/repeats:7");
    const double measured = reporter.time("videoContactSheet/iterations:1/repeats:7");
    if (baseline > 0 && measured > 0)
        std::printf("videoContactSheet %.0f ms beside ffmpeg's tile %.0f ms (medians): %.3fx (goal: at most 1.0x)\n",
                    measured, baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
