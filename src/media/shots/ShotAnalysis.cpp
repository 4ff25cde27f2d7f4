#include "media/shots/ShotAnalysis.h"

#include "core/files/FolderPaths.h"
#include "media/shots/FrameMeasures.h"
#include "media/video/FrameReader.h"
#include "media/video/MediaInput.h"
#include "platform/files/NativePath.h"

#include <cmath>
#include <memory>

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

    AnalysisBuilder builder(fps);
    FrameReader reader(*media, stream, *decoder);
    std::unique_ptr<SwsContext, FreeScaler> scaler;
    double previous = 0;
    while (true) {
        if (isCancelled())
            throw ShotError::cancelled();
        const AVFrame* frame = reader.next();
        if (!frame)
            break;
        if (frame->width <= 0 || frame->height <= 0 || !frame->data[0])
            continue;
        // The same context while the frames keep their size and format.
        scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                          AVPixelFormat(frame->format), size.width(), size.height(),
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler)
            throw ShotError::failed(name, u"cannot read the frames"_s);
        QImage picture(size, QImage::Format_RGB32);
        uint8_t* const rows[4] = {picture.bits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, rows, strides) != size.height())
            continue;
        // A frame without a time of its own follows the one before.
        const int64_t stamp = frame->best_effort_timestamp;
        const double time = stamp == AV_NOPTS_VALUE
                                ? (builder.count() == 0 ? 0 : previous + 1 / std::max(fps, 1.0))
                                : double(stamp) * base - start;
        previous = time;
        builder.add(time, picture);
        if (builder.count() % kProgressEvery == 0 && progress)
            progress(std::min(double(builder.count()) / expected, 0.99));
    }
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
