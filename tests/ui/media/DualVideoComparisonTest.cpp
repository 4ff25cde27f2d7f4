#include "ui/media/DualVideoComparison.h"

#include "media/compare/DualVideo.h"
#include "media/compare/MediaPlayerPort.h"
#include "platform/files/NativePath.h"
#include "ui/media/DualVideoView.h"

#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QMediaPlayer>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;
using Mode = VisualDiffSheet::Mode;

class DualVideoComparisonTest : public TempFolderTest {
protected:
    // `seconds` of the moving test picture at `rate` frames a second.
    QUrl clip(const QString& name, const QString& rate = u"25"_qs, int seconds = 1)
    {
        const QString path = temp / name;
        EXPECT_TRUE(makeWithFfmpeg(path, {u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
                                          u"testsrc2=size=160x90:duration=%1:rate=%2"_qs.arg(seconds).arg(rate),
                                          u"-pix_fmt"_qs, u"yuv420p"_qs}));
        return fileURL(path);
    }

    static bool loaded(const DualVideoComparison& comparison)
    {
        return spinUntil([&] { return comparison.video().duration() > 0; }, 20s);
    }

    // The share of what the view shows that is not black.
    static double litShare(DualVideoComparison& comparison)
    {
        const QImage shown = comparison.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
        qint64 lit = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                lit += qRed(pixel) > 40 || qGreen(pixel) > 40 || qBlue(pixel) > 40;
            }
        return double(lit) / double(std::max<qint64>(1, qint64(shown.width()) * shown.height()));
    }
};

TEST_F(DualVideoComparisonTest, AsFactsSetTheDurationAndRate)
{
    struct Case {
        const char* rate;
        double fps;
    };
    for (const Case& c : {Case{"25", 25}, Case{"24000/1001", 23.976}}) {
        const QUrl file = clip(u"rate.mp4"_qs.replace(u"rate"_qs, QString::number(c.fps)), QString::fromUtf8(c.rate));
        DualVideoComparison comparison(file, file);
        ASSERT_TRUE(loaded(comparison)) << c.rate;
        EXPECT_NEAR(comparison.video().duration(), 1.0, 0.05) << c.rate;
        EXPECT_NEAR(comparison.video().fps(), c.fps, 0.001) << c.rate;
    }
}

TEST_F(DualVideoComparisonTest, BothPlayersFeedThePictureAndBFollowsTheOffset)
{
    const QUrl file = clip(u"same.mp4"_qs);
    DualVideoComparison comparison(file, file);
    comparison.resize(400, 260);
    comparison.show();
    comparison.view().setMode(Mode::heat);
    ASSERT_TRUE(loaded(comparison));
    DualVideo& video = comparison.video();
    video.seek(0.5);
    ASSERT_TRUE(spinUntil([&] {
        return !comparison.playerA().frame().isNull() && !comparison.playerB().frame().isNull()
            && std::abs(comparison.playerA().position() - 0.5) < 0.001 && litShare(comparison) == 0;
    }, 20s)) << "the same file at the same time differs nowhere";

    // The moving picture 0.4 s later differs from the one at 0.5 s.
    video.setOffset(0.4);
    EXPECT_NEAR(comparison.playerB().position(), 0.9, 0.001);
    EXPECT_TRUE(spinUntil([&] { return litShare(comparison) > 0.01; }, 20s));
}

// A seek while paused draws its frame with a start and a pause of the
// backend at once; on a loaded machine the backend can run between the two,
// draw the next frame (a whole second on at one frame a second) and move its
// clock there. Here the backends are held running until their clocks have
// moved: the pair still reads the times it was put at.
TEST_F(DualVideoComparisonTest, APausedSeekStaysAtTheTimeAskedWhenTheBackendRanOnWhileDrawingIt)
{
    const QUrl file = clip(u"slow.mp4"_qs, u"1"_qs, 5);
    DualVideoComparison comparison(file, file);
    ASSERT_TRUE(loaded(comparison));
    ASSERT_TRUE(spinUntil([&] { return comparison.playerA().hasFile() && comparison.playerB().hasFile(); }, 20s));
    auto* backendA = comparison.playerA().findChild<QMediaPlayer*>();
    auto* backendB = comparison.playerB().findChild<QMediaPlayer*>();
    ASSERT_TRUE(backendA && backendB);
    DualVideo& video = comparison.video();
    video.setOffset(1);
    video.seek(1.4);
    backendA->play();
    backendB->play();
    ASSERT_TRUE(spinUntil([&] { return backendA->position() > 1400 && backendB->position() > 2400; }, 20s));
    backendA->pause();
    backendB->pause();
    EXPECT_DOUBLE_EQ(comparison.playerA().position(), 1.4);
    EXPECT_DOUBLE_EQ(comparison.playerB().position(), 2.4);
    video.tick();
    EXPECT_DOUBLE_EQ(video.time(), 1.4);
    // A start reads the running clock again, up to the last frame's start.
    video.play();
    ASSERT_TRUE(spinUntil([&] { return !video.playing(); }, 20s));
    EXPECT_GE(video.time(), 4.0);
}

TEST_F(DualVideoComparisonTest, PlayingRunsToAsEndAndStops)
{
    const QUrl file = clip(u"short.mp4"_qs);
    DualVideoComparison comparison(file, file);
    ASSERT_TRUE(loaded(comparison));
    DualVideo& video = comparison.video();
    video.seek(0.6);
    video.play();
    EXPECT_TRUE(video.playing());
    ASSERT_TRUE(spinUntil([&] { return !video.playing(); }, 20s));
    EXPECT_FALSE(comparison.playerA().isRunning());
    EXPECT_GT(video.time(), 0.6);
}

TEST_F(DualVideoComparisonTest, AFileThatIsNoVideoLeavesTheDurationUnknown)
{
    const QUrl notVideo = fileURL(temp.file(u"notes.mp4"_qs, QByteArray(4096, '\0')));
    DualVideoComparison comparison(notVideo, notVideo);
    ASSERT_TRUE(waitForSignal(&comparison, &DualVideoComparison::loaded));
    DualVideo& video = comparison.video();
    EXPECT_EQ(video.duration(), 0);
    EXPECT_EQ(video.fps(), DualVideo::kDefaultFps);
    video.seek(3);
    EXPECT_EQ(video.time(), 0);
    video.play();
    EXPECT_TRUE(spinUntil([&] { return !video.playing(); }, 5s));
}

} // namespace
} // namespace tarnwick::test
