/*
 * Builds studio scenes from a style, an optional cursor track and a video size, then compares what
 * the scene derived from them with values worked out in the tests. The first part covers the
 * cursor path, the shadow picture, the decoded cursor shapes and the zoom, each depending on
 * whether a track or enough padding is present. The rest covers the mapping from unit coordinates
 * to canvas pixels and the cache of rendered captions, which threads share. Expected numbers come
 * from closed formulas or from the track's own smoothing, so a changed constant in the scene shows
 * up here.
 */
#include "capture/studio/StudioScene.h"

#include "StudioFixtures.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// Gives 21 points in steps of 0.1 from 0 to 2. One coordinate cycles through 0, 0.2, 0.4, 0.6 and
// 0.8 and then jumps back to 0, while the other climbs slowly to 0.8.
CursorTrack wanderingTrack()
{
    CursorTrack track;
    for (int step = 0; step <= 20; ++step)
        track.points.append({step * 0.1, (step % 5) * 0.2, step * 0.04, 0});
    track.areaWidth = 1440;
    return track;
}

TEST(StudioScene, TheCursorPathIsTheTrackSmoothedByTheStyle)
{
    const CursorTrack track = wanderingTrack();
    const struct {
        const char* what;
        double smoothing;
        std::optional<double> lag;  // none: the raw track
    } cases[] = {
        {"off", 0, std::nullopt},
        {"0.001 is still off", 0.001, std::nullopt},
        {"half", 0.5, 0.135},
        {"full", 1, 0.25},
        {"beyond 1 acts as 1", 3, 0.25},
    };
    // Half smoothing gives a lag of 0.135, not half of 0.25, so the lag is not proportional to the
    // setting. A setting of 3 gives the same lag as 1.
    for (const auto& each : cases) {
        StudioStyle style = test::plainStyle();
        style.cursorSmoothing = each.smoothing;
        const auto scene = test::sceneOf(style, track, {320, 180});
        ASSERT_TRUE(scene->cursorPath()) << each.what;
        // The expected path comes from the track's own smoothing, so this pins the lag and the
        // 1/60 step the scene passes on, not the filter itself.
        const CursorTrack expected = each.lag ? track.smoothed(*each.lag, 1.0 / 60) : track;
        EXPECT_EQ(scene->cursorPath()->points, expected.points) << each.what;
        // Smoothing yields a second path; the track held by the scene stays as it was given.
        EXPECT_EQ(*scene->track(), track) << each.what;
    }
}

TEST(StudioScene, TheShadowNeedsBothShadowAndPadding)
{
    const struct {
        double shadow;
        double padding;
        bool drawn;
    } cases[] = {
        {0.01, 0.08, false}, {0.02, 0.08, true}, {0.6, 0.005, false}, {0.6, 0.006, true}, {0, 0, false},
    };
    // The cases sit close on both sides of each limit: a shadow of 0.02 is drawn and 0.01 is not,
    // padding of 0.006 is enough and 0.005 is not.
    for (const auto& each : cases) {
        StudioStyle style;
        style.shadow = each.shadow;
        style.padding = each.padding;
        style.outputSize = 180;
        const auto scene = test::sceneOf(style, std::nullopt, {320, 180});
        EXPECT_EQ(scene->shadow().has_value(), each.drawn) << each.shadow << " " << each.padding;
        if (scene->shadow()) {
            // The picture is as large as the canvas, so canvas coordinates can be used on it
            // directly, as the next test does with the frame.
            EXPECT_EQ(scene->shadow()->size(), scene->canvas());
        }
    }
}

TEST(StudioScene, TheShadowFallsOffBelowTheVideoLikeAGaussian)
{
    StudioStyle style;
    style.shadow = 1;
    style.padding = 0.2;
    style.outputSize = 360;
    const auto scene = test::sceneOf(style, std::nullopt, {640, 360});
    ASSERT_TRUE(scene->shadow());
    const QImage& shadow = *scene->shadow();
    const QRect frame = scene->frame();
    const double m = 360;
    // With m = 360 sigma is 12.6 pixels, and the shadow lies 4.32 pixels lower than the frame.
    const double sigma = 0.035 * m;
    // The shadow's rectangle is the frame moved 0.012 × m down; below its
    // lower edge a blurred straight edge falls as erfc.
    const double edge = frame.top() + frame.height() + 0.012 * m;
    const double peak = 0.55;
    for (const double beyond : {-1.0, 0.0, 0.5, 1.0, 2.0, 3.0}) {
        const double y = edge + beyond * sigma;
        // On the edge erfc(0) is 1, giving 0.55 × 0.5 = 0.275; one sigma below it is about 0.087,
        // and three sigmas below almost nothing.
        const double expected = peak * 0.5 * std::erfc(beyond / std::sqrt(2.0));
        // The column is the middle of the frame, away from the corners, where two blurred edges
        // would multiply. Rounding down to a row costs little: next to the edge one row changes
        // alpha by about 0.017, within the tolerance.
        const double alpha = shadow.pixelColor(frame.center().x(), int(std::floor(y))).alphaF();
        EXPECT_NEAR(alpha, expected, 0.03) << beyond << " sigmas below";
    }
    EXPECT_EQ(shadow.pixelColor(frame.center().x(), 4).alpha(), 0) << "far above the video";
    // QColor::rgb() reports an opaque alpha, so the mask leaves just the colour to compare.
    EXPECT_EQ(shadow.pixelColor(frame.center()).rgb() & 0xFFFFFF, 0u) << "black";
}

TEST(StudioScene, WithoutATrackThereIsNoCursorAndNoZoom)
{
    StudioStyle style;
    // Automatic zoom is switched on, so the missing track alone is what leaves the camera on the
    // whole picture.
    style.autoZoom = true;
    const auto scene = test::sceneOf(style, std::nullopt, {320, 180});
    EXPECT_FALSE(scene->cursorPath());
    EXPECT_TRUE(scene->cursors().isEmpty());
    EXPECT_TRUE(scene->camera().zooms().isEmpty());
    EXPECT_FALSE(scene->drawsCursor());
    EXPECT_EQ(scene->camera().view(3), QRectF(0, 0, 1, 1));
}

TEST(StudioScene, CursorShapesAreDecodedInOrder)
{
    CursorTrack track = wanderingTrack();
    QImage arrow(8, 12, QImage::Format_ARGB32);
    arrow.fill(Qt::red);
    // The second shape cannot be decoded. It must leave an empty entry rather than vanish, so that
    // positions in the scene's list still match those in the track's.
    track.cursors = {{test::pngOf(arrow), 0, 0, 8, 12}, {"not a png", 0, 0, 8, 8}};
    track.cursorSeparate = true;
    const auto scene = test::sceneOf(test::plainStyle(), track, {320, 180});
    ASSERT_EQ(scene->cursors().size(), 2);
    ASSERT_TRUE(scene->cursors()[0]);
    EXPECT_EQ(scene->cursors()[0]->size(), QSize(8, 12));
    EXPECT_FALSE(scene->cursors()[1]);
    EXPECT_TRUE(scene->drawsCursor());
    // The same shapes and points, but no separate cursor: having decoded pictures is not enough
    // for the scene to draw one.
    track.cursorSeparate = false;
    EXPECT_FALSE(test::sceneOf(test::plainStyle(), track, {320, 180})->drawsCursor());
}

// A point is taken relative to the view, divided by the view's size and stretched over the frame.
// For {0.75, 0.5} in the quarter view, (0.75 − 0.5) / 0.5 = 0.5 across and (0.5 − 0.25) / 0.5 =
// 0.5 down, so it lands at 100 + 0.5 × 800 = 500 both ways.
TEST(StudioScene, UnitPointsMapThroughTheZoomView)
{
    StudioStyle style = test::plainStyle();
    style.padding = 0.1;
    const auto scene = test::sceneOf(style, std::nullopt, {1000, 1000});
    const QRect frame = scene->frame();  // (100, 100, 800, 800)
    ASSERT_EQ(frame, QRect(100, 100, 800, 800));
    const QRectF whole(0, 0, 1, 1);
    const QRectF quarter(0.5, 0.25, 0.5, 0.5);
    EXPECT_EQ(scene->mapPoint({0, 0}, whole), QPointF(100, 100));
    EXPECT_EQ(scene->mapPoint({1, 1}, whole), QPointF(900, 900));
    EXPECT_EQ(scene->mapPoint({0.75, 0.5}, quarter), QPointF(500, 500));
    EXPECT_EQ(scene->mapPoint({0.5, 0.25}, quarter), QPointF(100, 100));
    StudioMark mark;
    mark.x = 0.75;
    mark.y = 0.75;
    mark.x2 = 0.25;
    mark.y2 = 0.5;
    // The mark's second point lies left of and above its first. The result must still have a
    // positive size: x from 300 to 700 and y from 500 to 700.
    EXPECT_EQ(scene->markRect(mark, whole), QRectF(300, 500, 400, 200)) << "points either way round";
}

TEST(StudioScene, RendersOfTheSameTextOnTwoThreadsMakeOneEntry)
{
    const auto scene = test::sceneOf(test::plainStyle(), std::nullopt, {640, 360});
    std::atomic<int> ready = 0;
    QImage made[2];
    auto ask = [&](int which) {
        ++ready;
        // Both threads wait here until the other has arrived, so that the two requests for a text
        // not yet cached are likely to run at the same time.
        while (ready < 2)
            std::this_thread::yield();
        made[which] = *scene->captionPicture(u"Both threads at once"_s);
    };
    std::thread first(ask, 0);
    std::thread second(ask, 1);
    first.join();
    second.join();
    EXPECT_EQ(scene->textCacheCount(), 1);
    // Copies of a QImage share their cache key, while two separate renders would differ. Equal
    // keys therefore show that both callers got the one stored picture, which the count alone
    // would not.
    EXPECT_EQ(made[0].cacheKey(), made[1].cacheKey());
}

TEST(StudioScene, TheTextCacheIsEmptiedOncePast200)
{
    const auto scene = test::sceneOf(test::plainStyle(), std::nullopt, {640, 360});
    // The limit is looked at before a new text is added: the 201st finds 200 entries and joins
    // them, the next new one finds 201, empties the cache and stays there alone.
    for (int text = 0; text < 201; ++text)
        ASSERT_TRUE(scene->captionPicture(QString::number(text)));
    EXPECT_EQ(scene->textCacheCount(), 201);
    const QImage kept = *scene->captionPicture(u"7"_s);
    EXPECT_EQ(scene->textCacheCount(), 201) << "a found text adds nothing";
    EXPECT_EQ(kept.cacheKey(), scene->captionPicture(u"7"_s)->cacheKey());
    ASSERT_TRUE(scene->captionPicture(u"one more"_s));
    EXPECT_EQ(scene->textCacheCount(), 1);
    EXPECT_FALSE(scene->captionPicture(QString()));
    EXPECT_EQ(scene->textCacheCount(), 1) << "what is not drawn is not kept";
}

} // namespace
} // namespace tarnwick
