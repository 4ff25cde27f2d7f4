/*
 * Checks, row by row, the choices made before an encoder runs: sample rate, bit rate, sample depth
 * and the command line for lame. Nothing is encoded and no file is opened, so the paths are mere
 * strings and a failure prints the request that caused it.
 */
#include "media/audio/AudioSettings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

TEST(AudioSettingsTest, AacRatesAreTheNineRatesOrTheNearestAllowedOne)
{
    // A rate between two allowed ones goes up: 46000 gives 48000 although 44100 is 100 Hz closer.
    // Above 48000, the multiples of 44100 fold to 44100, while 96000 and 192000 give 48000.
    const struct {
        double rate;
        int written;
    } cases[] = {
        {44100, 44100}, {48000, 48000}, {8000, 8000},   {96000, 48000}, {88200, 44100}, {176400, 44100},
        {7000, 8000},   {46000, 48000}, {44100.5, 48000}, {30000, 32000}, {192000, 48000},
    };
    for (const auto& test : cases)
        EXPECT_EQ(aacSampleRate(test.rate), test.written) << test.rate;
}

TEST(AudioSettingsTest, AacBitRatesAreTheLargestNotAboveTheRequestElseTheSmallest)
{
    const struct {
        int requested;
        int written;
    } cases[] = {{256000, 256000}, {200000, 192000}, {10000000, 512000}, {1000, 32000}, {0, 32000}, {-5, 32000}};
    for (const auto& test : cases)
        EXPECT_EQ(aacBitrate(test.requested), test.written) << test.requested;
}

TEST(AudioSettingsTest, TheSourceDepthKeepsMoreThan16BitsOnlyForLosslessAndPcmSound)
{
    const auto stream = [](const char* codec, int bits) {
        MediaProbe::Stream made;
        made.codec = codec;
        made.sampleBits = bits;
        return made;
    };
    const struct {
        MediaProbe::Stream stream;
        int depth;
    } cases[] = {
        {stream("pcm_s24le", 24), 24}, {stream("pcm_s16le", 16), 16}, {stream("pcm_f32le", 32), 24},
        {stream("flac", 24), 24},      {stream("flac", 16), 16},      {stream("alac", 24), 24},
        {stream("aac", 0), 16},        {stream("mp3", 32), 16},
    };
    for (const auto& test : cases)
        EXPECT_EQ(bitDepth(AudioDepth::source, &test.stream), test.depth) << test.stream.codec.data();
    EXPECT_EQ(bitDepth(AudioDepth::source, nullptr), 16);
    // An explicit depth wins over the source both ways: row 0 is 24-bit PCM brought to 16, row 6
    // is AAC raised to 24. A row inserted before them shifts these indices.
    EXPECT_EQ(bitDepth(AudioDepth::bits16, &cases[0].stream), 16);
    EXPECT_EQ(bitDepth(AudioDepth::bits24, &cases[6].stream), 24);
}

TEST(AudioSettingsTest, LameGetsItsAbsoluteFilesRightAfterItsOptions)
{
    // lame 3.100 refuses "--" as an unknown option.
    EXPECT_EQ(lameArguments("/w/-in.wav", "/w/-out.mp3", 320000),
              (QStringList{u"--quiet"_s, u"-h"_s, u"-b"_s, u"320"_s, u"--cbr"_s, u"/w/-in.wav"_s,
                           u"/w/-out.mp3"_s}));
}

} // namespace
} // namespace tarnwick::MediaConvert
