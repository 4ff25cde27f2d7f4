#include "media/video/VideoFrames.h"

#include <QTransform>

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tarnwick::VideoFrames {

namespace {

struct CloseInput {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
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
    std::unique_ptr<AVFormatContext, CloseInput> format;
    AVStream* stream = nullptr;

    // The clockwise quarter turns the display matrix asks for.
    double clockwiseDegrees() const
    {
        const auto* matrix =
            reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
        if (!matrix)
            return 0;
        const double degrees = -av_display_rotation_get(matrix);
        return std::isnan(degrees) ? 0 : degrees;
    }
};

std::optional<VideoInput> openVideo(const QByteArray& path)
{
    // The "file:" protocol keeps a name with a colon from being read as
    // another protocol.
    const QByteArray address = "file:" + path;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, address.constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    VideoInput input{std::unique_ptr<AVFormatContext, CloseInput>(context)};
    if (avformat_find_stream_info(context, nullptr) < 0)
        return std::nullopt;
    const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return std::nullopt;
    input.stream = context->streams[index];
    return input;
}

bool quarterTurned(double degrees)
{
    return std::lround(std::abs(degrees) / 90) % 2 == 1;
}

// The first decoded frame of the stream at or after `target` (in the
// stream's time base), else the last one before it (a middle past the last
// frame's time); none when nothing decodes.
std::unique_ptr<AVFrame, FreeFrame> decodeFrom(VideoInput& input, AVCodecContext* decoder, int64_t target)
{
    std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FreeFrame> frame(av_frame_alloc());
    std::unique_ptr<AVFrame, FreeFrame> earlier(av_frame_alloc());
    bool draining = false;
    while (true) {
        const int received = avcodec_receive_frame(decoder, frame.get());
        if (received == 0) {
            const int64_t time = frame->best_effort_timestamp;
            if (time == AV_NOPTS_VALUE || time >= target)
                return frame;
            av_frame_unref(earlier.get());
            av_frame_move_ref(earlier.get(), frame.get());
            continue;
        }
        if (received != AVERROR(EAGAIN) || draining)
            return earlier->width > 0 ? std::move(earlier) : nullptr;
        if (av_read_frame(input.format.get(), packet.get()) < 0) {
            avcodec_send_packet(decoder, nullptr);
            draining = true;
            continue;
        }
        if (packet->stream_index == input.stream->index)
            avcodec_send_packet(decoder, packet.get());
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

std::optional<QSize> shownSize(const VideoInput& input)
{
    const AVCodecParameters* parameters = input.stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0)
        return std::nullopt;
    const QSize stored(parameters->width, parameters->height);
    return quarterTurned(input.clockwiseDegrees()) ? stored.transposed() : stored;
}

double rateValue(AVRational rate)
{
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

// The four bytes of a codec tag as letters, first byte first, trimmed of
// spaces and tabs; none unless they are all printable ASCII.
std::optional<QByteArray> tagText(uint32_t tag)
{
    QByteArray text;
    for (int shift = 0; shift < 32; shift += 8) {
        const char letter = char((tag >> shift) & 0xFF);
        if (letter < 0x20 || letter > 0x7E)
            return std::nullopt;
        text.append(letter);
    }
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove(0, 1);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QSize> displaySize(const QByteArray& path)
{
    const std::optional<VideoInput> input = openVideo(path);
    return input ? shownSize(*input) : std::nullopt;
}

std::optional<Facts> facts(const QByteArray& path)
{
    const std::optional<VideoInput> input = openVideo(path);
    if (!input)
        return std::nullopt;
    Facts found;
    found.size = shownSize(*input).value_or(QSize());
    const AVStream& stream = *input->stream;
    found.fps = rateValue(stream.avg_frame_rate);
    if (found.fps <= 0)
        found.fps = rateValue(stream.r_frame_rate);
    const AVFormatContext& format = *input->format;
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        found.duration = double(format.duration) / AV_TIME_BASE;
    else if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        found.duration = double(stream.duration) * av_q2d(stream.time_base);
    const AVCodecParameters& parameters = *stream.codecpar;
    // Matroska and WebM keep no tag: the codec's name stands in for it.
    found.codec = tagText(parameters.codec_tag);
    if (!found.codec && parameters.codec_id != AV_CODEC_ID_NONE)
        found.codec = QByteArray(avcodec_get_name(parameters.codec_id));
    return found;
}

QImage middleFrame(const QByteArray& path, int edge)
{
    std::optional<VideoInput> input = openVideo(path);
    if (!input)
        return {};
    const AVCodec* codec = avcodec_find_decoder(input->stream->codecpar->codec_id);
    if (!codec)
        return {};
    std::unique_ptr<AVCodecContext, FreeCodec> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), input->stream->codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};

    const AVFormatContext* format = input->format.get();
    int64_t target = 0;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        const int64_t start = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;
        const int64_t middle = start + format->duration / 2;
        target = av_rescale_q(middle, AVRational{1, AV_TIME_BASE}, input->stream->time_base);
        // Seeking lands on the key frame before the middle; decoding goes on
        // from there to the frame that is shown at the middle.
        if (av_seek_frame(input->format.get(), input->stream->index, target, AVSEEK_FLAG_BACKWARD) < 0)
            return {};
    } else {
        target = INT64_MIN;
    }
    const std::unique_ptr<AVFrame, FreeFrame> frame = decodeFrom(*input, decoder.get(), target);
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return {};
    const QImage image = fitted(*frame, edge);
    const double degrees = input->clockwiseDegrees();
    return degrees == 0 || image.isNull() ? image : image.transformed(QTransform().rotate(degrees));
}

} // namespace tarnwick::VideoFrames
