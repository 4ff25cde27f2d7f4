/*
 * Makes one-second clips with ffmpeg, runs the whole measurement on them and compares the video
 * record with what the encoder was asked for: profile, level, chroma, depth, pixel shape, field
 * order and colour tags. Some checks need no clip: byte records go straight to recordDetails, a
 * lone stream with side data goes to colourInfo, and transfer names go to isHDRTransfer. An absent
 * optional is a result in its own right here, for something the file does not state, and is
 * checked as strictly as a value.
 */
#include "checks/video/CodecDetailsStep.h"

#include "checks/preflight/ColourTagNames.h"
#include "checks/video/ColourTags.h"
#include "checks/video/VideoPreflight.h"
#include "platform/files/NativePath.h"
#include "support/LoneStream.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

extern "C" {
#include <libavutil/mastering_display_metadata.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

class CodecDetailsStepTest : public test::TempFolderTest {
protected:
    // The video record of a clip made by ffmpeg from a second of its test
    // picture with `arguments`.
    Preflight::VideoInfo video(const QString& name, const QStringList& arguments,
                               const QString& size = u"320x180"_s)
    {
        // When the clip can't be made the caller gets a default record, so its comparisons run
        // against blank values instead of stopping the test.
        const QString path = temp / name;
        if (!test::makeWithFfmpeg(path, QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s,
                                                    u"testsrc=size=%1:rate=25:duration=1"_s.arg(size)}
                                            + arguments))
            return {};
        // Progress is thrown away and the cancel question always answers no, so the run goes to
        // its end. A missing video record is an EXPECT failure because gtest's ASSERT macros need
        // a function that returns void.
        const Preflight::Measurements m = measureNow(fileURL(path), [](double) {}, [] { return false; });
        EXPECT_TRUE(m.video) << name.toStdString();
        return m.video.value_or(Preflight::VideoInfo());
    }
};

TEST_F(CodecDetailsStepTest, RecordsGiveProfileLevelChromaAndDepth)
{
    // No level is asked for, so x264 picks it from the size and rate: 320 × 180 is 20 × 12
    // macroblocks, and 240 of them 25 times a second make 6000, the most that level 1.2 allows.
    const Preflight::VideoInfo high = video(
        u"high422.mp4"_s, {u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv422p10le"_s, u"-profile:v"_s, u"high422"_s});
    EXPECT_EQ(high.profile, u"High 4:2:2"_s);
    EXPECT_EQ(high.level, u"1.2"_s);
    EXPECT_EQ(high.chroma, u"4:2:2"_s);
    EXPECT_EQ(high.bitDepth, 10);

    const Preflight::VideoInfo main =
        video(u"main.mp4"_s, {u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-profile:v"_s, u"main"_s});
    EXPECT_EQ(main.profile, u"Main"_s);
    EXPECT_EQ(main.chroma, u"4:2:0"_s);
    EXPECT_EQ(main.bitDepth, 8);

    // No profile is asked for here: ten bits in 4:2:0 are enough for x265 to choose Main 10. The
    // x265 option just keeps its log quiet.
    const Preflight::VideoInfo hevc =
        video(u"main10.mp4"_s, {u"-c:v"_s, u"libx265"_s, u"-pix_fmt"_s, u"yuv420p10le"_s, u"-x265-params"_s,
                                u"log-level=error"_s});
    EXPECT_EQ(hevc.profile, u"Main 10"_s);
    EXPECT_EQ(hevc.chroma, u"4:2:0"_s);
    EXPECT_EQ(hevc.bitDepth, 10);
    EXPECT_EQ(hevc.codec, u"HEVC"_s);

    // A transport stream keeps its parameter sets in the stream: no record.
    const Preflight::VideoInfo annexB = video(u"show.ts"_s, {u"-c:v"_s, u"libx264"_s});
    EXPECT_EQ(annexB.profile, std::nullopt);
    EXPECT_EQ(annexB.chroma, std::nullopt);
    // The depth is known even without a record, so it must not depend on one as the profile and
    // the chroma do.
    EXPECT_EQ(annexB.bitDepth, 8);
}

TEST_F(CodecDetailsStepTest, TheAvcRecordIsTriedFirstThenTheHevcOne)
{
    // An hvcC record built by hand: version 1, then 0x22 for the High tier bit and profile 2. Ten
    // zeros bring 180 to byte 12, the level, and 180 / 30 = 6. Bytes 16 and 17 hold chroma 1
    // (4:2:0) in the low bits of 0xFD and depth 8 + 2 = 10 in those of 0xFA. Five more zeros fill
    // the 23 bytes a record must have.
    const QByteArray hevc = QByteArray::fromHex("0122") + QByteArray(10, '\0') + char(180) + QByteArray(3, '\0')
                            + QByteArray::fromHex("FDFA") + QByteArray(5, '\0');
    // It starts like a proper avcC record, but six bytes are one short of the seven that the AVC
    // reader asks for, so the HEVC record gets its turn.
    const QByteArray shortAvc = QByteArray::fromHex("016400280000");
    EXPECT_EQ(recordDetails(shortAvc, hevc)->profile, u"Main 10 (High tier)"_s) << "six bytes: no avcC";
    EXPECT_EQ(recordDetails(std::nullopt, hevc)->level, u"6"_s);
    // A record that can't be read counts the same as no record at all.
    EXPECT_EQ(recordDetails(shortAvc, std::nullopt), std::nullopt);
    EXPECT_EQ(recordDetails(std::nullopt, std::nullopt), std::nullopt);
}

TEST_F(CodecDetailsStepTest, CodecsWithAFixedChromaStateIt)
{
    // ProRes has neither an avcC nor an hvcC record, so chroma and depth have to come from the
    // codec itself. Profile 3 of the encoder is the HQ variant.
    const Preflight::VideoInfo prores = video(u"hq.mov"_s, {u"-c:v"_s, u"prores_ks"_s, u"-profile:v"_s, u"3"_s});
    EXPECT_EQ(prores.codec, u"ProRes 422 HQ"_s);
    EXPECT_EQ(prores.chroma, u"4:2:2"_s);
    EXPECT_EQ(prores.bitDepth, 10);
    // The DNxHD encoder takes only certain pairs of picture size and bit rate, hence the full HD
    // size and the 36M; the default 320x180 would be refused.
    const Preflight::VideoInfo dnxhd =
        video(u"dnxhd.mov"_s, {u"-c:v"_s, u"dnxhd"_s, u"-b:v"_s, u"36M"_s, u"-pix_fmt"_s, u"yuv422p"_s},
              u"1920x1080"_s);
    EXPECT_EQ(dnxhd.codec, u"DNxHD"_s);
    EXPECT_EQ(dnxhd.chroma, u"4:2:2"_s);
}

TEST_F(CodecDetailsStepTest, AnamorphicPixelsWidenTheShownSize)
{
    // Both containers are tried because they state the shape differently: Matroska gives a display
    // size, QuickTime a pixel ratio. 1080 lines at 16:9 are 1920 wide, and 1920 / 1440 = 4/3 is
    // the pixel aspect. The stored width must stay at 1440.
    for (const QString& name : {u"anamorphic.mov"_s, u"anamorphic.mkv"_s}) {
        const Preflight::VideoInfo info =
            video(name, {u"-c:v"_s, u"libx264"_s, u"-aspect"_s, u"16:9"_s}, u"1440x1080"_s);
        EXPECT_NEAR(info.pixelAspect, 4.0 / 3, 0.0001) << name.toStdString();
        EXPECT_EQ(info.storedWidth, 1440) << name.toStdString();
        EXPECT_EQ(info.displayWidth, 1920) << name.toStdString();
        EXPECT_EQ(info.displayHeight, 1080) << name.toStdString();
    }
    // Without an aspect option the pixels are square, so the shown width equals the stored one.
    const Preflight::VideoInfo square = video(u"square.mov"_s, {u"-c:v"_s, u"libx264"_s});
    EXPECT_EQ(square.pixelAspect, 1.0);
    EXPECT_EQ(square.displayWidth, 320);
}

TEST_F(CodecDetailsStepTest, InterlacedClipsNameTheFieldShownFirst)
{
    // The list ends with the option's name; each clip adds its value, tff=1 or bff=1, and either
    // value makes x264 code the clip as interlaced.
    const QStringList interlaced{u"-c:v"_s, u"libx264"_s, u"-x264-params"_s};
    const Preflight::VideoInfo top = video(u"tff.mov"_s, interlaced + QStringList{u"tff=1"_s});
    EXPECT_TRUE(top.interlaced);
    EXPECT_EQ(top.fieldOrder, u"TFF"_s);
    const Preflight::VideoInfo bottom = video(u"bff.mov"_s, interlaced + QStringList{u"bff=1"_s});
    EXPECT_TRUE(bottom.interlaced);
    EXPECT_EQ(bottom.fieldOrder, u"BFF"_s);
    const Preflight::VideoInfo progressive = video(u"progressive.mov"_s, {u"-c:v"_s, u"libx264"_s});
    EXPECT_FALSE(progressive.interlaced);
    // A progressive clip has no field order at all, which is not the same as an order with a
    // default.
    EXPECT_EQ(progressive.fieldOrder, std::nullopt);
}

TEST_F(CodecDetailsStepTest, ColourTagsMapToThePlatformNamesAndTheirNormalForms)
{
    // The tags are ffmpeg's names in the order primaries, transfer, matrix, followed by the normal
    // forms expected for them. The smpte170m row shows why each kind has its own mapping: its
    // primaries and matrix become bt601, but its transfer becomes bt709, as both curves are the
    // same. HDR follows the transfer and not the gamut, so the p3 row is not HDR.
    const struct {
        QString name;
        QStringList tags;
        QString primaries;
        QString transfer;
        QString matrix;
        bool hdr;
    } cases[] = {
        {u"bt709.mp4"_s, {u"bt709"_s, u"bt709"_s, u"bt709"_s}, u"bt709"_s, u"bt709"_s, u"bt709"_s, false},
        {u"pq.mp4"_s, {u"bt2020"_s, u"smpte2084"_s, u"bt2020nc"_s}, u"bt2020"_s, u"pq"_s, u"bt2020"_s, true},
        {u"hlg.mp4"_s, {u"bt2020"_s, u"arib-std-b67"_s, u"bt2020nc"_s}, u"bt2020"_s, u"hlg"_s, u"bt2020"_s, true},
        {u"p3.mp4"_s, {u"smpte432"_s, u"iec61966-2-1"_s, u"bt709"_s}, u"p3"_s, u"srgb"_s, u"bt709"_s, false},
        {u"ntsc.mp4"_s, {u"smpte170m"_s, u"smpte170m"_s, u"smpte170m"_s}, u"bt601"_s, u"bt709"_s, u"bt601"_s, false},
    };
    for (const auto& each : cases) {
        const Preflight::VideoInfo info =
            video(each.name, {u"-c:v"_s, u"libx264"_s, u"-color_primaries"_s, each.tags[0], u"-color_trc"_s,
                              each.tags[1], u"-colorspace"_s, each.tags[2]});
        EXPECT_EQ(Preflight::normalisedPrimaries(info.colour.primaries), each.primaries) << each.name.toStdString();
        EXPECT_EQ(Preflight::normalisedTransfer(info.colour.transfer), each.transfer) << each.name.toStdString();
        EXPECT_EQ(Preflight::normalisedMatrix(info.colour.matrix), each.matrix) << each.name.toStdString();
        EXPECT_EQ(info.colour.isHDR, each.hdr) << each.name.toStdString();
    }
    // The value pc is ffmpeg's name for full range.
    const Preflight::VideoInfo full = video(u"full.mp4"_s, {u"-c:v"_s, u"libx264"_s, u"-color_range"_s, u"pc"_s});
    EXPECT_EQ(full.colour.fullRange, true);
    const Preflight::VideoInfo untagged = video(u"untagged.mp4"_s, {u"-c:v"_s, u"libx264"_s});
    EXPECT_EQ(Preflight::colourTagName(Preflight::normalisedPrimaries(untagged.colour.primaries)), u"untagged"_s);
    EXPECT_EQ(untagged.colour.transfer, std::nullopt);
    EXPECT_FALSE(untagged.colour.isHDR) << "no transfer: not HDR";
}

TEST_F(CodecDetailsStepTest, MasteringDisplayAndLightLevelComeFromTheStreamsSideData)
{
    // A stream without a file lets the test put in side data of a chosen size, which an encoder
    // would not write.
    const test::LoneStream stream;
    ASSERT_TRUE(stream.get());
    EXPECT_EQ(colourInfo(*stream), Preflight::ColourInfo());

    // The light level structure holds two unsigned integers, so three bytes can't fill it. The
    // size has to be checked before the bytes are read as that structure.
    ASSERT_TRUE(av_stream_new_side_data(stream.get(), AV_PKT_DATA_CONTENT_LIGHT_LEVEL, 3));
    EXPECT_EQ(colourInfo(*stream).maxCLL, std::nullopt) << "too short for both levels";

    // FFmpeg keeps one entry of a type per stream, so this one replaces the three-byte entry. The
    // stream owns the memory, and the pointer is used just to fill it in.
    auto* light = reinterpret_cast<AVContentLightMetadata*>(
        av_stream_new_side_data(stream.get(), AV_PKT_DATA_CONTENT_LIGHT_LEVEL, sizeof(AVContentLightMetadata)));
    ASSERT_TRUE(light);
    light->MaxCLL = 1000;
    light->MaxFALL = 400;
    // Of the mastering display, the checks below look at nothing but its presence.
    ASSERT_TRUE(av_stream_new_side_data(stream.get(), AV_PKT_DATA_MASTERING_DISPLAY_METADATA,
                                        sizeof(AVMasteringDisplayMetadata)));
    const Preflight::ColourInfo colour = colourInfo(*stream);
    EXPECT_EQ(colour.maxCLL, 1000);
    EXPECT_EQ(colour.maxFALL, 400);
    EXPECT_TRUE(colour.hasMasteringDisplay);
}

TEST_F(CodecDetailsStepTest, TransfersOfPQAndHLGAreHDR)
{
    // These are the long platform names as they stand before normalisation, not the short forms
    // such as pq and hlg.
    EXPECT_TRUE(isHDRTransfer(u"SMPTE_ST_2084_PQ"_s));
    EXPECT_TRUE(isHDRTransfer(u"ITU_R_2100_HLG"_s));
    EXPECT_FALSE(isHDRTransfer(u"ITU_R_709_2"_s));
    EXPECT_FALSE(isHDRTransfer(std::nullopt));
}

} // namespace
} // namespace tarnwick::VideoPreflight
