#include "capture/studio/StudioDecoder.h"

#include "media/video/FrameReader.h"
#include "media/video/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QTransform>

#include <cmath>
#include <optional>

namespace tarnwick::StudioRender {

namespace {

// Further ahead than this, a seek costs less than decoding the way there.
constexpr double kLongestWalk = 2.0;

} // namespace

struct StudioDecoder::State {
    std::optional<MediaInput> input;
    AVStream* stream = nullptr;
    std::unique_ptr<AVCodecContext, FreeCodec> decoder;
    std::optional<FrameReader> reader;  // anew after every seek
    std::unique_ptr<SwsContext, FreeScaler> scaler;
    std::unique_ptr<AVFrame, FreeFrame> shown{av_frame_alloc()};  // on screen; width 0 when none
    std::unique_ptr<AVFrame, FreeFrame> next{av_frame_alloc()};   // the one after it; width 0 when none (yet)
    QImage shownImage;  // `shown` converted, once asked for
    bool ended = false; // the reader gave its last frame
    double clockwise = 0;

    double secondsOf(const AVFrame& frame) const
    {
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const int64_t time = frame.best_effort_timestamp == AV_NOPTS_VALUE ? frame.pts : frame.best_effort_timestamp;
        return time == AV_NOPTS_VALUE ? 0 : double(time - start) * av_q2d(stream->time_base);
    }

    // The next frame in presentation order into `into`; false at the end.
    bool decodeOne(AVFrame* into)
    {
        AVFrame* frame = ended ? nullptr : reader->next();
        if (!frame) {
            ended = true;
            return false;
        }
        av_frame_move_ref(into, frame);
        return true;
    }

    void seek(double seconds)
    {
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        const int64_t target = start + int64_t(std::floor(std::max(seconds, 0.0) / av_q2d(stream->time_base)));
        // A seek after a long pause reads too: it gets the reading time anew.
        input->allowReading();
        av_seek_frame(input->format(), stream->index, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder.get());
        reader.emplace(*input, *stream, *decoder);
        av_frame_unref(shown.get());
        av_frame_unref(next.get());
        shownImage = QImage();
        ended = false;
    }

    // Moves on while the next frame starts at or before `seconds`.
    void advance(double seconds)
    {
        if (shown->width == 0 && !decodeOne(shown.get()))
            return;
        while (true) {
            if (next->width == 0 && !decodeOne(next.get()))
                return;
            if (secondsOf(*next) > seconds)
                return;
            av_frame_unref(shown.get());
            av_frame_move_ref(shown.get(), next.get());
            shownImage = QImage();
        }
    }

    QImage picture()
    {
        if (!shownImage.isNull() || shown->width <= 0)
            return shownImage;
        const AVFrame& frame = *shown;
        scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                          frame.width, frame.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                          nullptr));
        QImage image(frame.width, frame.height, QImage::Format_RGB32);
        if (!scaler || image.isNull())
            return {};
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
        shownImage = clockwise == 0 ? image : image.transformed(QTransform().rotate(clockwise));
        return shownImage;
    }
};

StudioDecoder::StudioDecoder(const QByteArray& path) : state_(std::make_unique<State>())
{
    state_->input = MediaInput::open(path);
    if (!state_->input)
        return;
    AVFormatContext* format = state_->input->format();
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return;
    state_->stream = format->streams[index];
    state_->decoder = openDecoder(*state_->stream);
    if (!state_->decoder)
        return;
    state_->reader.emplace(*state_->input, *state_->stream, *state_->decoder);
    state_->clockwise = MediaInput::clockwiseDegrees(*state_->stream);
}

StudioDecoder::~StudioDecoder() = default;

QImage StudioDecoder::frameAt(double seconds)
{
    State& state = *state_;
    if (!state.decoder || !std::isfinite(seconds))
        return {};
    const bool fresh = state.shown->width == 0;
    const double reach = state.next->width > 0 ? state.secondsOf(*state.next) : fresh ? 0 : state.secondsOf(*state.shown);
    // A time behind the frame on screen, or far ahead, starts again from
    // the key frame before it; so does a first time well into the file.
    const bool jump = fresh ? state.ended || seconds > kLongestWalk
                            : seconds < state.secondsOf(*state.shown) || seconds > reach + kLongestWalk;
    if (jump)
        state.seek(seconds);
    state.advance(seconds);
    return state.picture();
}

} // namespace tarnwick::StudioRender
