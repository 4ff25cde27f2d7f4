// The video measurement of a 10-second 1080p H.264 clip with two AAC sound
// tracks and a timecode track, without its picture and sound passes, beside
// libavformat's own opening of the same clip (avformat_open_input and
// avformat_find_stream_info). The measurement opens the file that way once,
// passes over the video track's stored packets (nothing decoded) and reads
// the timecode track's first sample, so it should take at most 1.3 times
// the opening. On a shared machine run it with
// --benchmark_enable_random_interleaving=true, so the load falls on both
// alike.
#include "BesideBaseline.h"
#include "MadeOnce.h"
#include "ShotClips.h"

#include "checks/video/VideoPreflight.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Ten seconds of the moving test picture, H.264 at 1080p, with two tones
// in AAC and a timecode track.
QByteArray clip()
{
    return bench::madeOnce(u"clip.mov"_s, [](const QString& path) {
        QProcess ffmpeg;
        ffmpeg.start(bench::ffmpegProgram(),
                     {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"testsrc2=size=1920x1080:rate=25:duration=10"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"sine=frequency=440:sample_rate=48000:duration=10"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"sine=frequency=880:sample_rate=48000:duration=10"_s, u"-map"_s, u"0"_s, u"-map"_s, u"1"_s,
                      u"-map"_s, u"2"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"veryfast"_s, u"-c:a"_s, u"aac"_s,
                      u"-timecode"_s, u"01:00:00:00"_s, path});
        if (!ffmpeg.waitForFinished(600'000) || ffmpeg.exitCode() != 0) {
            std::fprintf(stderr, "the clip could not be made: %s\n", ffmpeg.readAllStandardError().constData());
            std::exit(1);
        }
    });
}

void openAndFindStreams(benchmark::State& state)
{
    const QByteArray path = clip();
    for (auto _ : state) {
        AVFormatContext* context = nullptr;
        if (avformat_open_input(&context, path.constData(), nullptr, nullptr) < 0) {
            state.SkipWithError("libavformat cannot open the clip");
            break;
        }
        if (avformat_find_stream_info(context, nullptr) < 0)
            state.SkipWithError("libavformat finds no streams in the clip");
        benchmark::DoNotOptimize(context->nb_streams);
        avformat_close_input(&context);
    }
}

void measure(benchmark::State& state)
{
    const QUrl file = fileURL(clip());
    for (auto _ : state) {
        const Preflight::Measurements m = VideoPreflight::measureNow(file, [](double) {}, [] { return false; });
        if (!m.file.readable || !m.video || !m.timecode || m.file.audioStreams != 2)
            state.SkipWithError("the measurement missed a fact");
        benchmark::DoNotOptimize(m.file.duration);
    }
}

BENCHMARK(openAndFindStreams)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(measure)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { clip(); }, "measure/iterations:20/repeats:5",
                             "openAndFindStreams/iterations:20/repeats:5", 1.3);
    return 0;
}
