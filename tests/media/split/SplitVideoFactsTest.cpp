/*
 * Checks the facts shown for a video: the line with length, size and rate, the picture at a given
 * time, and the text of a time. The clips are made so that each expected value follows from their
 * own parameters. Files that cannot be read have to give a plain result, 0:00 or a null image.
 */
#include "media/split/SplitVideoFacts.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarnwick::SplitVideo {
namespace {

class SplitVideoFactsTest : public test::TempFolderTest {
protected:
    QUrl made(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }

    static QStringList tiny(const QString& source)
    {
        return {"-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    }
};

TEST_F(SplitVideoFactsTest, TheFactsLineNamesLengthShownSizeAndRate)
{
    struct Case {
        const char* name;
        QStringList arguments;
        const char* line;
    };
    // Made ahead of the cases, because the portrait clip is a copy of this stream with a rotation
    // added.
    const QUrl wide = made("wide.mp4", tiny("testsrc=s=192x108:r=30:d=2"));
    // 4503 s are 75 × 60 + 3, hence 75:03, and 30000/1001 is shown as 29.97. A file with sound
    // alone shows just its length.
    for (const Case& c : {
             // Minutes are not wrapped at an hour.
             Case{"long.mp4", tiny("color=c=black:s=32x32:r=1:d=4503"), "75:03 · 32 × 32 · 1 fps"},
             // The display matrix counts: the stored 192 × 108 shows upright.
             Case{"portrait.mp4", {"-i", localPath(wide), "-c", "copy", "-metadata:s:v:0", "rotate=90"},
                  "0:02 · 108 × 192 · 30 fps"},
             Case{"ntsc.mp4", tiny("testsrc=s=64x48:r=30000/1001:d=2"), "0:02 · 64 × 48 · 29.97 fps"},
             Case{"tone.m4a", {"-f", "lavfi", "-i", "sine=duration=3", "-c:a", "aac"}, "0:03"},
         }) {
        EXPECT_EQ(videoDetails(made(c.name, c.arguments)), QString::fromUtf8(c.line)) << c.name;
    }
    EXPECT_EQ(videoDetails(wide), "0:02 · 192 × 108 · 30 fps");
    EXPECT_EQ(videoDetails(fileURL(temp.file("words.mp4", "only words"))), "0:00");
}

TEST_F(SplitVideoFactsTest, ATrackWithoutARateShowsNoRate)
{
    // A bare Motion JPEG stream has no container to time it: 0 fps.
    const QUrl bare = made("bare.mjpeg", {"-f", "lavfi", "-i", "testsrc=s=64x48:r=25:d=1", "-c:v", "mjpeg", "-f",
                                          "mjpeg"});
    const QString line = videoDetails(bare);
    // Only the end is compared. A rate would follow the size and break the match, while the length
    // is left open.
    EXPECT_TRUE(line.endsWith("64 × 48")) << qPrintable(line);
}

TEST_F(SplitVideoFactsTest, AFrameIsTheOneOnScreenAtTheTime)
{
    // Frame N of 25 a second has the grey level 8 N.
    const QUrl steps = made("steps.mp4", {"-f", "lavfi", "-i", "nullsrc=s=64x48:r=25:d=1.2", "-vf",
                                          "geq=lum='8*N':cb=128:cr=128", "-c:v", "libx264", "-preset", "ultrafast",
                                          "-qp", "0", "-pix_fmt", "yuv420p"});
    // Frame k is on screen from k / 25 s on; its grey shows in full range,
    // (8 k − 16) × 255 / 219.
    for (const int k : {0, 3, 10, 29}) {
        // A frame lasts 0.04 s. Asking 0.01 s after its start keeps rounding of k / 25 from giving
        // the frame before.
        const QImage picture = frameImage(steps, k / 25.0 + 0.01);
        ASSERT_FALSE(picture.isNull()) << k;
        EXPECT_EQ(picture.size(), QSize(64, 48));
        // For k = 10 this is 64 × 255 / 219, cut to 74; for k = 0 it is below zero and clamped to
        // black. From frame 2 on, neighbours lie about 9 levels apart, so a tolerance of 4 still
        // tells them apart.
        EXPECT_NEAR(qGray(picture.pixel(32, 24)), std::clamp((8 * k - 16) * 255 / 219, 0, 255), 4) << k;
    }
    // The clip ends at 1.2 s, so nothing is on screen at 30 s.
    EXPECT_TRUE(frameImage(steps, 30).isNull());
    EXPECT_TRUE(frameImage(fileURL(temp / "missing.mp4"), 0).isNull());
}

TEST_F(SplitVideoFactsTest, TimesAreMinutesSecondsAndHundredthsCut)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Hundredths are cut and not rounded, so 59.999 stays 0:59.99 and does not turn into 1:00.00.
    // A negative time and one that is not a number both show as zero.
    for (const Case c : {Case{83.456, "1:23.45"}, Case{-3, "0:00.00"}, Case{59.999, "0:59.99"},
                         Case{75.5, "1:15.50"}, Case{1.2, "0:01.20"}, Case{80.25, "1:20.25"}, Case{4503, "75:03.00"}, Case{std::nan(""), "0:00.00"}})
        EXPECT_EQ(timecode(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

} // namespace
} // namespace tarnwick::SplitVideo
