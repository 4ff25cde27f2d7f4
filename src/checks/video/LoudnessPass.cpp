#include "checks/video/LoudnessPass.h"

#include "media/audio/LoudnessMeter.h"
#include "media/video/FrameReader.h"
#include "media/video/MediaFile.h"

#include <cmath>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace tarnwick::VideoPreflight {
namespace {

// The share of the progress the picture pass takes before the sound.
constexpr double kPictureShare = 0.7;
// A track reports again once it has gone on by more than this fraction.
constexpr double kReportStep = 0.05;

struct FreeResampler {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// Decoded frames turned into interleaved floats of the meter's channels at
// the meter's rate, whatever sample format each frame comes in; set up
// again when a frame's format, rate or layout changes.
class FloatSamples {
public:
    FloatSamples(int channels, int rate) : channels_(channels), rate_(rate) {}
    ~FloatSamples() { av_channel_layout_uninit(&input_); }
    FloatSamples(const FloatSamples&) = delete;
    FloatSamples& operator=(const FloatSamples&) = delete;

    // The frame's samples, or the resampler's rest without a frame; empty
    // when the frame cannot be converted.
    const std::vector<float>& convert(const AVFrame* frame)
    {
        samples_.clear();
        if (frame && !setUp(*frame))
            return samples_;
        if (!context_)
            return samples_;
        const int room = swr_get_out_samples(context_.get(), frame ? frame->nb_samples : 0);
        if (room <= 0)
            return samples_;
        samples_.resize(std::size_t(room) * std::size_t(channels_));
        auto* out = reinterpret_cast<uint8_t*>(samples_.data());
        const auto** in = frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr;
        const int made = swr_convert(context_.get(), &out, room, in, frame ? frame->nb_samples : 0);
        samples_.resize(made > 0 ? std::size_t(made) * std::size_t(channels_) : 0);
        return samples_;
    }

private:
    bool setUp(const AVFrame& frame)
    {
        if (context_ && frame.format == format_ && frame.sample_rate == inputRate_
            && av_channel_layout_compare(&frame.ch_layout, &input_) == 0)
            return true;
        context_.reset();
        av_channel_layout_uninit(&input_);
        if (av_channel_layout_copy(&input_, &frame.ch_layout) < 0)
            return false;
        format_ = frame.format;
        inputRate_ = frame.sample_rate;
        // Channels in no stated order are taken in the usual one.
        AVChannelLayout in{};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, frame.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
            return false;
        // The same channels pass through unmixed; another count is mixed
        // to the meter's.
        AVChannelLayout out{};
        if (in.nb_channels == channels_)
            av_channel_layout_copy(&out, &in);
        else
            av_channel_layout_default(&out, channels_);
        SwrContext* context = nullptr;
        const bool made = swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_FLT, rate_, &in,
                                              AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr)
                              >= 0
                          && swr_init(context) >= 0;
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        context_.reset(context);
        if (!made)
            context_.reset();
        return bool(context_);
    }

    int channels_;
    int rate_;
    std::unique_ptr<SwrContext, FreeResampler> context_;
    AVChannelLayout input_{};
    int format_ = -1;
    int inputRate_ = 0;
    std::vector<float> samples_;
};

} // namespace

double LoudnessShare::at(double fraction) const
{
    const double inTracks = (trackIndex + fraction) / trackCount;
    return (afterPicture ? kPictureShare + inTracks * (1 - kPictureShare) : inTracks) * progressScale;
}

std::optional<MediaConvert::LoudnessResult> measureLoudness(MediaFile& media, const AVStream& track,
                                                            double sampleRate, int channels,
                                                            const std::function<bool()>& isCancelled,
                                                            const std::function<void(double)>& progress,
                                                            const LoudnessShare& share)
{
    // The meter takes only a positive rate and at least one channel; a
    // rate beyond an int is no sound track's.
    if (channels <= 0 || !(sampleRate >= 1 && sampleRate < 1e7))
        return std::nullopt;
    std::unique_ptr<AVCodecContext, FreeCodec> decoder = openDecoder(track);
    std::unique_ptr<AVFrame, FreeFrame> frame(av_frame_alloc());
    if (!decoder || !frame)
        return std::nullopt;
    MediaConvert::LoudnessMeter meter({channels, sampleRate});
    FloatSamples floats(channels, int(std::lround(sampleRate)));
    const std::optional<double> duration = MediaFile::trackDuration(track);
    double reported = 0;
    const auto feed = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const std::vector<float>& samples = floats.convert(frame.get());
            meter.process(samples.data(), samples.size());
            if (duration && *duration > 0 && frame->best_effort_timestamp != AV_NOPTS_VALUE) {
                const double fraction = double(frame->best_effort_timestamp) * av_q2d(track.time_base) / *duration;
                if (fraction - reported > kReportStep) {
                    reported = fraction;
                    progress(share.at(fraction));
                }
            }
            av_frame_unref(frame.get());
        }
    };
    bool cancelled = false;
    const bool read = media.readPackets(track, [&](const AVPacket& packet) {
        if (isCancelled()) {
            cancelled = true;
            return false;
        }
        // A packet the decoder refuses costs only its own samples.
        if (avcodec_send_packet(decoder.get(), &packet) >= 0)
            feed();
        return true;
    });
    if (cancelled || !read)
        return std::nullopt;
    avcodec_send_packet(decoder.get(), nullptr);
    feed();
    const std::vector<float>& rest = floats.convert(nullptr);
    meter.process(rest.data(), rest.size());
    return meter.finish();
}

} // namespace tarnwick::VideoPreflight
