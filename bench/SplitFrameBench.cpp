// SplitVideo::frameImage at twenty times spread over a 60-second 640 × 360
// clip, beside decoding the same twenty frames without seeking: in one
// pass from the start (every frame decoded, the twenty on screen at the
// times scaled into 360 × 360), and each on its own from the start as
// middleFrame decodes without its seek. Seeking to the key frame before
// each time should make the twenty pictures take at most half of either. Two clips: a key frame every second, as cameras and phones write
// them, and every ten seconds, x264's default, where a seek decodes five
// seconds on average for pictures three seconds apart.
#include "ShotClips.h"
#include "TimesReporter.h"

#include "media/split/SplitVideoFacts.h"
#include "platform/files/NativePath.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kTimes = 20;
constexpr double kLength = 60;
constexpr int kEdge = 360;

std::vector<double> spreadTimes()
{
    std::vector<double> times;
    for (int k = 0; k < kTimes; ++k)
        times.push_back((k + 0.5) * kLength / kTimes);
    return times;
}

class Place {
public:
    static Place& shared()
    {
        static Place place;
        return place;
    }
    // The clip with a key frame every `seconds`.
    QString source(int seconds) const { return dir_.path() + u"/clip-%1.mp4"_s.arg(seconds); }

private:
    Place()
    {
        const QString program = bench::ffmpegProgram();
        for (const int seconds : {1, 10}) {
            QProcess make;
            make.start(program, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                 u"testsrc2=s=640x360:r=25:d=60"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s,
                                 u"veryfast"_s, u"-g"_s, QString::number(25 * seconds), u"-pix_fmt"_s,
                                 u"yuv420p"_s, source(seconds)});
            if (!make.waitForFinished(600'000) || make.exitCode() != 0) {
                std::fprintf(stderr, "the clip could not be made\n");
                std::exit(1);
            }
        }
    }
    QTemporaryDir dir_;
};

QImage scaled(const AVFrame& frame)
{
    const double scale = std::min({1.0, double(kEdge) / frame.width, double(kEdge) / frame.height});
    const int width = int(frame.width * scale), height = int(frame.height * scale);
    SwsContext* scaler = sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), width, height,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    QImage image(width, height, QImage::Format_RGBA8888);
    uint8_t* rows[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, rows, strides);
    sws_freeContext(scaler);
    return image;
}

// One pass from the first frame: the frame before the first one past each
// of `times` is the one on screen then.
int sequentialPictures(const QString& path, const std::vector<double>& times)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return 0;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream* stream = format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* earlier = av_frame_alloc();
    const double base = av_q2d(stream->time_base);
    size_t next = 0;
    int made = 0;
    bool draining = false;
    while (next < times.size()) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received == 0) {
            while (next < times.size() && frame->best_effort_timestamp * base > times[next]) {
                if (earlier->width > 0 && !scaled(*earlier).isNull())
                    ++made;
                ++next;
            }
            av_frame_unref(earlier);
            av_frame_move_ref(earlier, frame);
            continue;
        }
        if (received != AVERROR(EAGAIN) || draining)
            break;
        if (av_read_frame(format, packet) < 0) {
            avcodec_send_packet(decoder, nullptr);
            draining = true;
            continue;
        }
        if (packet->stream_index == index)
            avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
    }
    av_frame_free(&earlier);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return made;
}

void sequentialDecode(benchmark::State& state)
{
    const QString path = Place::shared().source(int(state.range(0)));
    for (auto _ : state)
        if (sequentialPictures(path, spreadTimes()) != kTimes)
            state.SkipWithError("the pass did not give twenty frames");
}

// Each picture as middleFrame would take it without its seek: the file
// opened and decoded from its first frame up to the time.
void decodeEachFromStart(benchmark::State& state)
{
    const QString path = Place::shared().source(int(state.range(0)));
    for (auto _ : state) {
        int made = 0;
        for (const double time : spreadTimes())
            made += sequentialPictures(path, {time});
        if (made != kTimes)
            state.SkipWithError("a picture was missing");
    }
}

void frameImages(benchmark::State& state)
{
    const QUrl video = fileURL(Place::shared().source(int(state.range(0))));
    for (auto _ : state) {
        int made = 0;
        for (const double time : spreadTimes())
            made += SplitVideo::frameImage(video, time).isNull() ? 0 : 1;
        if (made != kTimes)
            state.SkipWithError("a picture was missing");
    }
}

BENCHMARK(sequentialDecode)->Arg(1)->Arg(10)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(decodeEachFromStart)->Arg(1)->Arg(10)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frameImages)->Arg(1)->Arg(10)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    Place::shared();  // before any timing
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int seconds : {1, 10}) {
        const std::string tail = "/" + std::to_string(seconds) + "/iterations:1/repeats:5";
        const double pass = reporter.time("sequentialDecode" + tail);
        const double each = reporter.time("decodeEachFromStart" + tail);
        const double measured = reporter.time("frameImages" + tail);
        if (pass > 0 && each > 0 && measured > 0)
            std::printf("key frame every %d s: twenty frameImage %.0f ms beside one sequential pass %.0f ms: %.3fx, "
                        "beside each decoded from the start %.0f ms: %.3fx (medians; goal: at most 0.5x)\n",
                        seconds, measured, pass, measured / pass, each, measured / each);
    }
    benchmark::Shutdown();
    return 0;
}
