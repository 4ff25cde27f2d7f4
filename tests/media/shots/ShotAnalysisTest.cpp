/*
 * Runs the whole path from a real video file to its cuts: ffmpeg makes a clip in the temporary
 * folder, analyze() decodes and measures its frames, and cuts() and shots() choose from those
 * measures. The helpers hide the steps the tests share, from making a clip to turning cut indexes
 * into seconds or a ShotError into its message. The other tests cover the measuring size, the
 * frame rate, progress, stopping and unreadable input. Most clips run at 25 frames a second, so
 * frame n is expected at n / 25 seconds.
 */
#include "media/shots/CutSelection.h"
#include "media/shots/ShotAnalysis.h"

#include "platform/files/NativePath.h"
#include "support/ShotFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick::ShotDetect {
namespace {

using testing::ElementsAre;
using testing::Each;
using testing::Le;

class ShotAnalysisTest : public test::TempFolderTest {
protected:
    QUrl made(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        // EXPECT, not ASSERT: a fatal assertion needs a function that returns void. If ffmpeg
        // fails, the test is marked as failed but still goes on with the URL.
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }

    static Analysis analysed(const QUrl& video)
    {
        return analyze(video, {}, [] { return false; });
    }

    // The times of the cuts chosen at the saved default.
    static std::vector<double> cutTimes(const Analysis& analysis)
    {
        std::vector<double> times;
        // A cut is the index of the first frame of the new shot, so it has to be looked up in
        // times to give seconds.
        for (const int cut : cuts(analysis, 0.5, kCutMargin))
            times.push_back(analysis.times[cut]);
        return times;
    }

    // Returns the message of the ShotError, or a text that matches no expected message when the
    // analysis succeeds. Any other exception passes through and fails the test.
    static std::string failureOf(const QUrl& video, const std::function<bool()>& isCancelled = [] { return false; })
    {
        try {
            analyze(video, {}, isCancelled);
        } catch (const ShotError& error) {
            return error.message().toStdString();
        }
        return "no failure";
    }
};

TEST_F(ShotAnalysisTest, AHardCutIsFoundAtItsFrame)
{
    const QString path = temp / "cut.mp4";
    ASSERT_TRUE(test::makeTwoShots(path));
    const Analysis analysis = analysed(fileURL(path));
    EXPECT_EQ(analysis.times.size(), 100u);
    EXPECT_DOUBLE_EQ(analysis.fps, 25);
    EXPECT_NEAR(analysis.duration, 4, 0.05);
    // 50 / 25 = 2.0, the first frame of the second shot.
    EXPECT_NEAR(analysis.times[50], 2.0, 1e-6);
    EXPECT_THAT(cutTimes(analysis), ElementsAre(testing::DoubleNear(2.0, 1e-6)));
    // The print's scale: unrelated pictures far apart across the cut,
    // pictures of one moving shot close.
    ASSERT_EQ(analysis.cutDistance.count(50), 1u);
    EXPECT_GE(analysis.cutDistance.at(50), kCrossCutDistance);
    for (size_t k = 0; k < analysis.printDistance.size(); ++k) {
        // Distance k lies between prints k and k + 1, so the interval that spans the cut is left
        // out. At 25 frames a second prints come every 13 frames: frames 39 and 52, at 1.56 and
        // 2.08 seconds, enclose the cut.
        if (analysis.printTimes[k + 1] <= 2.0 || analysis.printTimes[k] >= 2.0) {
            EXPECT_LE(analysis.printDistance[k], 0.4f) << analysis.printTimes[k];
        }
    }
    EXPECT_EQ(shots(analysis, cuts(analysis, 0.5, kCutMargin)).size(), 2);
}

TEST_F(ShotAnalysisTest, OneShotADissolveAndAFlashGiveWhatTheyShow)
{
    const QString one = temp / "one.mp4";
    ASSERT_TRUE(test::makeOneShot(one));
    EXPECT_TRUE(cutTimes(analysed(fileURL(one))).empty());

    // The fade begins at 1.5 seconds and lasts one second. The cut may fall on any frame within
    // it, so only the bounds are checked.
    const QUrl dissolve =
        made("dissolve.mp4", {"-f", "lavfi", "-i", test::shotSource("testsrc", 3), "-f", "lavfi", "-i",
                              "color=c=navy:s=160x90:r=25:d=3", "-filter_complex",
                              "[0:v][1:v]xfade=transition=fade:duration=1:offset=1.5", "-pix_fmt", "yuv420p"});
    const Analysis dd = analysed(dissolve);
    const std::vector<double> dissolved = cutTimes(dd);
    ASSERT_EQ(dissolved.size(), 1u);
    EXPECT_GE(dissolved[0], 1.5);
    EXPECT_LE(dissolved[0], 2.5);

    // The white box covers frame 37 alone. The high change checked below proves that the flash was
    // measured, so the empty list of cuts means it was rejected rather than missed.
    const QUrl flash = made("flash.mp4", {"-f", "lavfi", "-i", test::shotSource("testsrc", 3), "-vf",
                                          "drawbox=c=white:t=fill:enable='eq(n,37)'", "-pix_fmt", "yuv420p"});
    const Analysis flashed = analysed(flash);
    EXPECT_GT(flashed.change[37], 0.3f);
    EXPECT_TRUE(cutTimes(flashed).empty());
}

TEST_F(ShotAnalysisTest, ALetterboxedCutIsFoundInsideItsBars)
{
    // The 68 picture rows get 11 black rows above and below to fill 90. Those bars are the same on
    // both sides of the cut and add no change of their own.
    const QUrl boxed =
        made("scope.mp4", {"-f", "lavfi", "-i", test::shotSource("testsrc", 2, "160x68"), "-f", "lavfi", "-i",
                           test::shotSource("testsrc2", 2, "160x68"), "-filter_complex",
                           "[0:v][1:v]concat=n=2:v=1:a=0,pad=160:90:0:11:black", "-pix_fmt", "yuv420p"});
    EXPECT_THAT(cutTimes(analysed(boxed)), ElementsAre(testing::DoubleNear(2.0, 1e-6)));
}

TEST_F(ShotAnalysisTest, FramesAreMeasuredAt256PixelsWideInTheStoredShape)
{
    struct Case {
        QSize stored;
        QSize measured;
    };
    // The height follows the stored shape: 1920 × 256 / 1080 = 455.1 becomes 456, and 804 × 256 /
    // 1920 = 107.2 becomes 108. A very flat picture, 6.4 here, is raised to 16, and a size with a
    // zero or negative side falls back to 256 × 144.
    const Case cases[] = {
        {{160, 90}, {256, 144}}, {{1080, 1920}, {256, 456}}, {{1920, 804}, {256, 108}},
        {{4000, 100}, {256, 16}}, {{0, 0}, {256, 144}},       {{-5, 90}, {256, 144}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysisSize(c.stored), c.measured) << c.stored.width() << "×" << c.stored.height();

    // A portrait video is read at that size, not turned.
    const QString portrait = temp / "portrait.mp4";
    ASSERT_TRUE(test::makeOneShot(portrait, 0.4, "1080x1920"));
    const Analysis tall = analysed(fileURL(portrait));
    EXPECT_EQ(tall.times.size(), 10u);
}

TEST_F(ShotAnalysisTest, TheRateComesFromTheTrackAnd25WhenItSaysNothing)
{
    EXPECT_EQ(nominalRate(30000, 1001), 30000.0 / 1001);
    // A numerator of zero over a valid denominator stays 0; only a fraction without meaning, 0/0
    // or a negative one, gives 25.
    EXPECT_EQ(nominalRate(0, 1), 0);
    EXPECT_EQ(nominalRate(0, 0), 25);
    EXPECT_EQ(nominalRate(-1, 1), 25);

    // A stream of one frame reports no average rate; nor does it hold a
    // duration, so the frame's time stands for it.
    const QUrl single = made("single.ts", {"-f", "lavfi", "-i", "color=c=green:s=160x90", "-frames:v", "1",
                                           "-pix_fmt", "yuv420p", "-f", "mpegts"});
    const Analysis one = analysed(single);
    EXPECT_EQ(one.fps, 25);
    EXPECT_EQ(one.times.size(), 1u);
    EXPECT_EQ(one.change, std::vector<float>{0});
    EXPECT_EQ(one.settle, std::vector<float>{1});
    EXPECT_TRUE(one.printDistance.empty());
    EXPECT_DOUBLE_EQ(one.duration, one.times.back());
}

TEST_F(ShotAnalysisTest, EveryFrameIsMeasuredOnceInTheOrderOfItsTime)
{
    // The frames are scaled on more than one thread: their measures still
    // come in the order the frames are shown.
    const QString path = temp / "cut.mp4";
    ASSERT_TRUE(test::makeTwoShots(path));
    const Analysis analysis = analysed(fileURL(path));
    // Fatal, because the loops below read index 50 and count on all 100 frames.
    ASSERT_EQ(analysis.times.size(), 100u);
    for (size_t k = 0; k < analysis.times.size(); ++k)
        ASSERT_NEAR(analysis.times[k], 0.04 * double(k), 1e-6) << k;
    // Only the one frame across the cut changes much.
    for (size_t k = 1; k < analysis.change.size(); ++k) {
        if (k != 50) {
            EXPECT_LT(analysis.change[k], analysis.change[50]) << k;
        }
    }
}

TEST_F(ShotAnalysisTest, ProgressRisesEveryThirtyFramesAndEndsAtOneOnce)
{
    const QString path = temp / "cut.mp4";
    ASSERT_TRUE(test::makeTwoShots(path));
    std::vector<double> reported;
    analyze(fileURL(path), [&](double value) { reported.push_back(value); }, [] { return false; });
    // Of 100 frames, 30, 60 and 90 bring a report; the tolerance allows for a value taken from the
    // frame's time. The closing 1.0 must be exact and come once.
    EXPECT_THAT(reported, ElementsAre(testing::DoubleNear(0.3, 0.02), testing::DoubleNear(0.6, 0.02),
                                      testing::DoubleNear(0.9, 0.02), 1.0));
}

TEST_F(ShotAnalysisTest, AStopEndsTheReadingWithoutFinishing)
{
    const QString path = temp / "cut.mp4";
    ASSERT_TRUE(test::makeTwoShots(path));
    int asked = 0;
    std::vector<double> reported;
    try {
        // The 41st question is the first answered with true. That asked ends at 41 shows the
        // reading stops there and does not ask again.
        analyze(fileURL(path), [&](double value) { reported.push_back(value); }, [&] { return ++asked > 40; });
        ADD_FAILURE() << "not stopped";
    } catch (const ShotError& error) {
        EXPECT_EQ(error.kind(), ShotError::Kind::cancelled);
        EXPECT_EQ(error.message(), "Stopped.");
    }
    EXPECT_EQ(asked, 41);
    // The final 1.0 belongs to a finished analysis only. This also holds when nothing was
    // reported.
    EXPECT_THAT(reported, Each(Le(0.99)));
}

TEST_F(ShotAnalysisTest, WhatHoldsNoVideoIsUnreadable)
{
    // Sound without a picture, plain text and a missing file all give the same message, which
    // names the file without its folder.
    const QUrl tone = made("tone.m4a", {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"});
    EXPECT_EQ(failureOf(tone), "Cannot read the video in tone.m4a.");
    EXPECT_EQ(failureOf(fileURL(temp.file("words.mov", "only words"))), "Cannot read the video in words.mov.");
    EXPECT_EQ(failureOf(fileURL(temp / "missing.mp4")), "Cannot read the video in missing.mp4.");
}

} // namespace
} // namespace tarnwick::ShotDetect
