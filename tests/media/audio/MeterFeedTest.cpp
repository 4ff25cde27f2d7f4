/*
 * Checks what LoudnessMeter keeps while it is being fed, and its final figures for sound that has
 * passed through a real file. Short blocks written by hand go through fed(), which returns the
 * meter before finish(). For longer sound, measuredTone() has ffmpeg write a WAV file, reads it
 * back with decoded() and feeds it in blocks, then byLibebur128() measures the same decoded
 * samples, so both meters get identical input. If the tone cannot be made or decoded, the optional
 * comes back empty and the test stops at its ASSERT.
 */
#include "media/audio/LoudnessMeter.h"
#include "support/MediaFixtures.h"

#include <QTemporaryDir>

#include <ebur128.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

// The meter fed whole blocks of interleaved samples.
LoudnessMeter fed(int channels, const std::vector<std::vector<float>>& blocks)
{
    LoudnessMeter meter({channels, 48000});
    for (const std::vector<float>& block : blocks)
        meter.process(block.data(), block.size());
    return meter;
}

TEST(MeterFeedTest, ARunOfFullScaleSamplesCountsFromItsThirdSampleOnce)
{
    // The sign does not matter within a run, so 1, -1, 1 is one. In the fourth row 0.99 ends the
    // first run and 1, 1, 1.5 make a second; in the last row the zero parts two pairs, neither of
    // which reaches three.
    const struct {
        std::vector<float> samples;
        int runs;
    } table[] = {
        {{0.5f, 1.0f, 1.0f, 0.5f}, 0},
        {{0.5f, 1.0f, -1.0f, 1.0f, 0.5f}, 1},
        {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, 1},
        {{1.0f, 1.0f, 1.0f, 0.99f, 1.0f, 1.0f, 1.5f}, 2},
        {{1.0f, 1.0f, 0.0f, 1.0f, 1.0f}, 0},
    };
    for (const auto& row : table)
        EXPECT_EQ(fed(1, {row.samples}).clippedRuns(), row.runs) << row.samples.size();
    // In stereo each channel's run is its own: three full-scale samples in
    // a row of the stream, but of two channels, are none.
    EXPECT_EQ(fed(2, {{1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f}}).clippedRuns(), 1);
    // Left holds 0, 1, 1 and right holds 1, 1, 0: two in a row each, although four ones stand side
    // by side in the stream.
    EXPECT_EQ(fed(2, {{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f}}).clippedRuns(), 0);
}

TEST(MeterFeedTest, TheLeftAndRightSumsAreKeptForTwoChannelsOrMore)
{
    // Left is 0.5, -0.5 and right is 0.25, 0.5. The squares add up to 0.25 + 0.25 and 0.0625 +
    // 0.25, the products to 0.125 - 0.25, and the widest gap is |-0.5 - 0.5| = 1. The channel sums
    // are of the plain samples, not their squares, so the left one cancels to 0.
    const LoudnessMeter stereo = fed(2, {{0.5f, 0.25f}, {-0.5f, 0.5f}});
    EXPECT_DOUBLE_EQ(stereo.sumLL(), 0.5);
    EXPECT_DOUBLE_EQ(stereo.sumRR(), 0.3125);
    EXPECT_DOUBLE_EQ(stereo.sumLR(), -0.125);
    EXPECT_DOUBLE_EQ(stereo.maxLRDifference(), 1.0);
    EXPECT_EQ(stereo.channelSums(), (std::vector<double>{0.0, 0.75}));

    // The same kind of values in one channel make no pairs, so the stereo figures keep their
    // initial 0, while the channel sum takes in all four samples.
    const LoudnessMeter mono = fed(1, {{0.5f, 0.25f, -0.5f, 0.5f}});
    EXPECT_EQ(mono.sumLL(), 0);
    EXPECT_EQ(mono.sumRR(), 0);
    EXPECT_EQ(mono.sumLR(), 0);
    EXPECT_EQ(mono.maxLRDifference(), 0);
    EXPECT_DOUBLE_EQ(mono.channelSums().at(0), 0.75);
}

TEST(MeterFeedTest, AnIncompleteFrameAndABlockShorterThanAFrameChangeNothing)
{
    // The fifth sample of a stereo block has no partner: it is not fed.
    const LoudnessMeter ragged = fed(2, {{0.5f, 0.25f, 0.5f, 0.25f, 1.0f}});
    const LoudnessMeter whole = fed(2, {{0.5f, 0.25f, 0.5f, 0.25f}});
    EXPECT_EQ(ragged.frames(), 2u);
    EXPECT_EQ(ragged.channelSums(), whole.channelSums());
    EXPECT_EQ(ragged.sumLL(), whole.sumLL());

    LoudnessMeter six({6, 48000});
    // Five floats are one short of a frame of six channels, so the call has no effect at all: even
    // full-scale values leave no trace in the runs, the sums or the result.
    const std::vector<float> five(5, 1.0f);
    six.process(five.data(), five.size());
    EXPECT_EQ(six.frames(), 0u);
    EXPECT_EQ(six.clippedRuns(), 0);
    EXPECT_EQ(six.channelSums(), std::vector<double>(6, 0.0));
    EXPECT_EQ(six.finish(), LoudnessMeter({6, 48000}).finish());
}

TEST(MeterFeedTest, ASilentSegmentIsNeitherTheFirstNorTheLastLoudOne)
{
    // Silence, a tone, then silence long enough for the filters to ring
    // out: the silent segments count in the list but are not loud.
    const std::size_t segment = 4800;
    std::vector<float> samples(segment * 5, 0.0f);
    for (std::size_t frame = segment; frame < 2 * segment; ++frame)
        samples[frame] = float(0.5 * std::sin(2 * std::numbers::pi * 997 * double(frame) / 48000));
    const LoudnessMeter meter = fed(1, {samples});
    ASSERT_EQ(meter.segments().size(), 5u);
    // Filters at rest turn zeros into exact zeros, so the first segment can be compared with 0.
    // After the tone they ring on and fade, so the last segment only gets an upper bound.
    EXPECT_EQ(meter.segments().at(0), 0);
    EXPECT_LT(meter.segments().at(4), 1e-6);
    EXPECT_EQ(meter.firstLoudSegment(), 1u);
    ASSERT_TRUE(meter.lastLoudSegment());
    // The ringing may keep segment 2 above the silence line, so either 1 or 2 is accepted as the
    // last loud one.
    EXPECT_LT(*meter.lastLoudSegment(), 3u);
    const LoudnessMeter silent = fed(1, {std::vector<float>(segment * 3, 0.0f)});
    EXPECT_EQ(silent.segments().size(), 3u);
    // An empty optional, not 0, because 0 would name the first segment.
    EXPECT_FALSE(silent.firstLoudSegment());
    EXPECT_FALSE(silent.lastLoudSegment());
}

// A sound file decoded by libavcodec into interleaved floats at its own
// rate and channels.
struct Decoded {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};

std::optional<Decoded> decoded(const QString& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toLocal8Bit().constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    // The libav free functions take the address of a pointer and set it to null, so the guard
    // holds the address of a local, which has to be declared before it. Guards run in reverse
    // order on return, so the codec context goes before the format it was set up from.
    const std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closeFormat(&format, avformat_close_input);
    if (avformat_find_stream_info(format, nullptr) < 0)
        return std::nullopt;
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0)
        return std::nullopt;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    const std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> freeContext(&context, avcodec_free_context);
    if (avcodec_parameters_to_context(context, format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(context, codec, nullptr) < 0)
        return std::nullopt;
    Decoded sound{context->ch_layout.nb_channels, context->sample_rate, {}};
    SwrContext* resampler = nullptr;
    // Layout and rate are the same on both sides, so only the sample format changes, from whatever
    // the decoder delivers to interleaved floats.
    if (swr_alloc_set_opts2(&resampler, &context->ch_layout, AV_SAMPLE_FMT_FLT, context->sample_rate,
                            &context->ch_layout, context->sample_fmt, context->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0)
        return std::nullopt;
    const std::unique_ptr<SwrContext*, void (*)(SwrContext**)> freeResampler(&resampler, swr_free);
    AVPacket* packet = av_packet_alloc();
    const std::unique_ptr<AVPacket*, void (*)(AVPacket**)> freePacket(&packet, av_packet_free);
    AVFrame* frame = av_frame_alloc();
    const std::unique_ptr<AVFrame*, void (*)(AVFrame**)> freeFrame(&frame, av_frame_free);
    const auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) {
            const std::size_t at = sound.samples.size();
            sound.samples.resize(at + std::size_t(frame->nb_samples) * std::size_t(sound.channels));
            // The pointer is taken after resize(), which may move the storage. With the rate
            // unchanged, a frame of nb_samples yields as many samples for each channel, which is
            // the room just added.
            auto* out = reinterpret_cast<uint8_t*>(sound.samples.data() + at);
            swr_convert(resampler, &out, frame->nb_samples, const_cast<const uint8_t**>(frame->extended_data),
                        frame->nb_samples);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(context, packet) == 0)
            drain();
        // av_read_frame() hands over a reference with each packet, so packets of other streams
        // have to be released as well.
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended. Without it and the drain that
    // follows, frames still held inside the codec would be missing from the end.
    avcodec_send_packet(context, nullptr);
    drain();
    return sound;
}

struct Reference {
    double integrated = 0;
    double range = 0;
    double truePeakDB = 0;
};

Reference byLibebur128(const Decoded& sound)
{
    ebur128_state* state = ebur128_init(unsigned(sound.channels), unsigned(sound.rate),
                                        EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    EXPECT_TRUE(state);
    // libebur128 counts frames, so the number of floats is divided by the channels.
    ebur128_add_frames_float(state, sound.samples.data(), sound.samples.size() / std::size_t(sound.channels));
    Reference reference;
    ebur128_loudness_global(state, &reference.integrated);
    ebur128_loudness_range(state, &reference.range);
    double peak = 0;
    for (int channel = 0; channel < sound.channels; ++channel) {
        double channelPeak = 0;
        ebur128_true_peak(state, unsigned(channel), &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    // The peaks are linear amplitudes, and the loudest channel decides: 0.5 would give -6.02 dB.
    reference.truePeakDB = 20 * std::log10(peak);
    ebur128_destroy(&state);
    return reference;
}

// A tone made by ffmpeg's aevalsrc, decoded and fed to the meter in blocks
// of 1024 frames as a decoder hands them over.
struct Tone {
    Decoded sound;
    LoudnessResult result;
    std::size_t clippedRuns = 0;
    double sumLL = 0;
};

std::optional<Tone> measuredTone(const QString& expression, int seconds)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"tone.wav"_s);
    // Float samples keep full scale at exactly 1.0. Stored in 16 bits it would come back as
    // 32767/32768, just below, and the tests of clipped runs depend on reaching it.
    if (!test::makeWithFfmpeg(path, {u"-f"_s, u"lavfi"_s, u"-i"_s,
                                     u"aevalsrc=%1:s=48000:d=%2"_s.arg(expression).arg(seconds), u"-c:a"_s,
                                     u"pcm_f32le"_s}))
        return std::nullopt;
    std::optional<Decoded> sound = decoded(path);
    if (!sound) {
        ADD_FAILURE() << "libavcodec could not decode the tone";
        return std::nullopt;
    }
    LoudnessMeter meter({sound->channels, double(sound->rate)});
    const std::size_t block = 1024 * std::size_t(sound->channels);
    // A block counts floats, 2048 for stereo, so it holds whole frames. The last one is cut to
    // what is left.
    for (std::size_t at = 0; at < sound->samples.size(); at += block)
        meter.process(sound->samples.data() + at, std::min(block, sound->samples.size() - at));
    Tone tone{*sound, {}, std::size_t(meter.clippedRuns()), meter.sumLL()};
    tone.result = meter.finish();
    return tone;
}

// 1 kHz at −23 dBFS (and −20 dBFS): 10^(−23/20) and 10^(−20/20).
constexpr const char* kMinus23 = "0.0707946*sin(2*PI*1000*t)";
constexpr const char* kMinus20 = "0.1*sin(2*PI*1000*t)";

TEST(MeterFeedTest, TheTech3341StereoToneReadsMinus23LUFSAsLibebur128Does)
{
    const std::optional<Tone> tone = measuredTone(u"%1|%1"_s.arg(QLatin1StringView(kMinus23)), 20);
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->sound.channels, 2);
    // A sine's mean square lies 3.01 dB below its peak, and the second equal channel adds 3.01 dB
    // again, so a peak of -23 dBFS in stereo reads -23 LUFS.
    EXPECT_NEAR(tone->result.integrated, -23.0, 0.1);
    const Reference reference = byLibebur128(tone->sound);
    EXPECT_NEAR(tone->result.integrated, reference.integrated, 0.1);
    EXPECT_NEAR(tone->result.range, reference.range, 0.1);
    EXPECT_NEAR(tone->result.truePeakDB, reference.truePeakDB, 0.2);
    EXPECT_EQ(tone->result.clippedRuns, 0);
    EXPECT_TRUE(tone->result.dropouts.isEmpty());
}

TEST(MeterFeedTest, ThreeFullScaleSamplesInATonesMiddleAreOneClippedRunAndTwoAreNone)
{
    // Samples 24000 to 24002 (or to 24001) at full scale in both channels.
    const QString three = u"if(between(n\\,24000\\,24002)\\,1\\,%1)"_s.arg(QLatin1StringView(kMinus20));
    // The commas are escaped because a bare one separates filters in ffmpeg's graph syntax.
    // between() includes both ends, so this range is two samples long and the one above it three.
    const QString two = u"if(between(n\\,24000\\,24001)\\,1\\,%1)"_s.arg(QLatin1StringView(kMinus20));
    // In aevalsrc the bar separates the expressions of the channels, so this makes a stereo tone.
    const std::optional<Tone> clipped = measuredTone(three + u'|' + three, 4);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->result.clippedRuns, 2);  // one run in each channel
    EXPECT_NEAR(clipped->result.samplePeakDB, 0, 1e-9);
    const Reference reference = byLibebur128(clipped->sound);
    EXPECT_NEAR(clipped->result.integrated, reference.integrated, 0.1);
    EXPECT_NEAR(clipped->result.truePeakDB, reference.truePeakDB, 0.2);

    const std::optional<Tone> almost = measuredTone(two + u'|' + two, 4);
    ASSERT_TRUE(almost);
    EXPECT_EQ(almost->result.clippedRuns, 0);
}

TEST(MeterFeedTest, AMonoFileLeavesTheLeftAndRightSumsAlone)
{
    const std::optional<Tone> mono = measuredTone(QString::fromLatin1(kMinus20), 5);
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->sound.channels, 1);
    // The sum stays 0 for want of a right channel, although the tone itself is far from silent.
    EXPECT_EQ(mono->sumLL, 0);
    EXPECT_FALSE(mono->result.phaseCorrelation);
    const Reference reference = byLibebur128(mono->sound);
    EXPECT_NEAR(mono->result.integrated, reference.integrated, 0.1);
}

TEST(MeterFeedTest, TwoSecondsOfDigitalSilenceInsideAreOneDropout)
{
    const QString gap = u"if(between(t\\,4\\,6)\\,0\\,%1)"_s.arg(QLatin1StringView(kMinus20));
    const std::optional<Tone> tone = measuredTone(gap + u'|' + gap, 10);
    ASSERT_TRUE(tone);
    ASSERT_EQ(tone->result.dropouts.size(), 1);
    // Within a segment and a half: the filters ring into the silence.
    EXPECT_NEAR(tone->result.dropouts.at(0).start, 4, 0.15);
    EXPECT_NEAR(tone->result.dropouts.at(0).end, 6, 0.15);
    const Reference reference = byLibebur128(tone->sound);
    // Blocks of silence fall below the gate of either meter, so the gap does not pull the
    // integrated loudness down by its share of the time.
    EXPECT_NEAR(tone->result.integrated, reference.integrated, 0.1);
    EXPECT_NEAR(tone->result.truePeakDB, reference.truePeakDB, 0.2);
}

} // namespace
} // namespace tarnwick::MediaConvert
