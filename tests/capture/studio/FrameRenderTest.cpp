#include "capture/studio/StudioScene.h"

#include "StudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using test::cellColor;
using test::channelDistance;

const QSize kHd(1920, 1080);
const QRgb kMagenta = qRgb(255, 0, 255);

// Blends `over` at `alpha` onto `under`, as the renderer's opacity does.
QRgb blend(QRgb over, double alpha, QRgb under)
{
    auto mix = [&](int a, int b) { return int(std::lround(a * alpha + b * (1 - alpha))); };
    return qRgb(mix(qRed(over), qRed(under)), mix(qGreen(over), qGreen(under)), mix(qBlue(over), qBlue(under)));
}

// A pointer resting at the middle of the picture for a minute, drawn as a
// 20-point magenta square whose hot spot is its top-left corner.
CursorTrack restingTrack(QList<double> clicks = {}, bool separate = true)
{
    CursorTrack track;
    for (int second = 0; second <= 60; ++second)
        track.points.append({double(second), 0.5, 0.5, 0});
    for (const double t : clicks)
        track.clicks.append({t, 0.5, 0.5, -1});
    QImage cursor(20, 20, QImage::Format_ARGB32);
    cursor.fill(kMagenta);
    track.cursors = {{test::pngOf(cursor), 0, 0, 20, 20}};
    track.areaWidth = 1920;
    track.cursorSeparate = separate;
    return track;
}

StudioStyle hdStyle()
{
    StudioStyle style = test::plainStyle();
    style.cursorSmoothing = 0;
    style.cursorScale = 1;
    return style;
}

TEST(FrameRender, WithoutZoomTheVideoFillsItsFrame)
{
    StudioStyle style = test::plainStyle();
    style.padding = 0.1;
    const QImage grid = test::gridFrame({320, 180});
    const auto scene = test::sceneOf(style, std::nullopt, {320, 180});
    const QRect frame = scene->frame();
    ASSERT_EQ(frame, QRect(32, 18, 256, 144));  // scaled by 0.8
    const QImage out = scene->render(grid, nullptr, 3);
    ASSERT_EQ(out.size(), QSize(320, 180));
    // Source cell (c, r) spans 32 × 32 canvas pixels from the frame's corner.
    for (const QPoint cell : {QPoint(0, 0), QPoint(7, 3), QPoint(3, 2)}) {
        const QPointF middle = QPointF(frame.topLeft()) + QPointF(cell.x() * 32 + 16, cell.y() * 32 + 16);
        EXPECT_LE(channelDistance(test::pixelAt(out, middle), cellColor(cell.x(), cell.y()).rgb()), 1) << cell.x();
    }
    EXPECT_EQ(out.pixel(frame.left(), frame.top()), cellColor(0, 0).rgb()) << "square corners reach the edge";
    EXPECT_EQ(out.pixel(5, 5), qRgb(0x20, 0x40, 0x60)) << "the backdrop around it";
    EXPECT_EQ(out.pixel(frame.right() + 2, frame.center().y()), qRgb(0x20, 0x40, 0x60));
}

TEST(FrameRender, AZoomOfThreeGrowsMarksAndRingsTwiceAndTheCursorThrice)
{
    StudioStyle style = hdStyle();
    style.autoZoom = true;
    style.zoomDepth = 3;
    style.clickRings = true;
    const StudioMark mark =
        test::markOf(StudioMark::Kind::text, QRectF(QPointF(0.1, 0.1), QPointF(0.3, 0.2)), 0, 60, u"Zoom"_s, 0x0000FF);
    style.annotations = {mark};
    // The clicks at 5 and 6 hold the zoom at 3 from 4.7 to 7.5 s; the
    // first one's ring is gone by 6.
    const auto scene = test::sceneOf(style, restingTrack({5, 6}), kHd);
    ASSERT_NEAR(scene->camera().zoom(6), 3, 1e-9);
    const QImage grid = test::gridFrame(kHd, 120);
    const QImage out = scene->render(grid, nullptr, 6);
    // The view is the middle third: the canvas's corner shows source
    // (640, 360), in cell (5, 3); the centre source (960, 540), cell (8, 4).
    EXPECT_EQ(out.pixel(10, 10), cellColor(5, 3).rgb());
    EXPECT_EQ(out.pixel(800, 500), cellColor(7, 4).rgb());
    // The cursor: 20 points of a 1920-point area × 3 = 60 pixels from the
    // tip at the centre.
    EXPECT_EQ(out.pixel(1015, 595), kMagenta);
    EXPECT_NE(out.pixel(1025, 560), kMagenta);
    // The ring of the click at 6 has a radius of 10 × 2 = 20: its stroke
    // lies 16.8 pixels out, white at 0.85 over the video.
    const QRgb under = cellColor(7, 4).rgb();
    EXPECT_LE(channelDistance(out.pixel(943, 540), blend(qRgb(255, 255, 255), 0.85, under)), 3);
    EXPECT_LE(channelDistance(out.pixel(936, 540), under), 2) << "nothing beyond the ring";
    // The mark's font is the one of a zoom of 2.
    ASSERT_EQ(scene->textCacheCount(), 1);
    const QRectF view = scene->camera().view(6);
    EXPECT_TRUE(scene->markPicture(mark, scene->markRect(mark, view), 2, view));
    EXPECT_EQ(scene->textCacheCount(), 1);
    // Without the zoom the cursor is 20 pixels and the ring 10.
    const QImage later = scene->render(grid, nullptr, 30);
    EXPECT_EQ(later.pixel(975, 555), kMagenta);
    EXPECT_NE(later.pixel(985, 545), kMagenta);
}

TEST(FrameRender, RingsGrowFadeAndEndAfterAHalfSecond)
{
    StudioStyle style = hdStyle();
    style.clickRings = true;
    CursorTrack track = restingTrack();
    track.cursorSeparate = false;
    track.clicks = {{2.0, 0.25, 0.5, -1}, {2.1, 0.75, 0.5, -1}};
    const auto scene = test::sceneOf(style, track, kHd);
    const QImage black = test::solidFrame(kHd, Qt::black);
    const QPointF first(480, 540);
    const QPointF second(1440, 540);
    const QImage atClick = scene->render(black, nullptr, 2.0);
    // Radius 10: the stroke 8.4 out at 0.85, the disc inside at 0.28 × 0.85.
    EXPECT_NEAR(qRed(test::pixelAt(atClick, first + QPointF(8.4, 0))), 0.85 * 255, 3);
    EXPECT_NEAR(qRed(test::pixelAt(atClick, first + QPointF(0, 0))), 0.28 * 0.85 * 255, 3);
    EXPECT_EQ(qRed(test::pixelAt(atClick, first + QPointF(12, 0))), 0);
    EXPECT_NEAR(test::changedArea(atClick, black).center().x(), 480, 1) << "only the first ring yet";
    // Both at 2.1: the first one larger and fainter.
    const QImage both = scene->render(black, nullptr, 2.1);
    EXPECT_GT(test::differingPixels(both, black, QRect(400, 460, 160, 160)), 0);
    EXPECT_GT(test::differingPixels(both, black, QRect(1360, 460, 160, 160)), 0);
    const QRect grown = test::changedArea(both, black, 2) & QRect(0, 0, 960, 1080);
    EXPECT_GT(grown.width(), 20);
    for (const double t : {2.66, 2.7, 5.0})
        EXPECT_EQ(scene->render(black, nullptr, t), scene->render(black, nullptr, 1.0)) << t;
    EXPECT_TRUE(test::changedArea(scene->render(black, nullptr, 2.54), black).isValid()) << "still there";
}

TEST(FrameRender, MarksShowOverClosedIntervalsWithoutMotionAndOpenOnesWithIt)
{
    const QImage grid = test::gridFrame(kHd, 120);
    StudioMark mark =
        test::markOf(StudioMark::Kind::text, QRectF(QPointF(0.4, 0.4), QPointF(0.6, 0.6)), 1, 2, u"Here"_s, 0x00AA00);
    const auto bare = test::sceneOf(hdStyle(), std::nullopt, kHd);
    const QImage video = bare->render(grid, nullptr, 1);
    const struct {
        StudioMark::Motion motion;
        double t;
        bool shown;
    } cases[] = {
        {StudioMark::Motion::none, 1, true},   {StudioMark::Motion::none, 2, true},
        {StudioMark::Motion::none, 0.99, false}, {StudioMark::Motion::none, 2.01, false},
        {StudioMark::Motion::fade, 1, false},  {StudioMark::Motion::fade, 2, false},
        {StudioMark::Motion::fade, 1.5, true}, {StudioMark::Motion::slide, 1.5, true},
    };
    for (const auto& each : cases) {
        StudioStyle style = hdStyle();
        mark.motion = each.motion;
        style.annotations = {mark};
        const auto scene = test::sceneOf(style, std::nullopt, kHd);
        const QImage out = scene->render(grid, nullptr, each.t);
        EXPECT_EQ(test::changedArea(out, video).isValid(), each.shown) << int(each.motion) << " at " << each.t;
    }
}

TEST(FrameRender, TheFirstCaptionShowsHalfOpenAtItsPlace)
{
    const QImage grid = test::gridFrame(kHd, 120);
    const QList<CaptionLine> lines{{1, 2, u"First line"_s}, {1.5, 3, u"Second, longer line"_s}};
    StudioStyle style = hdStyle();
    style.captions = true;
    style.padding = 0.2;
    const auto bare = test::sceneOf(hdStyle(), std::nullopt, kHd);
    const auto scene = test::sceneOf(style, std::nullopt, kHd, lines);
    const auto uncaptioned = [&] {
        StudioStyle off = style;
        off.captions = false;
        return test::sceneOf(off, std::nullopt, kHd, lines);
    }();
    const QImage atStart = scene->render(grid, nullptr, 1);
    const QImage plain = uncaptioned->render(grid, nullptr, 1);
    const std::optional<QImage> box = scene->captionPicture(u"First line"_s);
    ASSERT_TRUE(box);
    const QRect area = test::changedArea(atStart, plain);
    // Centred, its lower edge at 0.94 of the height (6 % above the bottom),
    // over the padding: captions are not held inside the video.
    EXPECT_NEAR(area.center().x(), 960, 1.5);
    EXPECT_NEAR(area.width(), box->width(), 2);
    EXPECT_NEAR(area.bottom() + 1, 0.94 * 1080, 1.5);
    EXPECT_NEAR(area.top(), 0.94 * 1080 - box->height(), 1.5);
    EXPECT_GT(area.bottom(), scene->frame().bottom());
    // Both lines cover 1.5: only the first is drawn.
    EXPECT_EQ(test::changedArea(scene->render(grid, nullptr, 1.5), plain), area);
    // At its end the next line shows; after the last, none.
    const QRect second = test::changedArea(scene->render(grid, nullptr, 2), plain);
    EXPECT_GT(second.width(), area.width());
    EXPECT_FALSE(test::changedArea(scene->render(grid, nullptr, 3), plain).isValid());
    // At the top its upper edge is 6 % below the top.
    style.captionPlace = StudioStyle::CaptionPlace::top;
    const QRect top = test::changedArea(test::sceneOf(style, std::nullopt, kHd, lines)->render(grid, nullptr, 1), plain);
    EXPECT_NEAR(top.top(), 0.06 * 1080, 1.5);
    // A font reaching 80 % of the width draws no caption: 40 × 38.4 = 1536.
    style.captionScale = 38.4;
    EXPECT_FALSE(test::sceneOf(style, std::nullopt, kHd, lines)->captionPicture(u"First line"_s));
    style.captionScale = 38.3;
    EXPECT_TRUE(test::sceneOf(style, std::nullopt, kHd, lines)->captionPicture(u"x"_s));
    EXPECT_EQ(bare->render(grid, nullptr, 1), test::sceneOf(hdStyle(), std::nullopt, kHd)->render(grid, nullptr, 1));
}

TEST(FrameRender, BlurMarksSoftenTheVideoUnlessTwoPixelsOrLess)
{
    const QImage grid = test::gridFrame(kHd, 120);
    const QImage video = test::sceneOf(hdStyle(), std::nullopt, kHd)->render(grid, nullptr, 1);
    auto blurredBy = [&](double left, double width) {
        const StudioMark blur = test::markOf(StudioMark::Kind::blur, QRectF(QPointF(left / 1920, 0.3), QPointF((left + width) / 1920, 0.5)), 0, 10);
        StudioStyle style = hdStyle();
        style.annotations = {blur};
        return test::sceneOf(style, std::nullopt, kHd)->render(grid, nullptr, 5);
    };
    EXPECT_EQ(blurredBy(359, 2), video) << "2 pixels wide";
    const QImage soft = blurredBy(300, 120);  // across the cells' edge at 360
    const QRect area = test::changedArea(soft, video);
    ASSERT_TRUE(area.isValid());
    EXPECT_TRUE(QRect(300, 324, 120, 216).contains(area)) << "only inside its rectangle";
    // At the edge the two cells' colours meet halfway.
    const int red = qRed(soft.pixel(360, 400));
    EXPECT_GT(red, qRed(cellColor(2, 3).rgb()) + 3);
    EXPECT_LT(red, qRed(cellColor(3, 3).rgb()) - 3);
    // Blur against the video's edge repeats the edge: no dark rim.
    const QImage atEdge = blurredBy(0, 60);
    EXPECT_LE(channelDistance(atEdge.pixel(0, 400), cellColor(0, 3).rgb()), 2);
}

TEST(FrameRender, MarksRingsAndCursorStayInsideTheRoundedVideo)
{
    StudioStyle style = hdStyle();
    style.padding = 0.1;
    style.corner = 0.05;
    style.shadow = 0.8;
    style.clickRings = true;
    const StudioMark mark = test::markOf(StudioMark::Kind::text, QRectF(QPointF(-0.2, 0.4), QPointF(0.2, 0.6)), 0, 10,
                                          u"Spilling over the edge"_s, 0xFFFFFF);
    style.annotations = {mark};
    CursorTrack track = restingTrack();
    track.clicks = {{1, 0, 0, -1}};  // the video's top-left corner
    for (CursorTrack::Point& point : track.points)
        point.x = 0.999;  // the cursor hangs over the right edge
    const QImage grid = test::gridFrame(kHd, 120);
    const auto scene = test::sceneOf(style, track, kHd);
    StudioStyle bareStyle = style;
    bareStyle.annotations.clear();
    const auto bare = test::sceneOf(bareStyle, std::nullopt, kHd);
    const QImage out = scene->render(grid, nullptr, 1);
    const QImage video = bare->render(grid, nullptr, 1);
    const QRect frame = scene->frame();
    QImage outside = out;
    QImage outsideVideo = video;
    {
        QPainter a(&outside);
        a.fillRect(frame, Qt::black);
        QPainter b(&outsideVideo);
        b.fillRect(frame, Qt::black);
    }
    EXPECT_EQ(outside, outsideVideo) << "nothing drawn past the frame";
    EXPECT_TRUE(test::changedArea(out, video).isValid());
    // The corner of the frame shows the backdrop, the rounded ring at the
    // corner click included; a radius in, the video.
    const double radius = scene->cornerRadius();
    ASSERT_NEAR(radius, 54, 1e-9);
    EXPECT_EQ(out.pixel(frame.topLeft()), video.pixel(frame.topLeft()));
    EXPECT_LE(channelDistance(out.pixel(frame.topLeft()), out.pixel(frame.topLeft() - QPoint(1, 1))), 3);
    EXPECT_GT(channelDistance(out.pixel(frame.topLeft()), cellColor(0, 0).rgb()), 20);
    EXPECT_LE(channelDistance(video.pixel(frame.topLeft() + QPoint(54, 54)), cellColor(0, 0).rgb()), 1);
    // The shadow darkens the backdrop just below the video.
    const QPoint below(frame.center().x(), frame.bottom() + 6);
    EXPECT_LT(qGray(out.pixel(below)), qGray(scene->background().pixel(below)) - 10);
}

TEST(FrameRender, TheBubbleShowsOverThePaddingAndNeedsAFrame)
{
    StudioStyle style = hdStyle();
    style.padding = 0.2;
    style.cameraSpot = CameraSpot::bottomRight;
    style.cameraMirror = false;
    const QImage grid = test::gridFrame(kHd, 120);
    const QImage camera = test::solidFrame({640, 480}, Qt::red);
    const auto scene = test::sceneOf(style, std::nullopt, kHd);
    const QImage without = scene->render(grid, nullptr, 1);
    const QImage with = scene->render(grid, &camera, 1);
    const QRectF bubble = scene->bubbleRect();
    EXPECT_EQ(test::pixelAt(with, bubble.center()), qRgb(255, 0, 0));
    EXPECT_FALSE(scene->frame().contains(bubble.center().toPoint())) << "over the padding";
    EXPECT_EQ(test::pixelAt(with, bubble.topLeft() + QPointF(2, 2)), test::pixelAt(without, bubble.topLeft() + QPointF(2, 2)))
        << "a circle leaves its square's corners";
    style.cameraVisible = false;
    EXPECT_EQ(test::sceneOf(style, std::nullopt, kHd)->render(grid, &camera, 1), without);
}

TEST(FrameRender, TheCursorIsDrawnOnlyWhenItWasLeftOutOfTheVideo)
{
    const QImage grid = test::gridFrame(kHd, 120);
    const QImage video = test::sceneOf(hdStyle(), std::nullopt, kHd)->render(grid, nullptr, 3);
    const QImage drawn = test::sceneOf(hdStyle(), restingTrack(), kHd)->render(grid, nullptr, 3);
    // The hot spot, the shape's top-left corner, on the tip.
    EXPECT_EQ(drawn.pixel(960, 540), kMagenta);
    EXPECT_EQ(drawn.pixel(979, 559), kMagenta);
    EXPECT_EQ(drawn.pixel(959, 539), video.pixel(959, 539));
    EXPECT_EQ(test::changedArea(drawn, video), QRect(960, 540, 20, 20));
    EXPECT_EQ(test::sceneOf(hdStyle(), restingTrack({}, false), kHd)->render(grid, nullptr, 3), video);
    CursorTrack broken = restingTrack();
    broken.cursors[0].png = "broken";
    EXPECT_EQ(test::sceneOf(hdStyle(), broken, kHd)->render(grid, nullptr, 3), video);
    CursorTrack outOfRange = restingTrack();
    for (CursorTrack::Point& point : outOfRange.points)
        point.c = 7;  // counts as shape 0
    EXPECT_EQ(test::sceneOf(hdStyle(), outOfRange, kHd)->render(grid, nullptr, 3), drawn);
}

TEST(FrameRender, AnOpaqueScreenFrameDrawsAsOneWithAlpha)
{
    // Opaque frames copy only the backdrop around the video: the result
    // must not tell the two apart, shadow and rounded corners included.
    StudioStyle style = hdStyle();
    style.padding = 0.07;
    style.corner = 0.04;
    style.shadow = 0.7;
    style.aspect = StudioStyle::Aspect::square;
    const QImage grid = test::gridFrame(kHd, 120);
    const auto scene = test::sceneOf(style, std::nullopt, kHd);
    EXPECT_EQ(scene->render(grid.convertToFormat(QImage::Format_RGB32), nullptr, 1), scene->render(grid, nullptr, 1));
}

TEST(FrameRender, AMissingScreenFrameIsBlackAndTheResultIsCanvasSized)
{
    StudioStyle style = hdStyle();
    style.aspect = StudioStyle::Aspect::square;
    style.outputSize = 200;
    style.padding = 0.1;
    const auto scene = test::sceneOf(style, std::nullopt, {640, 360});
    const QImage out = scene->render(QImage(), nullptr, 0);
    EXPECT_EQ(out.size(), QSize(200, 200));
    EXPECT_EQ(out.pixel(100, 100), qRgb(0, 0, 0));
    // A screen frame of another size is fitted all the same.
    const QImage other = scene->render(test::solidFrame({100, 50}, Qt::green), nullptr, 0);
    EXPECT_EQ(other.pixel(scene->frame().center()), qRgb(0, 255, 0));
}

} // namespace
} // namespace tarnwick
