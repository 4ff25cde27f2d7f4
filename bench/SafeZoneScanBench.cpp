// The safe-zone scan's frame reading: the 40 sample frames of a 60-second
// 1080p H.264 clip (a key frame every two seconds, a title on screen) read
// one after another as the scan reads them, beside the ffmpeg program
// selecting the same 40 frames from one decoding pass, scaled alike, into
// raw files. The goal is at most 1.5 times the program.
//
// Then, apart from the goal, the share of text recognition in a whole scan
// of the clip: the scan beside the same scan whose frames are measured
// without recognising their text, the rest (reading, JPEG, findings) being
// the same.
#include "MadeOnce.h"
#include "ShotClips.h"
#include "TimesReporter.h"

#include "checks/safezone/SafeZoneSampleTimes.h"
#include "checks/safezone/SafeZoneScan.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr double kDuration = 60;
constexpr int kSamples = 40;
constexpr int kRate = 25;

QByteArray clip()
{
    return bench::madeOnce(u"minute.mp4"_s, [](const QString& path) {
        bench::makeWithFfmpeg(
            bench::ffmpegProgram(),
            {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=1920x1080:rate=25:duration=60"_s, u"-vf"_s,
             u"drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:text='Tonight on the "
             u"evening show':fontsize=64:fontcolor=white:box=1:boxcolor=black:boxborderw=20:x=(w-text_w)/2:"
             u"y=h*0.78"_s,
             u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-g"_s, u"50"_s, u"-pix_fmt"_s, u"yuv420p"_s,
             path});
    });
}

QList<double> times()
{
    return SafeZoneScan::sampleTimes({}, kSamples, kSamples, kDuration);
}

void readFrames(benchmark::State& state)
{
    const QUrl video = QUrl::fromLocalFile(QString::fromLocal8Bit(clip()));
    for (auto _ : state) {
        // As a scan reads them: the video opened for the scan.
        const SafeZoneScan::Steps steps = SafeZoneScan::Steps::real();
        int read = 0;
        for (double time : times())
            read += steps.readFrame(video, time).isNull() ? 0 : 1;
        if (read != kSamples)
            state.SkipWithError("a frame could not be read");
    }
}

// The frames nearest the sample times, picked by number from one pass.
void ffmpegSelect(benchmark::State& state)
{
    QString select;
    for (double time : times())
        select += (select.isEmpty() ? u""_s : u"+"_s) + u"eq(n\\,%1)"_s.arg(std::lround(time * kRate));
    const QString program = bench::ffmpegProgram();
    for (auto _ : state) {
        QTemporaryDir out;
        QProcess ffmpeg;
        ffmpeg.start(program, {u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-i"_s,
                               QString::fromLocal8Bit(clip()), u"-vf"_s,
                               u"select='%1',scale=1080:-2"_s.arg(select), u"-vsync"_s, u"0"_s, u"-pix_fmt"_s,
                               u"bgra"_s, u"-c:v"_s, u"rawvideo"_s, u"-f"_s, u"image2"_s,
                               out.path() + u"/%02d.raw"_s});
        if (!ffmpeg.waitForFinished(600'000) || ffmpeg.exitCode() != 0)
            state.SkipWithError("ffmpeg failed");
        if (QDir(out.path()).entryList(QDir::Files).size() != kSamples)
            state.SkipWithError("ffmpeg wrote another number of frames");
    }
}

void scanClip(benchmark::State& state, const SafeZoneScan::Steps& steps)
{
    SafeZoneScan::Request request;
    request.url = QUrl::fromLocalFile(QString::fromLocal8Bit(clip()));
    request.kind = Preflight::Kind::video;
    request.zone.top = request.zone.bottom = request.zone.left = request.zone.right = 0.1;
    request.duration = kDuration;
    for (auto _ : state) {
        const std::optional<SafeZoneScan::Outcome> outcome = SafeZoneScan::scanNow(request, [] { return false; }, steps);
        if (!outcome || outcome->frames != kSamples)
            state.SkipWithError("the scan measured another number of frames");
        benchmark::DoNotOptimize(outcome);
    }
}

void wholeScan(benchmark::State& state)
{
    scanClip(state, SafeZoneScan::Steps::real());
}

void scanWithoutRecognition(benchmark::State& state)
{
    SafeZoneScan::Steps steps = SafeZoneScan::Steps::real();
    steps.measureFrame = [](const QImage&, const SafeZoneScan::Templates&, bool, double time) {
        SafeZoneCheck::Frame frame;
        frame.time = time;
        return frame;
    };
    scanClip(state, steps);
}

BENCHMARK(ffmpegSelect)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readFrames)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wholeScan)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(scanWithoutRecognition)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    clip();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double read = reporter.time("readFrames/iterations:1/repeats:5");
    const double ffmpeg = reporter.time("ffmpegSelect/iterations:1/repeats:5");
    const double whole = reporter.time("wholeScan/iterations:1/repeats:5");
    const double rest = reporter.time("scanWithoutRecognition/iterations:1/repeats:5");
    if (read > 0 && ffmpeg > 0)
        std::printf("reading the frames %.0f ms beside ffmpeg %.0f ms (medians): %.2fx (goal: at most 1.5x)\n", read,
                    ffmpeg, read / ffmpeg);
    if (whole > 0 && rest > 0)
        std::printf("text recognition: %.0f %% of a whole scan (%.0f ms, %.0f ms without it)\n",
                    100 * (whole - rest) / whole, whole, rest);
    return 0;
}
