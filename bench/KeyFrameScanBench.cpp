// The key-frame and bit-rate scan over a 60-second 1080p H.264 clip, beside
// a bare av_read_frame loop over the same stream of the same file opened the
// same way. The scan reads the packets exactly so and adds a tally per
// packet, so it should take at most 1.2 times the loop. On a shared
// machine run it with --benchmark_enable_random_interleaving=true, so the
// load falls on both alike.
#include "BesideBaseline.h"
#include "MadeOnce.h"
#include "ShotClips.h"

#include "checks/video/SampleScan.h"
#include "media/video/MediaFile.h"
#include "platform/files/NativePath.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// A minute of the moving test picture, H.264 at 1080p.
QByteArray clip()
{
    return bench::madeOnce(u"minute.mp4"_s, [](const QString& path) {
        bench::makeShotClip(bench::ffmpegProgram(), path, {u"testsrc2"_s}, u"1920x1080"_s, 60);
    });
}

// The clip opened into `media` and its video stream; none, with the run
// skipped, when it cannot be.
const AVStream* openVideo(benchmark::State& state, std::optional<MediaFile>& media)
{
    media = MediaFile::open(clip());
    const AVStream* video = media ? media->first(MediaFile::Role::video) : nullptr;
    if (!video)
        state.SkipWithError("the clip cannot be opened");
    return video;
}

void readLoop(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<MediaFile> media;
        const AVStream* video = openVideo(state, media);
        if (!video)
            break;
        AVFormatContext* context = media->input().format();
        AVPacket* packet = av_packet_alloc();
        qint64 bytes = 0;
        while (av_read_frame(context, packet) >= 0) {
            if (packet->stream_index == video->index)
                bytes += packet->size;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        benchmark::DoNotOptimize(bytes);
    }
}

void scan(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<MediaFile> media;
        const AVStream* video = openVideo(state, media);
        if (!video)
            break;
        const std::optional<VideoPreflight::SampleScan> found =
            VideoPreflight::scanSamples(*media, *video, [] { return false; });
        if (!found || found->keyframeInterval <= 0)
            state.SkipWithError("the scan found no key frames");
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(readLoop)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(scan)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, [] { clip(); }, "scan/iterations:3/repeats:5",
                             "readLoop/iterations:3/repeats:5", 1.2);
    return 0;
}
