/*
 * Checks how clicks become zoom windows, how the zoom factor runs through a window, and which part
 * of the picture is shown at a given time. Clicks give the windows, settings remove windows or
 * bound the depth, and the view combines the factor with the pointer's path. Views are in
 * fractions of the picture, so the whole of it is (0, 0, 1, 1).
 */
#include "capture/studio/StudioCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using Zoom = StudioCamera::Zoom;

void expectZooms(const QList<Zoom>& zooms, const QList<Zoom>& expected, const char* what)
{
    // A fatal failure leaves only this helper, not the calling test; it keeps the loop from
    // reading past the shorter list.
    ASSERT_EQ(zooms.size(), expected.size()) << what;
    for (qsizetype at = 0; at < zooms.size(); ++at) {
        EXPECT_NEAR(zooms[at].start, expected[at].start, 1e-9) << what;
        EXPECT_NEAR(zooms[at].end, expected[at].end, 1e-9) << what;
    }
}

CursorTrack clicksAt(QList<double> times, QList<CursorTrack::Point> points = {})
{
    CursorTrack track;
    // Clicks sit at the centre of the picture, so a view that strays from the middle owes it to
    // the points.
    for (const double t : times)
        track.clicks.append({t, 0.5, 0.5, -1});
    track.points = std::move(points);
    return track;
}

TEST(StudioCamera, ClicksBecomeZoomWindows)
{
    // A window runs from 0.9 s before a click to 2.1 s after, clipped to the recording. Clicks at
    // 5 and 7.5 give 4.1–7.1 and 6.6–9.6, which overlap and merge. A click at −1 would reach to
    // 1.1, yet it counts for nothing because the click itself is outside.
    const struct {
        const char* what;
        QList<double> clicks;
        double duration;
        QList<Zoom> zooms;
    } cases[] = {
        {"close clicks merge", {5, 7.5}, 60, {{4.1, 9.6}}},
        {"clicks 4.5 s apart stay two", {9.5, 5}, 60, {{4.1, 7.1}, {8.6, 11.6}}},
        {"near the start", {0.2}, 60, {{0, 2.3}}},
        {"near the end", {59.95}, 60, {{59.05, 60}}},
        {"outside the recording", {60.5, -1}, 60, {}},
        {"a window of 0.1 s is dropped", {0.1}, 0.1, {}},
    };
    for (const auto& each : cases)
        expectZooms(StudioCamera::autoZooms(each.clicks, each.duration), each.zooms, each.what);
}

TEST(StudioCamera, TheZoomEasesInHoldsAndEasesOut)
{
    const StudioCamera camera(clicksAt({5, 7.5}), {true, {}, 1.8}, 60);
    expectZooms(camera.zooms(), {{4.1, 9.6}}, "merged");
    // Easing takes 0.6 s at either end, from 4.1 to 4.7 and from 9.0 to 9.6. Halfway in, at 4.4,
    // the factor is halfway between 1 and 1.8.
    const struct {
        double t;
        double factor;
    } cases[] = {{4.0, 1}, {4.1, 1}, {4.4, 1.4}, {4.7, 1.8}, {7, 1.8}, {9.0, 1.8}, {9.6, 1}, {9.7, 1}};
    for (const auto& each : cases)
        EXPECT_NEAR(camera.zoom(each.t), each.factor, 1e-9) << each.t;
    EXPECT_GT(camera.zoom(4.2), 1);
    EXPECT_LT(camera.zoom(4.2), 1.4);
}

TEST(StudioCamera, SettingsDropZoomsAndBoundTheDepth)
{
    const CursorTrack track = clicksAt({5, 20});
    expectZooms(StudioCamera(track, {true, {4.1}, 1.8}, 60).zooms(), {{19.1, 22.1}}, "the zoom keyed 4.1 skipped");
    expectZooms(StudioCamera(track, {false, {}, 1.8}, 60).zooms(), {}, "automatic zooms off");
    expectZooms(StudioCamera(std::nullopt, {true, {}, 1.8}, 60).zooms(), {}, "no track");
    EXPECT_EQ(StudioCamera(track, {true, {}, 0.5}, 60).depth(), 1);
    EXPECT_EQ(StudioCamera(track, {true, {}, std::nan("")}, 60).depth(), 1);
    const StudioCamera flat(track, {true, {}, 0.5}, 60);
    EXPECT_EQ(flat.view(6), QRectF(0, 0, 1, 1)) << "depth 1 always shows the whole picture";
    // The key is the window's start rounded to a tenth, so a skipped zoom is still found when
    // arithmetic leaves the start a hair off 4.1.
    EXPECT_EQ(StudioCamera::key({4.1000000000000005, 7}), 4.1);
    EXPECT_EQ(StudioCamera::key({0.25, 7}), 0.3) << "halves away from zero";
}

TEST(StudioCamera, TheViewFollowsTheFocusInsideThePicture)
{
    // The pointer rests near the top-right corner all along.
    const CursorTrack resting = clicksAt({5}, {{0, 0.95, 0.1, 0}, {30, 0.95, 0.1, 0}});
    const StudioCamera camera(resting, {true, {}, 2}, 60);
    ASSERT_TRUE(camera.focusPath());
    // At 5.5 the zoom is fully in, so the view is half the picture wide. Centred on the pointer it
    // would start at x 0.95 − 0.25 = 0.7 and y 0.1 − 0.25 = −0.15; it is held inside at 0.5 and 0.
    const QRectF view = camera.view(5.5);
    EXPECT_NEAR(view.x(), 0.5, 1e-9);
    EXPECT_NEAR(view.y(), 0, 1e-9);
    EXPECT_NEAR(view.width(), 0.5, 1e-9);
    EXPECT_NEAR(view.height(), 0.5, 1e-9);
    EXPECT_EQ(camera.view(40), QRectF(0, 0, 1, 1)) << "unzoomed";

    const StudioCamera centred(clicksAt({5}), {true, {}, 2}, 60);
    EXPECT_FALSE(centred.focusPath()) << "clicks without points";
    EXPECT_EQ(centred.zooms().size(), 1);
    const QRectF middle = centred.view(5.5);
    EXPECT_NEAR(middle.x(), 0.25, 1e-9);
    EXPECT_NEAR(middle.y(), 0.25, 1e-9);
    EXPECT_NEAR(middle.width(), 0.5, 1e-9);
}

} // namespace
} // namespace tarnwick
