/*
 * Decodes one video track from start to end and feeds the brightness statistics of its pictures,
 * with their times, to the analysis. Packets go to the decoder, the frames it gives back pass
 * through Luma, which brings them to one 8-bit limited scale, and the resulting plane goes to
 * frameStats. Luma keeps its buffer and scaler between frames, so one instance serves the whole
 * pass and its plane must be used before the next frame is taken. Packets refused, decoding errors
 * and frames that cannot be converted are added up as missing.
 */
#include "checks/video/FramePass.h"

#include "media/video/FrameReader.h"
#include "media/video/MediaFile.h"

#include <array>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace tarnwick::VideoPreflight {
namespace {

constexpr double kPictureShare = 0.7;  // of the progress, when sound follows
// A share of the duration, before scaling: in a 100-second video the first report comes after 2
// seconds.
constexpr double kReportStep = 0.02;

// The luma of decoded frames as 8-bit limited range: 8-bit limited-range
// frames as they are, 8-bit full-range luma through a table, every other
// frame through swscale into limited-range 4:2:0.
class Luma {
public:
    // A borrowed view that owns nothing. The row step is signed because a frame may be stored
    // bottom up.
    struct Plane {
        const uint8_t* data = nullptr;
        int width = 0;
        int height = 0;
        std::ptrdiff_t bytesPerRow = 0;
    };

    Luma()
    {
        // Maps 0…255 onto 16…235, rounded to the nearest: 0 gives 16, 128 gives 126 and 255 gives
        // 235.
        for (int value = 0; value < 256; ++value)
            limited_[std::size_t(value)] = uint8_t((value * 219 + 127) / 255 + 16);
    }

    // Valid until the next call; no data when the frame cannot be converted.
    Plane of(const AVFrame& frame)
    {
        if (frame.width <= 0 || frame.height <= 0)
            return {};
        // The format is tested before the range, as the table works on one-byte luma alone.
        if (!eightBitLumaFirst(frame.format))
            return converted(frame);
        if (fullRange(frame))
            return narrowed(frame);
        // This plane points into the frame itself, so it ends with the frame's data and not just
        // with the next call.
        return {frame.data[0], frame.width, frame.height, frame.linesize[0]};
    }

private:
    static bool fullRange(const AVFrame& frame)
    {
        switch (frame.format) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P: return true;
        // The names above imply full range even when the frame's range tag is unset; for other
        // formats the tag decides, and an unspecified one counts as limited.
        default: return frame.color_range == AVCOL_RANGE_JPEG;
        }
    }

    // Formats whose plane 0 is 8-bit luma, one byte a pixel.
    static bool eightBitLumaFirst(int format)
    {
        switch (format) {
        case AV_PIX_FMT_YUV420P:
        case AV_PIX_FMT_YUV422P:
        case AV_PIX_FMT_YUV444P:
        case AV_PIX_FMT_YUV440P:
        case AV_PIX_FMT_YUV411P:
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ411P:
        case AV_PIX_FMT_NV12:
        case AV_PIX_FMT_NV21:
        case AV_PIX_FMT_NV16:
        case AV_PIX_FMT_GRAY8: return true;
        default: return false;
        }
    }

    // The swscale formats without the deprecated full-range names, whose
    // range is set apart.
    static AVPixelFormat withoutRange(int format)
    {
        switch (format) {
        case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
        default: return AVPixelFormat(format);
        }
    }

    Plane narrowed(const AVFrame& frame)
    {
        // The copy is packed without row padding, so its row step is the width, while the source
        // is stepped by its own line size.
        const auto width = std::size_t(frame.width);
        buffer_.resize(width * std::size_t(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            const uint8_t* from = frame.data[0] + std::ptrdiff_t(y) * frame.linesize[0];
            uint8_t* to = buffer_.data() + std::size_t(y) * width;
            for (std::size_t x = 0; x < width; ++x)
                to[x] = limited_[from[x]];
        }
        return {buffer_.data(), frame.width, frame.height, std::ptrdiff_t(width)};
    }

    Plane converted(const AVFrame& frame)
    {
        if (!setUp(frame))
            return {};
        // The output frame is reused and overwritten by each conversion.
        if (sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, converted_->data,
                      converted_->linesize)
            <= 0)
            return {};
        return {converted_->data[0], converted_->width, converted_->height, converted_->linesize[0]};
    }

    // A scaler of the frame's size, format and range into limited-range
    // 4:2:0 of the same size; the range is given before the scaler is set
    // up, so it cannot settle on a plain copy.
    bool setUp(const AVFrame& frame)
    {
        const AVPixelFormat source = withoutRange(frame.format);
        const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(source);
        if (!description)
            return false;
        // RGB counts as full range whatever its tag says, so its black and white land on 16 and
        // 235 like those of other sources.
        const bool full = (description->flags & AV_PIX_FMT_FLAG_RGB) || fullRange(frame);
        // Setting up is costly, so the scaler is kept while size, format and range stay the same;
        // a change in mid-stream builds a new one.
        if (scaler_ && width_ == frame.width && height_ == frame.height && format_ == source && full_ == full)
            return true;
        scaler_.reset(sws_alloc_context());
        if (!scaler_)
            return false;
        SwsContext* scaler = scaler_.get();
        // The options have to be in place before sws_init_context, which fixes the conversion.
        // Source and target sizes are equal, so point sampling loses no luma detail.
        const bool set = av_opt_set_int(scaler, "srcw", frame.width, 0) >= 0
                         && av_opt_set_int(scaler, "srch", frame.height, 0) >= 0
                         && av_opt_set_int(scaler, "src_format", source, 0) >= 0
                         && av_opt_set_int(scaler, "src_range", full ? 1 : 0, 0) >= 0
                         && av_opt_set_int(scaler, "dstw", frame.width, 0) >= 0
                         && av_opt_set_int(scaler, "dsth", frame.height, 0) >= 0
                         && av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_YUV420P, 0) >= 0
                         && av_opt_set_int(scaler, "dst_range", 0, 0) >= 0
                         && av_opt_set_int(scaler, "sws_flags", SWS_POINT, 0) >= 0;
        if (!set || sws_init_context(scaler, nullptr, nullptr) < 0) {
            // Without a scaler the shortcut above cannot accept this failed set-up for a later
            // frame.
            scaler_.reset();
            return false;
        }
        converted_.reset(av_frame_alloc());
        if (!converted_)
            return false;
        converted_->format = AV_PIX_FMT_YUV420P;
        converted_->width = frame.width;
        converted_->height = frame.height;
        if (av_frame_get_buffer(converted_.get(), 0) < 0) {
            scaler_.reset();
            return false;
        }
        // The key is stored after everything has succeeded, for the comparison on the next frame.
        width_ = frame.width;
        height_ = frame.height;
        format_ = source;
        full_ = full;
        return true;
    }

    std::array<uint8_t, 256> limited_{};
    std::vector<uint8_t> buffer_;
    std::unique_ptr<SwsContext, FreeScaler> scaler_;
    std::unique_ptr<AVFrame, FreeFrame> converted_;
    int width_ = 0;
    int height_ = 0;
    AVPixelFormat format_ = AV_PIX_FMT_NONE;
    bool full_ = false;
};

} // namespace

FrameReading analyseFrames(MediaFile& media, const AVStream& track, PictureAnalysis& analysis, double duration,
                           const std::function<bool()>& isCancelled, const std::function<void(double)>& progress,
                           bool audioFollows, double progressScale)
{
    std::unique_ptr<AVCodecContext, FreeCodec> decoder = openDecoder(track);
    std::unique_ptr<AVFrame, FreeFrame> frame(av_frame_alloc());
    // The flag is true when the track could not be opened, the pass was cancelled, or reading
    // broke off with no frame analysed; the number counts missing pictures.
    if (!decoder || !frame)
        return {1, true};
    // With sound to follow and a scale of 1, half of the duration reports 0.35.
    const double share = (audioFollows ? kPictureShare : 1.0) * progressScale;
    // Times are counted from the track's own start: with a time base of 1/90000 and a start of
    // 90000, stamp 180000 is 2 - 1 = 1 second.
    const double start = track.start_time == AV_NOPTS_VALUE ? 0 : double(track.start_time) * av_q2d(track.time_base);
    Luma luma;
    qint64 missing = 0;
    double reported = 0;
    // Takes all frames that are ready, since one packet may yield none or several. Emptying the
    // decoder each time also leaves it ready to accept the next packet.
    const auto take = [&] {
        while (true) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            // The decoder wants more input, or has been drained after the final flush; neither is
            // an error.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return;
            if (received < 0) {
                ++missing;
                return;
            }
            const int64_t stamp = frame->best_effort_timestamp;
            // A frame without a stamp is analysed at time 0 and triggers no report.
            const double time = stamp == AV_NOPTS_VALUE ? 0 : double(stamp) * av_q2d(track.time_base) - start;
            const Luma::Plane plane = luma.of(*frame);
            if (plane.data)
                analysis.add(frameStats(plane.data, plane.width, plane.height, plane.bytesPerRow), time);
            else
                ++missing;
            // Comparing with the last reported share keeps progress from going back when a time
            // does. An unknown duration gives no reports.
            if (duration > 0 && time / duration - reported > kReportStep) {
                reported = time / duration;
                progress(share * reported);
            }
            // Released after the statistics are taken, because the plane may point into this
            // frame.
            av_frame_unref(frame.get());
        }
    };
    bool cancelled = false;
    const bool whole = media.readPackets(track, [&](const AVPacket& packet) {
        if (isCancelled()) {
            // The flag tells a cancel apart from a file that could not be read to its end.
            cancelled = true;
            return false;
        }
        // A packet the decoder refuses is one picture missing.
        if (avcodec_send_packet(decoder.get(), &packet) < 0)
            ++missing;
        take();
        return true;
    });
    if (cancelled)
        return {0, true};
    // A null packet makes the decoder give up the frames it holds back for reordering; without it
    // the last pictures would be lost.
    avcodec_send_packet(decoder.get(), nullptr);
    take();
    // Judged after the flush, so that late frames count. If some were analysed they are kept, and
    // the unread rest counts as one more missing.
    if (!whole)
        return analysis.frames() > 0 ? FrameReading{missing + 1, false} : FrameReading{1, true};
    return {missing, false};
}

} // namespace tarnwick::VideoPreflight
