// A 10-second 1280 × 720 clip converted to MP4 H.264 by runExport over the
// ffmpeg session, beside the ffmpeg program run alone with the very same
// arguments. The session adds the probe of the source, the progress feed,
// the watcher and the publishing rename, so it should take no more than 1.1
// times the program alone. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "TimesReporter.h"

#include "media/convert/ExportRunner.h"
#include "media/convert/FfmpegExportSession.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

const MediaConvert::VideoFormat kFormat = MediaConvert::VideoFormat::mp4H264;

// The source clip and the destination folder, made once before any timing.
class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }

    QString source() const { return dir_.path() + u"/clip.mov"_s; }
    QString output() const { return dir_.path() + u"/Out/clip.mp4"_s; }
    QString program() const { return program_; }

    // The export of the clip into the output, with the found ffmpeg.
    MediaConvert::FfmpegExportSession::Setup setup() const
    {
        MediaConvert::FfmpegExportSession::Setup setup;
        setup.source = QUrl::fromLocalFile(source());
        setup.output = QUrl::fromLocalFile(output());
        setup.profile = kFormat.exportPreset();
        setup.fileType = kFormat.fileType();
        setup.program = QUrl::fromLocalFile(program());
        return setup;
    }

private:
    Place()
    {
        const std::optional<QUrl> ffmpeg = MediaConvert::toolURL(u"ffmpeg"_s);
        if (!ffmpeg) {
            std::fprintf(stderr, "ffmpeg is not installed — sudo apt install ffmpeg\n");
            std::exit(1);
        }
        program_ = ffmpeg->toLocalFile();
        QDir(dir_.path()).mkpath(u"Out"_s);
        QProcess make;
        make.start(program_, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                              u"testsrc2=size=1280x720:rate=30:duration=10"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                              u"sine=duration=10:sample_rate=48000"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                              u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, source()});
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
    const QStringList arguments = MediaConvert::FfmpegExportSession::arguments(place.setup(), nativePath(place.output()));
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

void runExport(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        MediaConvert::FfmpegExportSession session(place.setup());
        const MediaConvert::ExportOutcome outcome =
            MediaConvert::runExport(session, [](double) {}, [] { return false; });
        if (outcome != MediaConvert::ExportOutcome::finished())
            state.SkipWithError("the export did not finish");
        state.PauseTiming();
        QFile::remove(place.output());
        state.ResumeTiming();
    }
}

BENCHMARK(ffmpegAlone)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(runExport)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("ffmpegAlone/iterations:1/repeats:9");
    const double measured = reporter.time("runExport/iterations:1/repeats:9");
    if (baseline > 0 && measured > 0)
        std::printf("runExport %.0f ms beside ffmpeg alone %.0f ms (medians): %.3fx (goal: at most 1.1x)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
