/*
 * Checks the arithmetic behind a GIF export without running ffmpeg or touching a file. The first
 * tests take the parts one by one: the frame box, the times at which frames are taken and the
 * delays between them. GifPlan::make is then checked for joining them into one set of ffmpeg
 * arguments, and the size estimate for scaling a few samples up to the planned frames.
 */
#include "media/convert/GifPlan.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

TEST(GifPlanTest, TheBoxIsScaledMadeEvenAndHeldToTheLongestSide)
{
    struct Case {
        QSizeF picture;
        double scale;
        QSizeF box;
    };
    // The limit of 1920 applies after scaling: 3840 × 2160 at 0.5 just meets it, while at 1 it is
    // halved to fit. 4000 × 1000 shrinks by 1920 / 4000 = 0.48, which gives 1920 × 480.
    const Case cases[] = {
        {{1920, 1080}, 0.5, {960, 540}},
        {{3840, 2160}, 1, {1920, 1080}},
        {{3840, 2160}, 0.5, {1920, 1080}},
        {{3840, 2160}, 0.25, {960, 540}},
        {{1080, 1920}, 1, {1080, 1920}},   // upright stays upright
        {{1001, 563}, 1, {1000, 562}},     // brought down to even
        {{1, 1}, 0.5, {2, 2}},             // at least 2
        {{0, 0}, 1, {2, 2}},
        {{4000, 1000}, 1, {1920, 480}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(std::to_string(item.picture.width()) + " at " + std::to_string(item.scale));
        EXPECT_EQ(gifFrameBox(item.picture.width(), item.picture.height(), item.scale), item.box);
    }
}

TEST(GifPlanTest, FramesAreTakenAtEvenStepsUpToTheLimit)
{
    EXPECT_EQ(gifFrameTimes(0.5, 1), QList<double>{0});
    const QList<double> tenSeconds = gifFrameTimes(10, 12);
    ASSERT_EQ(tenSeconds.size(), 120);
    EXPECT_DOUBLE_EQ(tenSeconds[1], 1.0 / 12);
    const QList<double> tenMinutes = gifFrameTimes(600, 12);
    ASSERT_EQ(tenMinutes.size(), 3000);
    // Frame times are index / fps, and the last index is 2999 because 600 s × 12 = 7200 frames are
    // cut to 3000: 2999 / 12 = 249.9167.
    EXPECT_NEAR(tenMinutes.last(), 249.9166, 1e-3);
    // Only the first pair spells out its type; the others take theirs from it. Durations and rates
    // that are zero, negative, infinite or not a number must give an empty list.
    for (const auto& [duration, fps] : {std::pair{0.0, 12.0}, {10.0, 0.0}, {10.0, -5.0}, {-1.0, 12.0},
                                        {qInf(), 12.0}, {10.0, qQNaN()}})
        EXPECT_TRUE(gifFrameTimes(duration, fps).isEmpty()) << duration << " s at " << fps;
}

TEST(GifPlanTest, DelaysAreWholeHundredthsThatAddUpToTheClip)
{
    struct Case {
        double fps;
        QList<double> start;
    };
    // At 24 fps the frame ends 4.17, 8.33, 12.5 and 16.67 round to 4, 8, 13 and 17 hundredths, a
    // half going up, so the third delay is 5.
    const Case cases[] = {
        {12, {0.08, 0.09, 0.08, 0.08, 0.09, 0.08}},
        {15, {0.07, 0.06, 0.07, 0.07, 0.06, 0.07}},
        {24, {0.04, 0.04, 0.05, 0.04, 0.04, 0.04}},
        {5, {0.2, 0.2, 0.2}},
        {10, {0.1, 0.1, 0.1}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.fps);
        const qsizetype frames = qsizetype(10 * item.fps);
        const QList<double> delays = gifFrameDelays(frames, item.fps);
        ASSERT_EQ(delays.size(), frames);
        for (qsizetype index = 0; index < item.start.size(); ++index)
            EXPECT_NEAR(delays[index], item.start[index], 1e-9) << index;
        EXPECT_NEAR(std::accumulate(delays.begin(), delays.end(), 0.0), 10.0, 1e-9);
    }
}

TEST(GifPlanTest, ThePlanTellsFfmpegTheFramesTheBoxAndTheLastDelay)
{
    const std::optional<GifPlan> plan = GifPlan::make({1920, 1080}, 10, {12, 0.5});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->box, QSize(960, 540));
    EXPECT_EQ(plan->times.size(), 120);
    const QStringList& arguments = plan->arguments;
    // Gives the word after the option's first occurrence, or an empty string when the option is
    // absent or comes last, so a missing option fails a comparison instead of reading past the
    // list.
    const auto after = [&arguments](const QString& option) {
        const qsizetype at = arguments.indexOf(option);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    };
    EXPECT_EQ(after(u"-frames:v"_s), u"120"_s);
    // For ffmpeg's GIF writer 0 means looping without end.
    EXPECT_EQ(after(u"-loop"_s), u"0"_s);
    // The last of 8, 9, 8 …: 120 frames at 12 fps end at 1000 hundredths, not 1001.
    EXPECT_EQ(after(u"-final_delay"_s), u"8"_s);
    EXPECT_TRUE(after(u"-vf"_s).startsWith(u"fps=12,scale=960:540,"_s)) << after(u"-vf"_s).toStdString();
    EXPECT_EQ(after(u"-map"_s), u"0:v:0"_s);

    EXPECT_DOUBLE_EQ(plan->seconds, 10);
    // Ten minutes at 12 fps are cut off after 3000 frames, at 250 s.
    const std::optional<GifPlan> cut = GifPlan::make({1920, 1080}, 600, {12, 0.5});
    ASSERT_TRUE(cut);
    EXPECT_DOUBLE_EQ(cut->seconds, 250);
    // The helper above is bound to the first plan's arguments, so this one is looked up by hand.
    EXPECT_EQ(cut->arguments[cut->arguments.indexOf(u"-frames:v"_s) + 1], u"3000"_s);

    EXPECT_FALSE(GifPlan::make({1920, 1080}, 10, {0, 0.5}));
    EXPECT_FALSE(GifPlan::make({1920, 1080}, 0, {12, 0.5}));
}

TEST(GifPlanTest, TheEstimateScalesTheSamplesToThePlannedFrames)
{
    // 10 s at 10 fps, three samples in 30,000 bytes.
    EXPECT_EQ(gifSizeEstimate(100, 30'000, 3), 1'000'000);
    // Multiplying comes before dividing: 10 × 7 / 3 gives 23, while 10 / 3 × 7 in whole numbers
    // would give 21.
    EXPECT_EQ(gifSizeEstimate(7, 10, 3), 23);  // 23.33 truncated
    // No samples give an estimate of 0 rather than a division by zero.
    EXPECT_EQ(gifSizeEstimate(100, 30'000, 0), 0);
}

} // namespace
} // namespace tarnwick::MediaConvert
