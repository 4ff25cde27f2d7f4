#include "media/shots/ShotAnalysis.h"

#include "core/files/FolderPaths.h"
#include "media/shots/FrameMeasures.h"
#include "media/video/FrameReader.h"
#include "media/video/MediaInput.h"
#include "platform/files/NativePath.h"
#include "platform/threads/Handoff.h"

#include <QScopeGuard>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::ShotDetect {

namespace {

constexpr int kWidth = 256;
constexpr int kProgressEvery = 30;
constexpr size_t kScalers = 2;
// Frames in flight in each scaler's lane: a few decoded ones, each as large
// as the video, and more of the small scaled ones.
constexpr size_t kDecodedInFlight = 3;
constexpr size_t kScaledInFlight = 8;

using Frame = std::unique_ptr<AVFrame, FreeFrame>;

// A frame at the measured size, or a null picture for one that did not
// scale, so the lanes keep the frames' order.
struct Scaled {
    int64_t stamp = AV_NOPTS_VALUE;
    QImage picture;
};

// What one scaling thread takes and gives.
struct Lane {
    Handoff<Frame> decoded{kDecodedInFlight};
    Handoff<Scaled> scaled{kScaledInFlight};
};

// Scales the lane's frames until they end or the lane is closed; sets
// `unscalable` and stops when a frame's format cannot be scaled.
void scaleFrames(Lane& lane, QSize size, std::atomic<bool>& unscalable)
{
    std::unique_ptr<SwsContext, FreeScaler> scaler;
    while (const std::optional<Frame> next = lane.decoded.pop()) {
        const AVFrame& frame = **next;
        // The same context while the frames keep their size and format.
        scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                          size.width(), size.height(), AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                          nullptr, nullptr));
        if (!scaler) {
            unscalable = true;
            break;
        }
        QImage picture(size, QImage::Format_RGB32);
        uint8_t* const rows[4] = {picture.bits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rows, strides) != size.height())
            picture = QImage();
        if (!lane.scaled.push({frame.best_effort_timestamp, std::move(picture)}))
            break;
    }
    // A stop here stops the decoding too.
    lane.decoded.close();
    lane.scaled.close();
}

} // namespace

QSize analysisSize(QSize stored)
{
    if (stored.width() <= 0 || stored.height() <= 0)
        return {kWidth, 144};
    const double half = 128.0 * std::abs(stored.height()) / std::max(1, std::abs(stored.width()));
    return {kWidth, std::max(16, 2 * int(std::lround(half)))};
}

double nominalRate(int numerator, int denominator)
{
    if (denominator <= 0 || numerator < 0)
        return 25;
    return double(numerator) / denominator;
}

Analysis analyze(const QUrl& video, const std::function<void(double)>& progress,
                 const std::function<bool()>& isCancelled)
{
    const QString name = lastPathComponent(video);
    std::optional<MediaInput> media = MediaInput::open(nativePath(video));
    if (!media)
        throw ShotError::unreadable(name);
    AVFormatContext* format = media->format();
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        throw ShotError::unreadable(name);
    AVStream& stream = *format->streams[index];

    const double loaded = media->duration(&stream);
    const double duration = std::isfinite(loaded) ? loaded : 0;
    const double fps = nominalRate(stream.avg_frame_rate.num, stream.avg_frame_rate.den);
    const QSize size = analysisSize({stream.codecpar->width, stream.codecpar->height});
    const std::unique_ptr<AVCodecContext, FreeCodec> decoder = openDecoder(stream);
    if (!decoder)
        throw ShotError::failed(name, u"cannot read the frames"_s);

    // Times count from the file's start, as the export's cut points do.
    const double start = format->start_time == AV_NOPTS_VALUE ? 0 : double(format->start_time) / AV_TIME_BASE;
    const double base = av_q2d(stream.time_base);
    const double expected = std::max(1.0, std::trunc(duration * std::max(fps, 1.0)));

    // The decoding, the scaling to the measured size and the measures each
    // run on threads of their own, so none holds up the others. The scaling
    // costs nearly as much as the decoding, so it takes two threads, each
    // given every other frame and handing its pictures on in their order.
    std::atomic<bool> unscalable = false;
    std::array<Lane, kScalers> lanes;
    const auto endAll = [&lanes] {
        for (Lane& lane : lanes) {
            lane.scaled.close();
            lane.decoded.close();
        }
    };
    FrameReader reader(*media, stream, *decoder);
    std::jthread decoding([&] {
        for (size_t k = 0; const AVFrame* frame = reader.next();) {
            if (frame->width <= 0 || frame->height <= 0 || !frame->data[0])
                continue;
            Frame held(av_frame_clone(frame));
            if (!held)
                unscalable = true;
            if (!held || !lanes[k++ % kScalers].decoded.push(std::move(held)))
                break;
        }
        for (Lane& lane : lanes)
            lane.decoded.close();
    });
    std::array<std::jthread, kScalers> scaling;
    for (size_t j = 0; j < kScalers; ++j)
        scaling[j] = std::jthread(scaleFrames, std::ref(lanes[j]), size, std::ref(unscalable));
    // Declared after the threads, so a throw below ends the stages before
    // the threads are joined.
    const auto ending = qScopeGuard(endAll);

    AnalysisBuilder builder(fps);
    double previous = 0;
    for (size_t k = 0;; ++k) {
        if (isCancelled())
            throw ShotError::cancelled();
        const std::optional<Scaled> next = lanes[k % kScalers].scaled.pop();
        if (!next)
            break;
        if (next->picture.isNull())
            continue;
        // A frame without a time of its own follows the one before.
        const double time = next->stamp == AV_NOPTS_VALUE
                                ? (builder.count() == 0 ? 0 : previous + 1 / std::max(fps, 1.0))
                                : double(next->stamp) * base - start;
        previous = time;
        builder.add(time, next->picture);
        if (builder.count() % kProgressEvery == 0 && progress)
            progress(std::min(double(builder.count()) / expected, 0.99));
    }
    // The frames end in the lane that ran out first: the others are done.
    endAll();
    for (std::jthread& thread : scaling)
        thread.join();
    decoding.join();
    if (unscalable)
        throw ShotError::failed(name, u"cannot read the frames"_s);
    if (reader.failure)
        throw ShotError::failed(name, *reader.failure);
    if (builder.count() == 0)
        throw ShotError::unreadable(name);
    Analysis made = builder.finish(duration);
    if (progress)
        progress(1.0);
    return made;
}

} // namespace tarnwick::ShotDetect
