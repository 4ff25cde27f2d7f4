// The full video measurement of a 60-second 1080p25 H.264 clip with a
// stereo AAC tone (every frame decoded and analysed, the sound decoded into
// the loudness meter) beside, in the same run, what the ffmpeg programs
// take for the same facts: ffprobe -show_streams -show_format, ffmpeg's
// ebur128 filter with true peak, and its blackdetect and freezedetect
// filters. Goal: at most 1.3 times their sum. The closing lines also say
// how far the measured integrated loudness and true peak lie from
// ebur128's. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "BesideBaseline.h"
#include "MadeOnce.h"
#include "ShotClips.h"

#include "checks/video/VideoPreflight.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

QByteArray clip()
{
    return bench::madeOnce(u"minute.mp4"_s, [](const QString& path) {
        QProcess ffmpeg;
        ffmpeg.start(bench::ffmpegProgram(),
                     {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"testsrc2=size=1920x1080:rate=25:duration=60"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"sine=frequency=997:sample_rate=48000:duration=60"_s, u"-ac"_s, u"2"_s, u"-c:v"_s,
                      u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-c:a"_s, u"aac"_s, path});
        if (!ffmpeg.waitForFinished(1'200'000) || ffmpeg.exitCode() != 0) {
            std::fprintf(stderr, "the clip could not be made: %s\n", ffmpeg.readAllStandardError().constData());
            std::exit(1);
        }
    });
}

// The program's standard error; empty when it fails.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600'000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardError() + process.readAllStandardOutput();
}

QString ffprobeProgram() { return bench::ffmpegProgram().replace(u"ffmpeg"_s, u"ffprobe"_s); }

QByteArray loudnessReport()
{
    const QString path = QString::fromUtf8(clip());
    return run(bench::ffmpegProgram(), {u"-nostats"_s, u"-i"_s, path, u"-af"_s, u"ebur128=peak=true"_s, u"-f"_s,
                                        u"null"_s, u"-"_s});
}

void ffmpegPrograms(benchmark::State& state)
{
    const QString path = QString::fromUtf8(clip());
    for (auto _ : state) {
        const bool done =
            !run(ffprobeProgram(), {u"-v"_s, u"error"_s, u"-show_streams"_s, u"-show_format"_s, path}).isEmpty()
            && !loudnessReport().isEmpty()
            && !run(bench::ffmpegProgram(), {u"-nostats"_s, u"-i"_s, path, u"-vf"_s, u"blackdetect,freezedetect"_s,
                                             u"-an"_s, u"-f"_s, u"null"_s, u"-"_s})
                    .isEmpty();
        if (!done)
            state.SkipWithError("an ffmpeg program failed");
    }
}

void measure(benchmark::State& state)
{
    const QUrl file = fileURL(clip());
    for (auto _ : state) {
        const Preflight::Measurements m = VideoPreflight::measureNow(file, [](double) {}, [] { return false; });
        if (!m.file.readable || !m.video || !m.video->picture.analysed || m.audio.size() != 1
            || !m.audio[0].analysed)
            state.SkipWithError("the measurement missed a fact");
        benchmark::DoNotOptimize(m.file.duration);
    }
}

// The last value after `label` in ebur128's summary.
double summaryValue(const QByteArray& report, const QString& label)
{
    const QRegularExpression value(label + u":\\s+(-?[0-9.]+|-inf)"_s);
    double last = 0;
    for (const QRegularExpressionMatch& match : value.globalMatch(QString::fromUtf8(report)))
        last = match.captured(1).toDouble();
    return last;
}

BENCHMARK(ffmpegPrograms)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(measure)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { clip(); }, "measure/iterations:1/repeats:5",
                             "ffmpegPrograms/iterations:1/repeats:5", 1.3);
    const Preflight::Measurements m = VideoPreflight::measureNow(fileURL(clip()), [](double) {}, [] { return false; });
    const QByteArray report = loudnessReport();
    if (!m.audio.isEmpty() && m.audio[0].loudness)
        std::printf("integrated %.2f LUFS beside ebur128's %.2f; true peak %.2f dBTP beside %.2f\n",
                    m.audio[0].loudness->integrated, summaryValue(report, u"I"_s), m.audio[0].loudness->truePeakDB,
                    summaryValue(report, u"Peak"_s));
    return 0;
}
