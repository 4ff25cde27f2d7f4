// One encode pass of a 10-second 1280 × 720 clip with sound at the plan's
// rates for a 4 MB target, beside the ffmpeg program run alone with the
// very same arguments. The pass adds the progress feed, the watchdog's stop
// query and the check of the finished file, so it should take no more than
// 1.1 times the program alone. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "TimesReporter.h"

#include "media/compressor/VideoEncodePass.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr double kSeconds = 10;
constexpr qint64 kTargetBytes = 4'000'000;

// The source clip and the pass's request, made once before any timing.
class Place {
public:
    static const Place& shared()
    {
        static const Place place;
        return place;
    }

    const Compressor::EncodeRequest& request() const { return request_; }
    QString program() const { return request_.program.toLocalFile(); }
    QString output() const { return QFile::decodeName(request_.target); }

private:
    Place()
    {
        const std::optional<QUrl> ffmpeg = MediaConvert::toolURL(u"ffmpeg"_s);
        if (!ffmpeg) {
            std::fprintf(stderr, "ffmpeg is not installed — sudo apt install ffmpeg\n");
            std::exit(1);
        }
        const QString source = dir_.path() + u"/clip.mov"_s;
        QProcess make;
        make.start(ffmpeg->toLocalFile(),
                   {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1280x720:rate=30:duration=10"_s,
                    u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=10:sample_rate=48000"_s, u"-c:v"_s, u"libx264"_s,
                    u"-preset"_s, u"veryfast"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, source});
        if (!make.waitForFinished(120'000) || make.exitCode() != 0) {
            std::fprintf(stderr, "the clip could not be made\n");
            std::exit(1);
        }
        request_.source = QUrl::fromLocalFile(source);
        request_.plan = Compressor::videoPlan(1280, 720, 30, kSeconds, true, {}, kTargetBytes,
                                              Compressor::VideoCodec::h264, false);
        request_.fps = 30;
        request_.seconds = kSeconds;
        request_.sound = Compressor::EncodeSound{48000, 1};
        request_.target = nativePath(dir_.path() + u"/pass.mp4"_s);
        request_.name = u"clip.mov"_s;
        request_.program = *ffmpeg;
    }

    QTemporaryDir dir_;
    Compressor::EncodeRequest request_;
};

void ffmpegAlone(benchmark::State& state)
{
    const Place& place = Place::shared();
    const QStringList arguments = Compressor::encodeArguments(place.request(), {}, true);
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

void encodePass(benchmark::State& state)
{
    const Place& place = Place::shared();
    for (auto _ : state) {
        try {
            Compressor::encodePass(place.request(), [](double) {}, [] { return false; });
        } catch (const std::exception&) {
            state.SkipWithError("the pass failed");
        }
        state.PauseTiming();
        QFile::remove(place.output());
        state.ResumeTiming();
    }
}

BENCHMARK(ffmpegAlone)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(encodePass)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.time("ffmpegAlone/iterations:1/repeats:5");
    const double measured = reporter.time("encodePass/iterations:1/repeats:5");
    if (baseline > 0 && measured > 0)
        std::printf("encodePass %.0f ms beside ffmpeg alone %.0f ms (medians): %.3fx (goal: at most 1.1x)\n", measured,
                    baseline, measured / baseline);
    benchmark::Shutdown();
    return 0;
}
