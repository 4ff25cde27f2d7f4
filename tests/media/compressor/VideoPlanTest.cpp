/*
 * Checks how a target file size becomes a picture size, a video rate, an audio rate and a quality
 * word. A table of named cases runs through one parameterised test that compares whole VideoPlan
 * values, and single tests pin the upper rate limit, the end of the size ladder and the codec
 * lookups. Most expected video rates follow one sum: 97% of the target's bits over the seconds,
 * less the audio rate.
 */
#include "media/compressor/VideoPlan.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay
// outside the unnamed namespace below, where that lookup would not see it.
void PrintTo(const VideoPlan& plan, std::ostream* out)
{
    *out << plan.width << "x" << plan.height << " video " << plan.videoBitrate << " audio " << plan.audioBitrate
         << " " << plan.quality.toStdString();
}

namespace {

// The defaults describe one minute of 1080p at 30 fps with sound, and a case names only what
// differs. Designated initialisers must follow the order of declaration, so moving a field here
// breaks the cases that set it.
struct PlanCase {
    const char* what;
    qint64 width = 1920;
    qint64 height = 1080;
    double fps = 30;
    double seconds = 60;
    bool hasAudio = true;
    SourceBitrates source{12'000'000, 128'000};
    qint64 targetBytes = 0;
    VideoCodec codec = VideoCodec::h264;
    bool lock = false;
    // Filled by position in the table: width, height, video rate, audio rate, quality.
    VideoPlan expected;
};

class VideoPlanCases : public testing::TestWithParam<PlanCase> {};

TEST_P(VideoPlanCases, PlansSizeRatesAndQuality)
{
    const PlanCase& c = GetParam();
    EXPECT_EQ(videoPlan(c.width, c.height, c.fps, c.seconds, c.hasAudio, c.source, c.targetBytes, c.codec, c.lock),
              c.expected)
        << c.what;
}

// Comparisons such as less-than are false for NaN, so a plain lower bound on the duration could
// let it through.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// For 10 MB, 80,000,000 bits × 0.97 / 60 s is 1,293,333, and taking off 128,000 for sound leaves
// 1,165,333. At 1080p and 30 fps that is about 0.019 bits per pixel, under the 0.032 that counts
// as fair for H.264; at 720p it is about 0.042, so the ladder stops there. With the lock on there
// is no step, and a thin rate shows up as poor quality instead.
INSTANTIATE_TEST_SUITE_P(
    Plans, VideoPlanCases,
    testing::Values(
        PlanCase{.what = "25 MB fits at full size", .targetBytes = 25'000'000,
                 .expected = {1920, 1080, 3'105'333, 128'000, u"fair"_s}},
        PlanCase{.what = "10 MB steps once to 720", .targetBytes = 10'000'000,
                 .expected = {1280, 720, 1'165'333, 128'000, u"fair"_s}},
        PlanCase{.what = "2 MB caps the sound and steps down to 240", .targetBytes = 2'000'000,
                 .expected = {426, 240, 194'666, 64'000, u"fair"_s}},
        PlanCase{.what = "Lock resolution keeps the size", .targetBytes = 2'000'000, .lock = true,
                 .expected = {1920, 1080, 194'666, 64'000, u"poor"_s}},
        PlanCase{.what = "4K HEVC steps to 1440", .width = 3840, .height = 2160, .fps = 25, .seconds = 120,
                 .hasAudio = false, .source = {40'000'000, 0}, .targetBytes = 30'000'000,
                 .codec = VideoCodec::hevc, .expected = {2560, 1440, 1'940'000, 0, u"fair"_s}},
        PlanCase{.what = "portrait steps its short side", .width = 1080, .height = 1920, .seconds = 10,
                 .source = {0, 0}, .targetBytes = 1'000'000, .expected = {540, 960, 648'000, 128'000, u"fair"_s}},
        PlanCase{.what = "locked odd sides become even", .width = 1279, .height = 719, .targetBytes = 25'000'000,
                 .lock = true, .expected = {1280, 720, 3'105'333, 128'000, u"good"_s}},
        PlanCase{.what = "unlocked odd sides without a step stay", .width = 1279, .height = 719,
                 .targetBytes = 25'000'000, .expected = {1279, 719, 3'105'333, 128'000, u"good"_s}},
        PlanCase{.what = "a source rate below the budget is kept", .source = {2'000'000, 128'000},
                 .targetBytes = 25'000'000, .expected = {1920, 1080, 2'000'000, 128'000, u"fair"_s}},
        PlanCase{.what = "a budget below the floor with an unmeasured source", .width = 320, .height = 240,
                 .source = {0, 0}, .targetBytes = 100'000, .expected = {320, 240, 80'000, 64'000, u"fair"_s}},
        PlanCase{.what = "a budget below the floor with a lower source", .width = 320, .height = 240,
                 .source = {50'000, 0}, .targetBytes = 100'000, .expected = {320, 240, 50'000, 64'000, u"poor"_s}},
        PlanCase{.what = "a quiet source sound counts as 64 kbit/s", .source = {12'000'000, 32'000},
                 .targetBytes = 25'000'000, .expected = {1920, 1080, 3'169'333, 64'000, u"fair"_s}},
        PlanCase{.what = "fps 0 and 0.2 s count as 25 fps and 0.5 s", .width = 320, .height = 240, .fps = 0,
                 .seconds = 0.2, .hasAudio = false, .source = {0, 0}, .targetBytes = 50'000,
                 .expected = {320, 240, 768'000, 0, u"good"_s}},
        PlanCase{.what = "a duration that is not a number counts as 0.5 s", .width = 320, .height = 240,
                 .fps = notANumber, .seconds = notANumber, .hasAudio = false, .source = {0, 0},
                 .targetBytes = 50'000, .expected = {320, 240, 768'000, 0, u"good"_s}},
        PlanCase{.what = "a zero size is poor with no video rate", .width = 0, .height = 1080,
                 .targetBytes = 25'000'000, .expected = {0, 1080, 0, 128'000, u"poor"_s}}));

TEST(VideoPlanTest, TheCeilingHoldsARichBudgetAtPointFourBitsPerPixel)
{
    // 320 × 240 at 25 fps can take at most 768,000 bit/s, whatever the
    // target allows.
    const VideoPlan plan = videoPlan(320, 240, 25, 10, false, {}, 100'000'000, VideoCodec::h264, false);
    // The target alone would allow 100,000,000 × 8 × 0.97 / 10 = 77,600,000 bit/s.
    EXPECT_EQ(plan.videoBitrate, 768'000);
    EXPECT_EQ(plan.quality, u"good"_s);
}

TEST(VideoPlanTest, TheLadderStopsAtItsLastRung)
{
    // A budget no size can reach steps down to a short side of 240 and no
    // further.
    const VideoPlan plan = videoPlan(3840, 2160, 60, 600, false, {}, 1'000'000, VideoCodec::h264, false);
    // The budget is only about 12,933 bit/s.
    EXPECT_EQ(plan.height, 240);
    // 240 × 3840 / 2160 is 426.67, which becomes the even 426.
    EXPECT_EQ(plan.width, 426);
    EXPECT_FALSE(canStepDown(plan.width, plan.height));
}

TEST(VideoCodecTest, RawValuesLevelsAndTitles)
{
    EXPECT_EQ(videoCodec(u"h264"_s), VideoCodec::h264);
    EXPECT_EQ(videoCodec(u"hevc"_s), VideoCodec::hevc);
    // The match is case-sensitive, and an unknown or null string gives no codec instead of a
    // default.
    EXPECT_EQ(videoCodec(u"H264"_s), std::nullopt);
    EXPECT_EQ(videoCodec(QString()), std::nullopt);
    // Each codec must survive the trip to its raw value and back.
    for (const VideoCodec codec : allVideoCodecs())
        EXPECT_EQ(videoCodec(rawValue(codec)), codec);
    EXPECT_EQ(fairBitsPerPixel(VideoCodec::h264), 0.032);
    // EXPECT_EQ compares doubles exactly, and this value is one step above 0.02, so a constant
    // written as 0.02 would fail.
    EXPECT_EQ(fairBitsPerPixel(VideoCodec::hevc), 0.020000000000000004);
    EXPECT_EQ(title(VideoCodec::h264), u"H.264 (plays everywhere)"_s);
    EXPECT_EQ(title(VideoCodec::hevc), u"HEVC (smaller, 2016+ devices)"_s);
}

} // namespace
} // namespace tarnwick::Compressor
