/*
 * Tests the studio timeline in two ways: by the rectangles that layout() computes for a given
 * width, and by what mouse events do to the model's style and playhead. The fixture's project
 * lasts 60 seconds, so an x divided by 10 is a time. Restyles wait on a manual clock that stands
 * still during a test, which lets the tests count them. Presses in the zoom row at the top reach
 * the zooms; those on the bar below take a trim handle or seek.
 */
#include "ui/studio/StudioTimeline.h"

#include "capture/studio/StudioModel.h"
#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

// The studio's timeline over a model of a minute-long recording, 600
// points wide (10 points a second), driven by presses, moves and releases.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Timeline = ::tarnwick::StudioTimeline;
using Zoom = StudioCamera::Zoom;

class StudioTimeline : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        StudioRender::Project project;
        project.url = QUrl::fromLocalFile(temp.path() + u"/rec.mov"_s);
        project.source.size = {1920, 1080};
        project.source.duration = 60;
        CursorTrack track;
        track.clicks = {{10, 0, 0, -1}, {30, 0, 0, -1}};
        project.track = track;
        model.setProject(project);
        view.resize(600, 42);
        view.show();
    }
    // Wakes the restyles still waiting and lets them end, so none is left asleep on the clock when
    // the model goes.
    void TearDown() override
    {
        clock->advance(1s);
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    // y defaults to 27, the middle of the bar, which runs from 12 to 42. Events go straight to the
    // view, so x may lie outside it, as in a drag that leaves the window. Qt reports the buttons
    // still held, so a release carries none.
    void mouse(QEvent::Type type, double x, double y = 27)
    {
        const QPointF at(x, y);
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // Presses at the first x, moves through the others, releases at the last.
    void drag(const QList<double>& xs, double y = 27)
    {
        mouse(QEvent::MouseButtonPress, xs.first(), y);
        for (const double x : xs.mid(1))
            mouse(QEvent::MouseMove, x, y);
        mouse(QEvent::MouseButtonRelease, xs.last(), y);
    }
    // Restyles waiting on the clock.
    qsizetype restyles() const { return clock->sleeps().size(); }
    // Setting the style may itself add a restyle, so callers count from after this call.
    void trim(double start, std::optional<double> end)
    {
        StudioStyle style = model.style();
        style.trimStart = start;
        style.trimEnd = end;
        model.setStyle(style);
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    StudioModel model{clock};
    // Declared after the model it refers to, and so destroyed before it. 30 is the height of the
    // bar; the zoom row adds 12 above it.
    Timeline view{model, 30};
};

TEST_F(StudioTimeline, WithoutAProjectEverythingSitsAtTheStart)
{
    StudioModel empty(clock);
    Timeline bare(empty, 30);
    const Timeline::Layout layout = bare.layout(600);
    // The duration is held above 0, so times can still be divided by it.
    EXPECT_EQ(layout.duration, 0.001);
    EXPECT_TRUE(layout.clicks.isEmpty());
    EXPECT_EQ(layout.endHandle.center().x(), 0);
    EXPECT_EQ(layout.trimmedEnd, QRectF(0, 12, 600, 30));
    EXPECT_EQ(bare.height(), 42) << "the bar and the zoom row";
}

TEST_F(StudioTimeline, ShortThingsKeepTheirLeastWidths)
{
    // At 10 points a second the zoom would be 0 wide, the cut 0.1, the speed 0.5 and the selection
    // 1.5. The first is widened to 6, the others to 2.
    model.setAllZooms({{20, 20}});
    StudioStyle style = model.style();
    style.cuts = {{5, 5.01}};
    style.speeds = {{40, 40.05, 2}};
    model.setStyle(style);
    model.setMarkIn(50);
    model.setMarkOut(50.15);
    const Timeline::Layout layout = view.layout(600);
    ASSERT_EQ(layout.zooms.size(), 1);
    EXPECT_EQ(layout.zooms[0].rect, QRectF(200, 0, 6, 8));
    ASSERT_EQ(layout.cuts.size(), 1);
    EXPECT_EQ(layout.cuts[0], QRectF(50, 12, 2, 30));
    ASSERT_EQ(layout.speeds.size(), 1);
    EXPECT_EQ(layout.speeds[0], QRectF(400, 34, 2, 8)) << "8 high, 11 below the bar's centre";
    ASSERT_TRUE(layout.selection);
    EXPECT_EQ(layout.selection->width(), 2);
    // Marks 4 by 4, centred on the bar at 10 and 30 seconds: 100 - 2 = 98 and 27 - 2 = 25.
    EXPECT_EQ(layout.clicks, (QList<QRectF>{{98, 25, 4, 4}, {298, 25, 4, 4}}));
}

TEST_F(StudioTimeline, AZoomClickedWhileZoomIsOffStaysOffUntilZoomIsOn)
{
    model.setAllZooms({{12.34, 15}});
    StudioStyle style = model.style();
    style.autoZoom = false;
    model.setStyle(style);
    mouse(QEvent::MouseButtonPress, 130, 4);
    mouse(QEvent::MouseButtonRelease, 130, 4);
    // A zoom is remembered by its start rounded to a tenth, 12.34 as 12.3. The click is recorded
    // even though the zooms are switched off as a whole.
    EXPECT_EQ(model.style().skippedZooms, QList<double>{12.3});
    EXPECT_FALSE(view.layout(600).zooms[0].on);
    EXPECT_EQ(view.layout(600).zooms[0].tip, "Zoom off — click to turn on");

    style = model.style();
    style.autoZoom = true;
    model.setStyle(style);
    EXPECT_FALSE(view.layout(600).zooms[0].on) << "still skipped";
    mouse(QEvent::MouseButtonPress, 130, 4);
    mouse(QEvent::MouseButtonRelease, 130, 4);
    EXPECT_TRUE(model.style().skippedZooms.isEmpty());
    EXPECT_TRUE(view.layout(600).zooms[0].on);
    EXPECT_EQ(view.layout(600).zooms[0].tip, "Zoom — click to turn off");
}

// An off zoom can still be clicked: its edge stands apart from what lies
// around it by 3:1 in both appearances, though its fill is faint.
TEST_F(StudioTimeline, AnOffZoomIsEdgedToBeSeenInBothAppearances)
{
    model.setAllZooms({{12.34, 15}});
    StudioStyle style = model.style();
    style.autoZoom = false;
    model.setStyle(style);
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        const Timeline::ZoomMark mark = view.layout(600).zooms.value(0);
        ASSERT_FALSE(mark.on);
        // Drawn over the card it lies on in the sheet.
        QImage shown(view.size(), QImage::Format_RGB32);
        shown.fill(Theme::elevated().resolve());
        // DrawChildren alone leaves out the window background, which would otherwise paint over
        // the card's colour.
        view.render(&shown, {}, {}, QWidget::DrawChildren);
        const QRect whole = mark.rect.toAlignedRect();
        // The top edge's straight middle, and the card just beside the mark.
        const QColor edge = shown.pixelColor(whole.center().x(), whole.top());
        const QColor ground = shown.pixelColor(whole.left() - 3, whole.top());
        // The mask drops the alpha byte that QRgb carries above the colour. The 0.01 allows for
        // rounding to 8-bit channels.
        EXPECT_GE(Theme::contrastRatio(ThemeColor(edge.rgb() & 0xFFFFFF), ThemeColor(ground.rgb() & 0xFFFFFF)),
                  3.0 - 0.01)
            << (dark ? "dark" : "light") << " " << edge.name().toStdString() << " on "
            << ground.name().toStdString();
    }
    Theme::setDark(false);
}

TEST_F(StudioTimeline, ZoomsOfOneKeyTurnTogether)
{
    // 12.34 and 12.26 both round to 12.3. Their marks overlap at x 125, and one click there turns
    // both off with a single entry. The list keeps the order of the clicks, so 40 comes first.
    model.setAllZooms({{12.34, 13}, {12.26, 20}, {40, 42}});
    mouse(QEvent::MouseButtonPress, 410, 4);
    mouse(QEvent::MouseButtonRelease, 410, 4);
    mouse(QEvent::MouseButtonPress, 125, 4);
    mouse(QEvent::MouseButtonRelease, 125, 4);
    const Timeline::Layout layout = view.layout(600);
    EXPECT_FALSE(layout.zooms[0].on);
    EXPECT_FALSE(layout.zooms[1].on);
    EXPECT_FALSE(layout.zooms[2].on);
    EXPECT_EQ(model.style().skippedZooms, (QList<double>{40, 12.3}));
}

TEST_F(StudioTimeline, HandlesStopHalfASecondApartAndRestyleOnceOnRelease)
{
    // In the first case 450 means 45 s, which is held to 30 - 0.5 = 29.5. In the third, 59.96 is
    // close enough to the end to count as no trim, so trimEnd is cleared while the playhead stays
    // at 59.96.
    const struct {
        const char* what;
        double trimStart;
        std::optional<double> trimEnd;
        double from;  // x of the press, on a handle
        QList<double> moves;
        double start;
        std::optional<double> end;
        double playhead;
    } cases[] = {
        {"the start beyond the end", 0, 30.0, 0, {100, 450}, 29.5, 30.0, 29.5},
        {"the end beyond the start", 20, std::nullopt, 600, {400, 50}, 20, 20.5, 20.5},
        {"the end near the recording's end", 0, 30.0, 300, {500, 599.6}, 0, std::nullopt, 59.96},
        {"the end past the recording's end", 0, 30.0, 300, {700}, 0, std::nullopt, 60},
        {"the start before the recording", 20, std::nullopt, 200, {-80}, 0, std::nullopt, 0},
    };
    for (const auto& each : cases) {
        trim(each.trimStart, each.trimEnd);
        // Read after trim(), so only the drag's own restyle is counted.
        const qsizetype before = restyles();
        mouse(QEvent::MouseButtonPress, each.from);
        for (const double x : each.moves)
            mouse(QEvent::MouseMove, x);
        EXPECT_EQ(restyles(), before) << each.what << ": nothing is rebuilt during the drag";
        EXPECT_EQ(model.style().trimStart, each.start) << each.what;
        EXPECT_EQ(model.style().trimEnd, each.end) << each.what;
        EXPECT_NEAR(model.time(), each.playhead, 1e-9) << each.what;
        mouse(QEvent::MouseButtonRelease, each.moves.last());
        EXPECT_EQ(restyles(), before + 1) << each.what;
    }
}

TEST_F(StudioTimeline, AHandlePressedWithoutMovingChangesNothing)
{
    trim(10, 30.0);
    const qsizetype before = restyles();
    // The handle stands at 100 and the pointer stays within 0.8 points of it, too little to count
    // as a drag, so the start does not creep to 10.04 or 10.08.
    drag({100.4, 100.8});
    EXPECT_EQ(model.style().trimStart, 10);
    EXPECT_EQ(restyles(), before);
    EXPECT_EQ(model.time(), 0) << "a press on a handle does not scrub";
}

TEST_F(StudioTimeline, TheBarSeeksWherePressedAndDragsHeldToTheRecording)
{
    const struct {
        const char* what;
        QList<double> xs;
        double time;
    } cases[] = {
        {"a click", {150}, 15},
        {"a drag along the bar", {150, 250, 333}, 33.3},
        {"dragged left of the bar", {150, -50}, 0},
        {"dragged right of the bar", {150, 700}, 60},
    };
    trim(0, std::nullopt);
    for (const auto& each : cases) {
        // The handles lie at 0 and 600; these presses are clear of them.
        mouse(QEvent::MouseButtonPress, each.xs.first());
        EXPECT_NEAR(model.time(), each.xs.first() / 10, 1e-9) << each.what << ": the press seeks at once";
        for (const double x : each.xs.mid(1))
            mouse(QEvent::MouseMove, x);
        EXPECT_NEAR(model.time(), each.time, 1e-9) << each.what;
        mouse(QEvent::MouseButtonRelease, each.xs.last());
    }
    // Dragging past the left end, over the start handle, does not pick it up: what the press hit
    // decides the whole drag.
    EXPECT_EQ(model.style().trimStart, 0);
}

TEST_F(StudioTimeline, ItIsNamedByItsZooms)
{
    model.setAllZooms({{1, 3}, {10, 12}});
    EXPECT_EQ(view.accessibleName(), "Timeline, 2 zooms");
}

} // namespace
} // namespace tarnwick
