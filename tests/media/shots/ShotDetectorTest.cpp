#include "media/shots/ShotDetector.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <utime.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarnwick::ShotDetector {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

MATCHER_P2(ShotNear, start, end, "")
{
    return std::abs(arg.start - start) < 0.3 && std::abs(arg.end - end) < 0.3;
}

// A small of one brightness and colour code everywhere but `rows`, which
// hold `bright`.
Small smallWith(int width, int height, quint8 dark, quint8 bright, int firstBright, int lastBright)
{
    Small made{width, height, std::vector<quint8>(size_t(width) * height, dark),
               std::vector<quint8>(size_t(width) * height, 0)};
    for (int y = firstBright; y <= lastBright; ++y)
        for (int x = 0; x < width; ++x)
            made.luma[size_t(y) * width + x] = bright;
    return made;
}

class ShotDetectorTest : public test::TempFolderTest {
protected:
    QByteArray made(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return nativePath(path);
    }

    // Three shots of four seconds in three colours.
    QByteArray threeShots(const QString& name = "clip.mov")
    {
        return made(name, {"-f", "lavfi", "-i", "color=c=red:s=160x90:r=25:d=4", "-f", "lavfi", "-i",
                           "testsrc=s=160x90:r=25:d=4", "-f", "lavfi", "-i", "color=c=blue:s=160x90:r=25:d=4",
                           "-filter_complex", "concat=n=3:v=1:a=0", "-c:v", "libx264", "-preset", "ultrafast",
                           "-pix_fmt", "yuv420p"});
    }

    // A long clip of one grey at four frames a second, tiny and quick.
    QByteArray longClip(const QString& name, double seconds)
    {
        return made(name, {"-f", "lavfi", "-i", "color=c=gray:s=32x18:r=4:d=" + QString::number(seconds), "-c:v",
                           "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    }
};

TEST_F(ShotDetectorTest, FramesAreSampledAt64PixelsOnTheLongerSide)
{
    struct Case {
        QSize stored, sampled;
    };
    for (const Case& c : {Case{{1920, 1080}, {64, 36}}, Case{{1080, 1920}, {36, 64}}, Case{{4000, 100}, {64, 8}},
                          Case{{100, 100}, {64, 64}}, Case{{0, 0}, {64, 36}}})
        EXPECT_EQ(sampleSize(c.stored), c.sampled) << c.stored.width() << "×" << c.stored.height();
}

TEST_F(ShotDetectorTest, RealClipsAreSampledAtTheirStoredShapeFourTimesASecond)
{
    struct Case {
        const char* name;
        QStringList arguments;
        QSize sampled;
    };
    const QStringList tiny{"-r", "8", "-t", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    // The portrait clip carries a quarter turn: its stored shape counts.
    for (const Case& c : {Case{"wide.mp4", QStringList{"-f", "lavfi", "-i", "testsrc=s=1920x1080"} + tiny, {64, 36}},
                          Case{"tall.mp4",
                               QStringList{"-f", "lavfi", "-i", "testsrc=s=1080x1920", "-metadata:s:v", "rotate=90"}
                                   + tiny,
                               {36, 64}},
                          Case{"strip.mp4", QStringList{"-f", "lavfi", "-i", "testsrc=s=4000x100"} + tiny, {64, 8}}}) {
        const std::optional<Samples> taken = sample(made(c.name, c.arguments));
        ASSERT_TRUE(taken) << c.name;
        ASSERT_EQ(taken->smalls.size(), 8u) << c.name;
        EXPECT_EQ(QSize(taken->smalls[0].width, taken->smalls[0].height), c.sampled) << c.name;
        EXPECT_THAT(taken->times, ElementsAre(0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75)) << c.name;
        EXPECT_NEAR(taken->duration, 2, 0.01) << c.name;
    }
}

TEST_F(ShotDetectorTest, ALetterboxedFilmIsComparedInsideItsPictureRows)
{
    // A 2.39:1 picture padded into 16:9: 268 of 360 rows, 46 black above.
    const std::optional<Samples> taken =
        sample(made("film.mp4", {"-f", "lavfi", "-i", "testsrc=s=640x268:r=8:d=2", "-vf", "pad=640:360:0:46",
                                 "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}));
    ASSERT_TRUE(taken);
    const std::optional<Box> box = contentBox(taken->smalls);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->top, 46 * 36 / 360, 1);
    EXPECT_NEAR(box->bottom, (46 + 268) * 36 / 360 - 1, 1);
    EXPECT_EQ(box->left, 0);
    EXPECT_EQ(box->right, 63);
}

TEST_F(ShotDetectorTest, ThreeColouredShotsAreFound)
{
    EXPECT_THAT(detect(threeShots()).value_or(QList<Shot>{}),
                ElementsAre(ShotNear(0, 4), ShotNear(4, 8), ShotNear(8, 12)));
}

TEST_F(ShotDetectorTest, ThirtyMinutesAreExaminedAndNotASecondMore)
{
    const std::optional<QList<Shot>> exact = detect(longClip("exact.mp4", 1800));
    ASSERT_TRUE(exact);
    EXPECT_THAT(*exact, ElementsAre(ShotNear(0, 1800)));
    EXPECT_FALSE(detect(longClip("longer.mp4", 1800.5)));
}

TEST_F(ShotDetectorTest, OneFrameIsOneShotAndWhatCannotBeReadIsNone)
{
    const QByteArray one = made("one.mp4", {"-f", "lavfi", "-i", "color=c=green:s=64x36:r=25", "-frames:v", "1",
                                            "-pix_fmt", "yuv420p"});
    const std::optional<QList<Shot>> single = detect(one);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 1);
    EXPECT_EQ(single->front().start, 0);
    EXPECT_NEAR(single->front().end, 0.04, 0.001);

    EXPECT_FALSE(detect(nativePath(temp.file("words.mov", "only words"))));
    EXPECT_FALSE(detect(made("tone.m4a", {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac"})));
    EXPECT_FALSE(detect(nativePath(temp / "missing.mp4")));
}

TEST_F(ShotDetectorTest, TheBoxKeepsThePictureRowsUnlessTheyAreTooFew)
{
    // A 2.39:1 picture inside 16:9 bars: 27 of 36 rows.
    const std::vector<Small> letterboxed{smallWith(64, 36, 0, 200, 5, 31), smallWith(64, 36, 0, 120, 4, 30)};
    EXPECT_EQ(contentBox(letterboxed), (Box{0, 4, 63, 31}));
    // A dark scene whose bright rows are under 30 % of the height.
    EXPECT_EQ(contentBox({smallWith(64, 36, 10, 200, 10, 19)}), (Box{0, 0, 63, 35}));
    EXPECT_EQ(contentBox({smallWith(64, 36, 10, 20, 0, 35)}), (Box{0, 0, 63, 35}));
    EXPECT_FALSE(contentBox({}));

    // Inside the box the bars do not count: the band's brightness alone.
    const Signature inside = signature(letterboxed[0], Box{0, 5, 63, 31});
    EXPECT_NEAR(inside.luma[0], 200.0 / 255, 1e-5);
    EXPECT_FLOAT_EQ(inside.hist[0], 1);
}

TEST_F(ShotDetectorTest, ACutNeedsAConfirmedPeakAndAShotOfAtLeastFourTenths)
{
    // Cuts 0.3 s apart: the second is not taken.
    const std::vector<double> times{0, 0.25, 0.5, 0.75, 1.0, 1.3, 1.55, 1.8, 2.05, 2.3};
    std::vector<float> d1(9, 0.01f), d2(8, 0.02f);
    d1[3] = d1[4] = 0.9f;
    d2[2] = d2[3] = d2[4] = 0.9f;
    EXPECT_EQ(cuts(times, d1, d2), std::vector<int>{4});

    // A flash on one sampled frame: two high steps, but the frames on
    // either side of it are alike.
    std::vector<float> flash(9, 0.01f), across(8, 0.02f);
    flash[4] = flash[5] = 0.8f;
    EXPECT_TRUE(cuts(times, flash, across).empty());
    across[3] = across[4] = across[5] = 0.8f;
    EXPECT_FALSE(cuts(times, flash, across).empty());

    // A modest peak among quiet neighbours passes, among busy ones not.
    std::vector<float> modest(9, 0.02f), busy(9, 0.1f);
    modest[4] = busy[4] = 0.2f;
    std::vector<float> confirmed(8, 0.2f);
    EXPECT_EQ(cuts(times, modest, confirmed), std::vector<int>{5});
    EXPECT_TRUE(cuts(times, busy, confirmed).empty());
    EXPECT_TRUE(cuts({0}, {}, {}).empty());
}

TEST_F(ShotDetectorTest, MotionThatBuildsUpToAPeakIsNoCut)
{
    // The steps of a box growing across a still picture, as measured on a
    // 720p test pattern: a ramp up to the peak at frame 5, then quiet.
    const std::vector<double> times{0, 0.28, 0.56, 0.84, 1.12, 1.4, 1.68, 1.96, 2.24, 2.52};
    const std::vector<float> ramp{0.024f, 0.026f, 0.054f, 0.073f, 0.092f, 0.036f, 0.022f, 0.028f, 0.023f};
    const std::vector<float> across{0.026f, 0.030f, 0.099f, 0.047f, 0.105f, 0.040f, 0.031f, 0.028f};
    EXPECT_TRUE(cuts(times, ramp, across).empty());

    // The same peak as one step out of the quiet is a cut; so is a ramp
    // that ends in a step above the plain level.
    std::vector<float> step = ramp;
    step[2] = step[3] = 0.026f;
    EXPECT_EQ(cuts(times, step, across), std::vector<int>{5});
    std::vector<float> high = ramp;
    high[4] = 0.45f;
    EXPECT_EQ(cuts(times, high, std::vector<float>(8, 0.45f)), std::vector<int>{5});
}

TEST_F(ShotDetectorTest, AMovingTestPatternIsOneShot)
{
    // testsrc2 at 720p and 25 frames a second: bars, a moving line and a
    // box that grows and shrinks, all one shot (ffmpeg's scene filter
    // finds no cut in it either).
    const QByteArray path = made("moving.mp4", {"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=25:d=10", "-c:v",
                                                "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    EXPECT_THAT(detect(path).value_or(QList<Shot>{}), ElementsAre(ShotNear(0, 10)));
}

TEST_F(ShotDetectorTest, AFlashOnOneSampledFrameIsNoCut)
{
    // Four frames a second: every frame is sampled, the flash on one.
    const QByteArray path = made("flash.mp4", {"-f", "lavfi", "-i", "testsrc=s=160x90:r=4:d=6", "-vf",
                                               "drawbox=c=white:t=fill:enable='eq(n,12)'", "-pix_fmt", "yuv420p"});
    EXPECT_THAT(detect(path).value_or(QList<Shot>{}), ElementsAre(ShotNear(0, 6)));
}

TEST_F(ShotDetectorTest, AnUnchangedFileIsAnsweredFromTheCacheAndATouchedOneAgain)
{
    const QByteArray path = threeShots("cached.mov");
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    const std::optional<QList<Shot>> first = shots(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 3);

    // Other bytes under the same modification time: the stored answer.
    QFile file(QString::fromUtf8(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("no longer a video");
    file.close();
    const utimbuf same{before.st_atime, before.st_mtime};
    ASSERT_EQ(::utime(path.constData(), &same), 0);
    EXPECT_EQ(shots(path), first);

    // A new modification time: looked at again.
    const utimbuf later{before.st_atime, before.st_mtime + 5};
    ASSERT_EQ(::utime(path.constData(), &later), 0);
    EXPECT_FALSE(shots(path));
    // The stored none is answered too.
    EXPECT_FALSE(shots(path));
}

} // namespace
} // namespace tarnwick::ShotDetector
