/*
 * Checks the tables that turn codec codes and channel layouts into names for display. A video
 * track first gets a four-character code from its tag, or else from its codec and profile; that
 * code then yields a name, a key and sometimes a chroma format. Audio layouts go a similar way,
 * from an FFmpeg layout to a numeric tag and from the tag to words. Inputs without an entry are
 * tested as closely as the known ones.
 */
#include "media/info/CodecNames.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::CodecNames {
namespace {

TEST(CodecNamesTest, VideoCodesGiveTheirNameKeyAndChroma)
{
    // An unknown code serves as its own name, with trailing spaces removed ("raw " gives "raw"),
    // and its key is the lower-case form: AVd1 gives avd1. Neighbours of known codes, such as xd5g
    // and xdv0, guard against matching by prefix alone. Different codes may share a key, as hvc1
    // and dvh1 do. Chroma stays empty where the code has no chroma entry, as for avc1.
    const struct {
        QByteArray code;
        QString name;
        QString key;
        std::optional<QString> chroma;
    } cases[] = {
        {"avc1", u"H.264"_s, u"h264"_s, std::nullopt},
        {"hvc1", u"HEVC"_s, u"hevc"_s, std::nullopt},
        {"dvh1", u"Dolby Vision HEVC"_s, u"hevc"_s, std::nullopt},
        {"apco", u"ProRes 422 Proxy"_s, u"prores422proxy"_s, u"4:2:2"_s},
        {"ap4x", u"ProRes 4444 XQ"_s, u"prores4444xq"_s, u"4:4:4"_s},
        {"aprh", u"ProRes RAW"_s, u"aprh"_s, std::nullopt},
        {"AVdh", u"DNxHR"_s, u"dnxhr"_s, std::nullopt},
        {"AVdn", u"DNxHD"_s, u"dnxhd"_s, u"4:2:2"_s},
        {"av01", u"AV1"_s, u"av1"_s, u"4:2:0"_s},
        {"mp4v", u"MPEG-4 Part 2"_s, u"mp4v"_s, u"4:2:0"_s},
        {"jpeg", u"Motion JPEG"_s, u"jpeg"_s, std::nullopt},
        {"xd5a", u"XDCAM HD422"_s, u"xdcamhd422"_s, u"4:2:2"_s},
        {"xd5f", u"XDCAM HD422"_s, u"xdcamhd422"_s, u"4:2:2"_s},
        {"xd5g", u"xd5g"_s, u"xd5g"_s, std::nullopt},
        {"xdv1", u"XDCAM HD"_s, u"xdv1"_s, std::nullopt},
        {"xdv0", u"xdv0"_s, u"xdv0"_s, std::nullopt},
        {"xdva", u"xdva"_s, u"xdva"_s, std::nullopt},
        {"raw ", u"raw"_s, u"raw"_s, std::nullopt},
        {"AVd1", u"AVd1"_s, u"avd1"_s, std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(video(each.code), each.name) << each.code.constData();
        EXPECT_EQ(key(each.code), each.key) << each.code.constData();
        EXPECT_EQ(chroma(each.code), each.chroma) << each.code.constData();
    }
}

TEST(CodecNamesTest, BothDolbyDigitalsShareTheirName)
{
    EXPECT_EQ(audio("ac-3"), u"Dolby Digital"_s);
    EXPECT_EQ(audio("ec-3"), u"Dolby Digital"_s);
    // An audio code without an entry comes back unchanged.
    EXPECT_EQ(audio("samr"), u"samr"_s);
}

TEST(CodecNamesTest, TracksAreCodedByTheirTagElseByCodecAndProfile)
{
    // A tag wins over the profile, but variants are folded into one code: hev1 becomes hvc1 and
    // avc3 becomes avc1. Without a tag, ProRes needs a known profile to get a code, whereas an
    // unknown DNx profile falls back to AVdn. A codec without an entry gives nothing.
    const struct {
        std::optional<QByteArray> tag;
        QByteArray codec;
        int profile;
        std::optional<QByteArray> code;
    } cases[] = {
        {"apch", "prores", FF_PROFILE_PRORES_PROXY, "apch"},  // the container's tag wins
        {"hev1", "hevc", 1, "hvc1"},
        {"avc3", "h264", 100, "avc1"},
        {std::nullopt, "prores", FF_PROFILE_PRORES_PROXY, "apco"},
        {std::nullopt, "prores", FF_PROFILE_PRORES_LT, "apcs"},
        {std::nullopt, "prores", FF_PROFILE_PRORES_STANDARD, "apcn"},
        {std::nullopt, "prores", FF_PROFILE_PRORES_HQ, "apch"},
        {std::nullopt, "prores", FF_PROFILE_PRORES_4444, "ap4h"},
        {std::nullopt, "prores", FF_PROFILE_PRORES_XQ, "ap4x"},
        {std::nullopt, "prores", FF_PROFILE_UNKNOWN, std::nullopt},
        {std::nullopt, "dnxhd", FF_PROFILE_DNXHD, "AVdn"},
        {std::nullopt, "dnxhd", FF_PROFILE_DNXHR_HQX, "AVdh"},
        {std::nullopt, "dnxhd", FF_PROFILE_UNKNOWN, "AVdn"},
        {std::nullopt, "h264", 100, "avc1"},
        {std::nullopt, "theora", 0, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(videoFourCC(each.tag, each.codec, each.profile), each.code)
            << each.codec.constData() << " " << each.profile;
}

TEST(CodecNamesTest, LayoutsGiveThePlatformTagsAndTheirWords)
{
    // Both 5.1 masks, with side or with back speakers, must give the same tag. The low 16 bits of
    // each expected tag equal the channel count, as in 0x790006 for six. Quad has no tag, so the
    // words are not asked for.
    const struct {
        uint64_t mask;
        std::optional<uint32_t> tag;
        std::optional<QString> words;
    } cases[] = {
        {AV_CH_LAYOUT_MONO, 0x640001, u"mono"_s},
        {AV_CH_LAYOUT_STEREO, 0x650002, u"stereo"_s},
        {AV_CH_LAYOUT_5POINT1, 0x790006, u"5.1"_s},
        {AV_CH_LAYOUT_5POINT1_BACK, 0x790006, u"5.1"_s},
        {AV_CH_LAYOUT_7POINT1, 0x800008, u"7.1"_s},
        {AV_CH_LAYOUT_QUAD, std::nullopt, std::nullopt},
    };
    for (const auto& each : cases) {
        AVChannelLayout layout{};
        ASSERT_EQ(av_channel_layout_from_mask(&layout, each.mask), 0);
        const std::optional<uint32_t> tag = layoutTag(layout);
        EXPECT_EQ(tag, each.tag) << layout.nb_channels;
        if (tag) {
            EXPECT_EQ(channelWords(*tag, layout.nb_channels), each.words);
        }
    }
    AVChannelLayout unordered{};
    av_channel_layout_default(&unordered, 2);
    // The default layout for two channels is plain stereo and would get a tag. Changing only the
    // order shows that the count alone is not enough.
    unordered.order = AV_CHANNEL_ORDER_UNSPEC;
    EXPECT_EQ(layoutTag(unordered), std::nullopt) << "channels in no stated order";
}

TEST(CodecNamesTest, ChannelWordsFollowTheTagTable)
{
    // Named layouts ignore the count passed in, so 0x640001 with two channels is still mono. The
    // discrete tags do the reverse: 0x930006 with eight channels gives "8 discrete". Unlisted tags
    // and 0 give no words.
    const struct {
        uint32_t tag;
        int channels;
        std::optional<QString> words;
    } cases[] = {
        {0x640001, 1, u"mono"_s},       {0x640001, 2, u"mono"_s},   // whatever the count
        {0x660002, 2, u"stereo"_s},     {0x7C0006, 6, u"5.1"_s},    {0x7E0008, 8, u"7.1"_s},
        {0x930006, 8, u"8 discrete"_s}, // the count is the stream's
        {0x930000, 6, u"6 discrete"_s}, {0x670002, 2, std::nullopt}, {0, 2, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(channelWords(each.tag, each.channels), each.words) << std::hex << each.tag;
}

} // namespace
} // namespace tarnwick::CodecNames
