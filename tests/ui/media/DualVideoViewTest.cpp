/*
 * Checks how two video frames are combined into one picture, and how a timeline maps seconds to
 * points and clicks back to seconds. The composing tests mostly call the static compose() with
 * flat colours and sample single pixels; one renders a real view to catch state carried from mode
 * to mode. The timeline tests drive a DualVideo over fake players, so durations and positions are
 * set at once with no decoding.
 */
#include "ui/media/DualVideoView.h"

#include "media/compare/DualVideo.h"
#include "ui/media/VideoTimeline.h"

#include "support/FakePlayerPort.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using Mode = VisualDiffSheet::Mode;

QImage solid(QColor colour)
{
    QImage picture(100, 50, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

TEST(DualVideoViewTest, SwipeShowsBLeftOfTheLine)
{
    const QImage a = solid(Qt::red);
    const QImage b = solid(Qt::blue);
    const QSize size(100, 50);
    struct Case {
        double swipe;
        QColor left, right;
    };
    // At 0 the picture is all A, at 1 all B. At 0.5 the line falls at x = 50, and the samples at
    // 10 and 90 lie well clear of it on either side.
    for (const Case& c : {Case{0, Qt::red, Qt::red}, Case{1, Qt::blue, Qt::blue}, Case{0.5, Qt::blue, Qt::red}}) {
        const QImage shown = DualVideoView::compose(a, b, Mode::swipe, c.swipe, 0.5, size);
        EXPECT_EQ(shown.pixelColor(10, 25), c.left) << c.swipe;
        EXPECT_EQ(shown.pixelColor(90, 25), c.right) << c.swipe;
    }
}

TEST(DualVideoViewTest, IdenticalFramesInHeatModeAreBlack)
{
    QImage a = solid(QColor(200, 120, 40));
    for (int x = 0; x < 50; ++x)
        a.setPixelColor(x, 10, QColor(10, 250, 90));
    const QImage shown = DualVideoView::compose(a, a, Mode::heat, 0.5, 0.5, QSize(100, 50));
    for (const QPoint& point : {QPoint(5, 10), QPoint(70, 30), QPoint(99, 49)})
        EXPECT_EQ(shown.pixelColor(point), QColor(Qt::black)) << point.x() << "," << point.y();
    const QImage differing = DualVideoView::compose(solid(QColor(200, 100, 0)), solid(QColor(50, 100, 0)), Mode::heat,
                                                    0.5, 0.5, QSize(100, 50));
    // Heat is the absolute difference per channel: 200 - 50 = 150 in red, 100 - 100 = 0 in green,
    // 0 in blue.
    EXPECT_EQ(differing.pixelColor(50, 25), QColor(150, 0, 0));
}

TEST(DualVideoViewTest, SideBySideSplits206Into100And6And100)
{
    // The gap takes 6 of the 206 points and the halves share the rest, (206 - 6) / 2 = 100, so B
    // starts at 106.
    const auto [a, b] = DualVideoView::areas(Mode::sideBySide, QSizeF(206, 80));
    EXPECT_EQ(a, QRectF(0, 0, 100, 80));
    EXPECT_EQ(b, QRectF(106, 0, 100, 80));
    const QImage shown = DualVideoView::compose(solid(Qt::red), solid(Qt::blue), Mode::sideBySide, 0.5, 0.2,
                                                QSize(206, 50));
    EXPECT_EQ(shown.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(103, 25), QColor(Qt::black));
    // B at full opacity, whatever the overlay opacity was.
    EXPECT_EQ(shown.pixelColor(150, 25), QColor(Qt::blue));
}

TEST(DualVideoViewTest, OverlayLeavesNoMaskOrDifferenceBehind)
{
    DualVideoView view;
    view.resize(100, 50);
    view.setFrames(solid(Qt::black), solid(Qt::white));
    view.setSwipe(0);
    for (const Mode mode : {Mode::swipe, Mode::heat}) {
        view.setMode(mode);
        // Each grab really paints the mode, so a mask or blend it left behind would show in the
        // overlay below.
        view.grab();
    }
    view.setOpacity(0.5);
    view.setMode(Mode::overlay);
    const QImage shown = view.grab().toImage();
    for (const int x : {5, 95}) {
        const QColor pixel = shown.pixelColor(x, 25);
        // White at half opacity over black is 255 × 0.5, about 128. Sampling near both edges would
        // reveal a swipe mask covering one side.
        EXPECT_NEAR(pixel.red(), 128, 2) << x;
    }
}

class VideoTimelineTest : public ::testing::Test {
protected:
    VideoTimelineTest()
        : video(std::make_unique<FakePlayerPort>(), std::make_unique<FakePlayerPort>()), timeline(video)
    {
        timeline.resize(200, 40);
    }

    // Declared before the timeline, which is built on it and so has to be destroyed first.
    DualVideo video;
    VideoTimeline timeline;
};

TEST_F(VideoTimelineTest, RangesAreClippedAndNeverThinnerThanThreePoints)
{
    video.setLoaded(10, 25);
    struct Case {
        VisualDiff::TimeRange range;
        QRectF rect;
    };
    // Ten seconds on 200 points is 20 points a second. {-2, 5} is cut to 0–5 s and gives 0–100;
    // {10, 10} would start at 200 and is moved back to 197 to keep its three points; the reversed
    // {2, 1} keeps its start at 40 and gets the least width.
    for (const Case& c : {Case{{-2, 5}, QRectF(0, 0, 100, 6)}, Case{{5, 15}, QRectF(100, 0, 100, 6)},
                          Case{{4, 4}, QRectF(80, 0, 3, 6)}, Case{{10, 10}, QRectF(197, 0, 3, 6)},
                          Case{{2, 1}, QRectF(40, 0, 3, 6)}}) {
        EXPECT_EQ(VideoTimeline::markerRect(c.range, timeline.span(), 200), c.rect)
            << c.range.start << "…" << c.range.end;
    }
}

TEST_F(VideoTimelineTest, BeforeTheDurationTheScaleIsAHundredthOfASecond)
{
    EXPECT_EQ(timeline.span(), 0.01);
    // The slider counts milliseconds: 0.01 s is 10, and the 8 s below are 8000.
    EXPECT_EQ(timeline.slider().maximum(), 10);
    EXPECT_EQ(VideoTimeline::markerRect({3, 4}, timeline.span(), 200), QRectF(197, 0, 3, 6));
    video.setLoaded(8, 25);
    EXPECT_EQ(timeline.slider().maximum(), 8000);
}

TEST_F(VideoTimelineTest, ClickingAMarkerSeeksThePairToItsClippedStart)
{
    video.setLoaded(10, 25);
    video.setOffset(1);
    timeline.setRanges({{-1, 2}, {6, 7}});
    const QRectF second = timeline.markerRect(1);
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, second.center().toPoint());
    // The middle of this marker stands for 6.5 s on the scale, yet the seek goes to the start of
    // the range. B then stands at 6 + 1 = 7 because of the offset.
    EXPECT_EQ(video.time(), 6);
    EXPECT_EQ(video.a().position(), 6);
    EXPECT_EQ(video.b().position(), 7);
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, timeline.markerRect(0).center().toPoint());
    EXPECT_EQ(video.time(), 0);
    EXPECT_EQ(timeline.slider().value(), 0);
}

} // namespace
} // namespace tarnwick::test
