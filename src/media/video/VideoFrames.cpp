#include "media/video/VideoFrames.h"

#include "media/video/MediaInput.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tarnwick::VideoFrames {

namespace {

// How long before the wanted time frames that nothing refers to may go
// undecoded, in seconds: more than any reordering of frames.
constexpr double kSkipMargin = 1.0;
// The decoding threads of a frame at a chosen time.
constexpr int kSeekThreads = 4;

struct FreeCodec {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeScaler {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

// An opened file and its first video stream.
struct VideoInput {
    MediaInput media;
    AVStream* stream = nullptr;
};

std::optional<VideoInput> openVideo(const QByteArray& path,
                                   std::chrono::seconds readingTime = MediaInput::kReadingTime)
{
    std::optional<MediaInput> media = MediaInput::open(path, readingTime);
    if (!media)
        return std::nullopt;
    AVFormatContext* context = media->format();
    const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return std::nullopt;
    return VideoInput{std::move(*media), context->streams[index]};
}

// The first decoded frame of the stream at or after `target` (in the
// stream's time base), else the last one before it (a middle past the last
// frame's time); none when nothing decodes. With `shownFrom` the frame on
// screen at `target` instead: the one before a frame that starts after it,
// as long as that one starts at `shownFrom` or later.
std::unique_ptr<AVFrame, FreeFrame> decodeFrom(VideoInput& input, AVCodecContext* decoder, int64_t target,
                                               std::optional<int64_t> shownFrom = std::nullopt,
                                               bool* drained = nullptr)
{
    // Frames no other frame is decoded from are passed over while they lie
    // well before what is wanted: nothing shows them, and after a seek to
    // a far key frame they are much of the way.
    const double base = av_q2d(input.stream->time_base);
    const int64_t wanted = std::min(target, shownFrom.value_or(target));
    const int64_t skipBefore = base > 0 && wanted > INT64_MIN / 2 ? wanted - int64_t(kSkipMargin / base) : INT64_MIN;
    std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FreeFrame> frame(av_frame_alloc());
    std::unique_ptr<AVFrame, FreeFrame> earlier(av_frame_alloc());
    bool draining = false;
    while (true) {
        const int received = avcodec_receive_frame(decoder, frame.get());
        if (received == 0) {
            const int64_t time = frame->best_effort_timestamp;
            if (time == AV_NOPTS_VALUE || time >= target) {
                const bool before = shownFrom && time != target && earlier->width > 0
                                    && earlier->best_effort_timestamp >= *shownFrom;
                return before ? std::move(earlier) : std::move(frame);
            }
            av_frame_unref(earlier.get());
            av_frame_move_ref(earlier.get(), frame.get());
            continue;
        }
        if (received != AVERROR(EAGAIN) || draining)
            return earlier->width > 0 ? std::move(earlier) : nullptr;
        if (av_read_frame(input.media.format(), packet.get()) < 0) {
            avcodec_send_packet(decoder, nullptr);
            draining = true;
            if (drained)
                *drained = true;
            continue;
        }
        if (packet->stream_index == input.stream->index) {
            const bool early = packet->pts != AV_NOPTS_VALUE && packet->pts < skipBefore;
            decoder->skip_frame = early ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            avcodec_send_packet(decoder, packet.get());
        }
        av_packet_unref(packet.get());
    }
}

QImage fitted(const AVFrame& frame, int edge)
{
    const double scale = std::min({1.0, double(edge) / frame.width, double(edge) / frame.height});
    const int width = std::max(1, int(std::lround(frame.width * scale)));
    const int height = std::max(1, int(std::lround(frame.height * scale)));
    std::unique_ptr<SwsContext, FreeScaler> scaler(
        sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), width, height, AV_PIX_FMT_RGBA,
                       SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    QImage image(width, height, QImage::Format_RGBA8888);
    uint8_t* const rows[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rows, strides) != height)
        return {};
    return image;
}

// `threads` above 1 decodes that many frames at once: worth it only for a
// long way from a key frame.
std::unique_ptr<AVCodecContext, FreeCodec> openDecoder(const VideoInput& input, int threads = 1)
{
    const AVCodec* codec = avcodec_find_decoder(input.stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    std::unique_ptr<AVCodecContext, FreeCodec> decoder(avcodec_alloc_context3(codec));
    if (decoder) {
        decoder->thread_count = threads;
        decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (!decoder || avcodec_parameters_to_context(decoder.get(), input.stream->codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

// The decoded frame fitted inside `edge` × `edge` and turned as its track
// is shown.
QImage upright(const VideoInput& input, const AVFrame& frame, int edge)
{
    if (frame.width <= 0 || frame.height <= 0)
        return {};
    const QImage image = fitted(frame, edge);
    const double degrees = MediaInput::clockwiseDegrees(*input.stream);
    return degrees == 0 || image.isNull() ? image : image.transformed(QTransform().rotate(degrees));
}

} // namespace

std::optional<QSize> displaySize(const QByteArray& path)
{
    const std::optional<VideoInput> input = openVideo(path);
    return input ? MediaInput::shownSize(*input->stream) : std::nullopt;
}

std::optional<Facts> facts(const QByteArray& path)
{
    const std::optional<VideoInput> input = openVideo(path);
    if (!input)
        return std::nullopt;
    Facts found;
    const AVStream& stream = *input->stream;
    found.size = MediaInput::shownSize(stream).value_or(QSize());
    found.fps = MediaInput::frameRate(stream);
    found.duration = input->media.duration(&stream);
    // Matroska and WebM keep no tag: the codec's name stands in for it.
    found.codec = MediaInput::fourCharacterCode(stream);
    const AVCodecID codec = stream.codecpar->codec_id;
    if (!found.codec && codec != AV_CODEC_ID_NONE)
        found.codec = QByteArray(avcodec_get_name(codec));
    return found;
}

QImage middleFrame(const QByteArray& path, int edge)
{
    std::optional<VideoInput> input = openVideo(path);
    if (!input)
        return {};
    const std::unique_ptr<AVCodecContext, FreeCodec> decoder = openDecoder(*input);
    if (!decoder)
        return {};

    const AVFormatContext* format = input->media.format();
    int64_t target = 0;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        const int64_t start = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;
        const int64_t middle = start + format->duration / 2;
        target = av_rescale_q(middle, AVRational{1, AV_TIME_BASE}, input->stream->time_base);
        // Seeking lands on the key frame before the middle; decoding goes on
        // from there to the frame that is shown at the middle.
        if (av_seek_frame(input->media.format(), input->stream->index, target, AVSEEK_FLAG_BACKWARD) < 0)
            return {};
    } else {
        target = INT64_MIN;
    }
    const std::unique_ptr<AVFrame, FreeFrame> frame = decodeFrom(*input, decoder.get(), target);
    return frame ? upright(*input, *frame, edge) : QImage();
}

QImage frameAt(const QByteArray& path, double seconds, double tolerance, int edge, Pick pick)
{
    if (!std::isfinite(seconds) || !std::isfinite(tolerance) || tolerance < 0)
        return {};
    return FrameReader(path, kSeekThreads).frameAt(seconds, tolerance, edge, pick);
}

struct FrameReader::State {
    std::optional<VideoInput> input;
    std::unique_ptr<AVCodecContext, FreeCodec> decoder;
    // The time of the last frame handed out, when decoding may go on right
    // after it: none before the first, after a miss, at the end, and after
    // a frame picked as shown (the one after it was decoded and dropped).
    std::optional<int64_t> last;

    // Whether decoding on reaches `seekTo` without skipping: the key frame
    // a seek would land on lies at or before the last frame read, and the
    // wanted frames all come after it.
    bool goesOn(int64_t seekTo, int64_t earliest) const
    {
        if (!last || earliest <= *last)
            return false;
        AVStream* stream = input->stream;
        const int entry = av_index_search_timestamp(stream, seekTo, AVSEEK_FLAG_BACKWARD);
        const AVIndexEntry* key = entry < 0 ? nullptr : avformat_index_get_entry(stream, entry);
        return key && key->timestamp <= *last;
    }
};

FrameReader::FrameReader(const QByteArray& path, int threads, std::chrono::seconds readingTime)
    : state_(std::make_unique<State>())
{
    state_->input = openVideo(path, readingTime);
    if (state_->input)
        state_->decoder = openDecoder(*state_->input, threads);
}

FrameReader::~FrameReader() = default;
FrameReader::FrameReader(FrameReader&&) noexcept = default;
FrameReader& FrameReader::operator=(FrameReader&&) noexcept = default;

QImage FrameReader::frameAt(double seconds, double tolerance, int edge, Pick pick)
{
    if (!std::isfinite(seconds) || !std::isfinite(tolerance) || tolerance < 0 || !state_->decoder)
        return {};
    VideoInput& input = *state_->input;
    input.media.allowReading();
    const AVStream& stream = *input.stream;
    const double base = av_q2d(stream.time_base);
    if (base <= 0)
        return {};
    // Times count from the stream's first frame, as a player's clock does.
    const int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    const auto streamTime = [&](double at) { return start + int64_t(std::floor(at / base)); };
    const int64_t earliest = streamTime(seconds - tolerance);
    const int64_t latest = start + int64_t(std::ceil((seconds + tolerance) / base));
    const int64_t seekTo = std::max(start, streamTime(seconds));
    if (!state_->goesOn(seekTo, earliest)) {
        state_->last.reset();
        if (av_seek_frame(input.media.format(), stream.index, seekTo, AVSEEK_FLAG_BACKWARD) < 0)
            return {};
        avcodec_flush_buffers(state_->decoder.get());
    }
    bool drained = false;
    const std::unique_ptr<AVFrame, FreeFrame> frame =
        pick == Pick::first ? decodeFrom(input, state_->decoder.get(), earliest, std::nullopt, &drained)
                            : decodeFrom(input, state_->decoder.get(), streamTime(seconds), earliest, &drained);
    // Past the end the last frame comes back, or one later than allowed.
    if (!frame || frame->best_effort_timestamp == AV_NOPTS_VALUE || frame->best_effort_timestamp < earliest
        || frame->best_effort_timestamp > latest) {
        state_->last.reset();
        return {};
    }
    if (pick == Pick::first && !drained)
        state_->last = frame->best_effort_timestamp;
    else
        state_->last.reset();
    return upright(input, *frame, edge);
}

} // namespace tarnwick::VideoFrames
