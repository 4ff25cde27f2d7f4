// exportGIF of a 10-second 1280 × 720 clip at 12 frames a second and half
// size, beside the ffmpeg program run alone with the very same arguments.
// The export adds the probe of the source, the progress feed, the watcher,
// the publishing rename and the read-back of the first frame, so it should
// take no more than 1.1 times the program alone. On a shared machine run it
// with --benchmark_enable_random_interleaving=true, so the load falls on
// both alike.
#include "TimesReporter.h"

#include "media/convert/FfmpegExportSession.h"
#include "media/convert/GifExport.h"
#include "media/convert/GifPlan.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"

#include <QDir>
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

const MediaConvert::GIFOptions kOptions{12, 0.5};

// The source clip and the destination folder, made once before any timing.
class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }

    QString source() const { return dir_.path() + u"/clip.mov"_s; }
    QString output() const { return dir_.path() + u"/Out/clip.gif"_s; }
    QString program() const { return program_; }

    // ffmpeg's arguments for the GIF the export makes.
    QStringList arguments() const
    {
        MediaConvert::FfmpegExportSession::Setup setup;
        setup.source = fileURL(source());
        setup.output = fileURL(output());
        setup.encoding = MediaConvert::GifPlan::make({1280, 720}, 10, kOptions)->arguments;
        return MediaConvert::FfmpegExportSession::arguments(setup, nativePath(output()));
    }

private:
    Place()
    {
        const std::optional<QUrl> ffmpeg = MediaConvert::toolURL(u"ffmpeg"_s);
        if (!ffmpeg) {
            std::fprintf(stderr, "ffmpeg is not installed — sudo apt install ffmpeg\n");
            std::exit(1);
        }
        program_ = localPath(*ffmpeg);
        QDir(dir_.path()).mkpath(u"Out"_s);
        QProcess make;
        make.start(program_, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                              u"testsrc2=size=1280x720:rate=30:duration=10"_s, u"-c:v"_s, u"libx264"_s,
                              u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, source()});
        if (!make.waitForFinished(120'000) || make.exitCode() != 0) {
            std::fprintf(stderr, "the clip could not be made\n");
            std::exit(1);
        }
    }

    QTemporaryDir dir_;
    QString program_;
};

void ffmpegAlone(benchmark::State& state)
{
    const Place& place = Place::shared();
    const QStringList arguments = place.arguments();
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(place.program(), arguments);
        if (!process.waitForFinished(600'000) || process.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
        state.PauseTiming();
        QFile::remove(place.output());
        state.ResumeTiming();
    }
}

void exportGIF(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        try {
            MediaConvert::exportGIF(fileURL(place.source()), fileURL(place.output()), kOptions, {},
                                    [] { return false; });
        } catch (const std::exception&) {
            state.SkipWithError("the export failed");
        }
        state.PauseTiming();
        QFile::remove(place.output());
        state.ResumeTiming();
    }
}

BENCHMARK(ffmpegAlone)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(exportGIF)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The first frame is read back through Qt's GIF reader.
    QGuiApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("ffmpegAlone/iterations:1/repeats:7");
    const double measured = reporter.time("exportGIF/iterations:1/repeats:7");
    if (baseline > 0 && measured > 0)
        std::printf("exportGIF %.0f ms beside ffmpeg alone %.0f ms (medians): %.3fx (goal: at most 1.1x)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
