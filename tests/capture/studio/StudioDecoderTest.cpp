/*
 * Asks the decoder for the picture on screen at a given second and reads the frame number back
 * from a pixel. The clips hold 30 frames at ten a second, so frame n is shown from n/10 s until
 * the next one starts. What cannot be decoded is expected as a null image and not as an exception.
 */
#include "capture/studio/StudioDecoder.h"

#include "StudioFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Shares its name with the decoder class, so the tests write StudioRender:: in front of the real
// one.
class StudioDecoder : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new test::TempFolder;
        ASSERT_TRUE(test::makeIndexClip(folder->path() + u"/index.mp4"_s));
        // A key frame every 10 frames, so seeks land well before the time.
        ASSERT_TRUE(test::makeWithFfmpeg(folder->path() + u"/keyed.mp4"_s,
                                         {"-i", folder->path() + u"/index.mp4"_s, "-c:v", "libx264", "-preset",
                                          "ultrafast", "-g", "10", "-bf", "2"}));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QByteArray path(const QString& name) { return QFile::encodeName(folder->path() + u'/' + name); }

    static test::TempFolder* folder;
};

test::TempFolder* StudioDecoder::folder = nullptr;

TEST_F(StudioDecoder, GivesTheFrameOnScreenAtRisingAndJumpingTimes)
{
    // One decoder serves all cases, so each answer also depends on where the last one left it.
    // Reordering the list changes which jumps are tested: 1.25 to 0.45 goes back, 0.45 to 2.55
    // skips ahead.
    StudioRender::StudioDecoder decoder(path(u"keyed.mp4"_s));
    // Forward frame by frame, holding between frames, back, far ahead,
    // before the first frame and past the last.
    const struct {
        double seconds;
        int frame;
    } cases[] = {{0.0, 0},  {0.05, 0}, {0.1, 1},  {0.2001, 2}, {0.35, 3}, {0.9, 9},  {1.25, 12}, {0.45, 4},
                 {2.55, 25}, {2.6, 26}, {1.0, 10}, {-1, 0},     {2.95, 29}, {40, 29}, {0.0, 0}};
    for (const auto& each : cases) {
        const QImage frame = decoder.frameAt(each.seconds);
        ASSERT_FALSE(frame.isNull()) << each.seconds;
        EXPECT_EQ(frame.size(), QSize(64, 64));
        EXPECT_EQ(frame.format(), QImage::Format_RGB32) << "opaque BGRA";
        EXPECT_EQ(test::frameNumber(frame.pixel(32, 32)), each.frame) << each.seconds;
    }
}

TEST_F(StudioDecoder, AskingAgainGivesTheSamePicture)
{
    StudioRender::StudioDecoder decoder(path(u"index.mp4"_s));
    const QImage first = decoder.frameAt(1.02);
    // Qt gives copies of an unchanged image the same cacheKey. 1.02 and 1.08 both lie in frame 10,
    // so the image must be reused; 1.1 starts frame 11 and needs a new one.
    EXPECT_EQ(decoder.frameAt(1.08).cacheKey(), first.cacheKey()) << "one frame, converted once";
    EXPECT_NE(decoder.frameAt(1.1).cacheKey(), first.cacheKey());
}

TEST_F(StudioDecoder, WhatIsNoVideoGivesNothing)
{
    const test::TempFolder other;
    EXPECT_TRUE(StudioRender::StudioDecoder(path(u"missing.mp4"_s)).frameAt(0).isNull());
    EXPECT_TRUE(StudioRender::StudioDecoder(QFile::encodeName(other.file(u"text.mp4"_s, "not a movie"))).frameAt(0).isNull());
    // The clip is good here, so the time that is not a number is the sole reason for the null
    // image.
    EXPECT_TRUE(StudioRender::StudioDecoder(path(u"index.mp4"_s)).frameAt(std::nan("")).isNull());
}

} // namespace
} // namespace tarnwick
