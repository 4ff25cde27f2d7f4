/*
 * Sends mouse events to the overlay and reads its drawing back as an image, to check that marks
 * held in fractions of the picture land on the right points and that drags turn points back into
 * fractions. The model's style and selection are shared by all of it: selected() stores a mark and
 * selects it, the overlay shows it, drag() moves it, and stored() reads what was written. While a
 * drag runs the overlay keeps its own moved mark; the model changes at the release.
 */
#include "ui/studio/StudioMarkOverlay.h"

#include "capture/studio/StudioModel.h"
#include "capture/studio/StudioScene.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"
#include "ui/kit/SignalColors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The overlay over the studio's preview: where it draws the selected mark
// for a given canvas, picture and zoom, and what its drags write. The
// model holds a project of a 2000 × 1000 picture lasting a minute; with no
// padding the picture fills the canvas (2160 × 1080), so an overlay of
// 1000 × 500 shows it whole.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Kind = StudioMark::Kind;
using Overlay = ::tarnwick::StudioMarkOverlay;

class StudioMarkOverlay : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        model = std::make_unique<StudioModel>(clock);
        StudioRender::Project project;
        project.source.size = QSizeF(2000, 1000);
        project.source.duration = 60;
        model->setProject(project);
        StudioStyle style;
        // Without padding the whole overlay is picture, so fractions turn into points by 1000
        // across and 500 down: (0.3, 0.12) is (300, 60). The numbers in the tests rest on this.
        style.padding = 0;
        model->setStyle(style);
        overlay = std::make_unique<Overlay>(*model);
        overlay->resize(1000, 500);
        overlay->show();
    }
    void TearDown() override
    {
        // The overlay refers to the model and goes first. Moving the clock on then wakes what a
        // write left asleep on it, and the loop runs until no sleeper remains, so nothing of this
        // test runs on into the next.
        overlay.reset();
        model.reset();
        clock->advance(std::chrono::seconds(1));
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    // A mark of `kind` between the two unit points, selected.
    StudioMark& selected(Kind kind, double x, double y, double x2, double y2)
    {
        StudioMark mark;
        mark.id = QUuid::createUuid();
        mark.kind = kind;
        mark.start = 40;
        mark.end = 45;
        mark.x = x;
        mark.y = y;
        mark.x2 = x2;
        mark.y2 = y2;
        StudioStyle style = model->style();
        style.annotations.append(mark);
        model->setStyle(style);
        model->setSelectedAnnotation(mark.id);
        // Returns the fixture's copy, which does not follow later writes; use stored() for those.
        // That reads the first annotation, so a test selecting a second mark clears the list
        // before.
        return mark_ = mark;
    }
    const StudioMark& stored() const { return model->style().annotations.first(); }
    void drag(QPoint from, QPoint by)
    {
        QTest::mousePress(overlay.get(), Qt::LeftButton, {}, from);
        for (const QPoint step : {from + by / 2, from + by}) {
            // Built by hand so that the move is sure to carry the held left button. There are two
            // moves on purpose: each position has to be measured from the press, because adding up
            // the distances would turn a drag by 100 into 50 + 100 = 150.
            QMouseEvent move(QEvent::MouseMove, QPointF(step), overlay->mapToGlobal(QPointF(step)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(overlay.get(), &move);
        }
        QTest::mouseRelease(overlay.get(), Qt::LeftButton, {}, from + by);
    }
    // Counts the sleeps asked of the clock, as a write from the overlay leads to one. setStyle()
    // adds none: after SetUp() and selected() the count is still 0.
    qsizetype restyles() const { return clock->sleeps().size(); }
    // What the overlay draws over a clear picture.
    QImage drawn() const
    {
        QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Drawing the children only leaves out the window's background, so a pixel the overlay did
        // not paint stays fully transparent. The image has the overlay's size, which makes its
        // pixels the overlay's points.
        overlay->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::unique_ptr<StudioModel> model;
    std::unique_ptr<Overlay> overlay;
    StudioMark mark_;
};

TEST_F(StudioMarkOverlay, TheFramesFitTheCanvasAndFollowTheRenderersVideoRectangle)
{
    // The canvas is twice as wide as high and is centred in what is left over: (1200 - 1000) / 2 =
    // 100 at the side, or (700 - 500) / 2 = 100 above.
    const struct {
        const char* what;
        QSize overlay;
        double padding;
        QRectF video;
    } cases[] = {
        {"the picture fills the overlay", {1000, 500}, 0, {0, 0, 1000, 500}},
        {"a wider overlay centres the canvas", {1200, 500}, 0, {100, 0, 1000, 500}},
        {"a taller one too", {1000, 700}, 0, {0, 100, 1000, 500}},
    };
    for (const auto& each : cases) {
        StudioStyle style = model->style();
        style.padding = each.padding;
        model->setStyle(style);
        const std::optional<Overlay::Frames> frames = overlay->videoFrames(each.overlay);
        ASSERT_TRUE(frames) << each.what;
        EXPECT_NEAR(frames->video.x(), each.video.x(), 1e-9) << each.what;
        EXPECT_NEAR(frames->video.y(), each.video.y(), 1e-9) << each.what;
        EXPECT_NEAR(frames->video.width(), each.video.width(), 1e-9) << each.what;
        EXPECT_NEAR(frames->video.height(), each.video.height(), 1e-9) << each.what;
        EXPECT_EQ(frames->view, QRectF(0, 0, 1, 1)) << each.what << ": no zoom";
    }

    // With the default padding the video sits where the renderer puts it.
    const StudioStyle padded;
    model->setStyle(padded);
    const StudioRender::Scene scene(padded, std::nullopt, {}, QSizeF(2000, 1000), 60, QFont());
    // The expected rectangle is worked out from the renderer's own scene, so that the preview and
    // the export cannot drift apart. No offset is added, which is right only because the canvas
    // has the same shape as 1000 × 500.
    const double scale = 1000.0 / scene.canvas().width();
    const QRectF expected(QRectF(scene.frame()).topLeft() * scale, QSizeF(scene.frame().size()) * scale);
    const QRectF video = overlay->videoFrames(QSizeF(1000, 500))->video;
    EXPECT_NEAR(video.left(), expected.left(), 1e-9);
    EXPECT_NEAR(video.top(), expected.top(), 1e-9);
    EXPECT_NEAR(video.width(), expected.width(), 1e-9);

    EXPECT_FALSE(overlay->videoFrames(QSizeF(0, 500)));
    model->setProject(std::nullopt);
    EXPECT_FALSE(overlay->videoFrames(QSizeF(1000, 500))) << "no project, no frames";
}

TEST_F(StudioMarkOverlay, ATextMarksOutlineAndHandlesLieOnItsCorners)
{
    selected(Kind::text, 0.3, 0.12, 0.7, 0.22);
    const Overlay::Frames frames = *overlay->videoFrames(overlay->size());
    EXPECT_EQ(Overlay::place(frames, 0.3, 0.12), QPointF(300, 60));
    EXPECT_EQ(Overlay::place(frames, 0.7, 0.22), QPointF(700, 110));
    const QImage image = drawn();
    const QColor orange = signalOrange();
    // The handles: white discs ringed in orange, centred on the corners.
    EXPECT_EQ(image.pixelColor(300, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(700, 110), QColor(Qt::white));
    // The dashed edge, drawn inside the box: on at its start, off past 5.
    // Dashes of 5 on, 4 off from the corner: 319…324 is the third.
    EXPECT_EQ(image.pixelColor(321, 61), orange) << "the top edge, drawn inside the box";
    EXPECT_LT(image.pixelColor(316, 61).alpha(), 3) << "a gap between dashes";
    EXPECT_LT(image.pixelColor(321, 58).alpha(), 3) << "nothing outside the box";
    EXPECT_LT(image.pixelColor(320, 65).alpha(), 3) << "inside the box the picture shows";
    EXPECT_LT(image.pixelColor(200, 200).alpha(), 3);
}

TEST_F(StudioMarkOverlay, BoxesAreDrawnBetweenTheirPointsInAnyOrderAndAtLeastEightPointsAcross)
{
    EXPECT_EQ(Overlay::box({700, 110}, {300, 60}), QRectF(300, 60, 400, 50));
    // A box that is too small grows to the right and downwards from its top left corner; it is not
    // centred on its points.
    EXPECT_EQ(Overlay::box({400, 200}, {400, 200}), QRectF(400, 200, 8, 8));
    EXPECT_EQ(Overlay::box({400, 200}, {500, 202}), QRectF(400, 200, 100, 8));

    selected(Kind::blur, 0.7, 0.22, 0.3, 0.12);
    // The second handle stays on its own corner: dragging it moves x2, y2.
    drag({300, 60}, {50, 25});
    // 50 of 1000 points across and 25 of 500 down are both 0.05, added to 0.3 and 0.12.
    EXPECT_DOUBLE_EQ(stored().x2, 0.35);
    EXPECT_DOUBLE_EQ(stored().y2, 0.17);
    EXPECT_DOUBLE_EQ(stored().x, 0.7);
}

TEST_F(StudioMarkOverlay, EachGripMovesItsPointsAndTheReleaseWritesOnce)
{
    // Moving the box by (100, -50) adds 0.1 to both x and takes 0.1 from both y. The first handle
    // is pressed 3 points beside its centre and must not jump to the pointer: 0.3 - 0.4 is exactly
    // -0.1. Marks may leave the picture, so values below 0 and above 1 are kept as they are.
    const struct {
        const char* what;
        QPoint from;
        QPoint by;
        double x, y, x2, y2;
    } cases[] = {
        {"the box moves both points", {500, 85}, {100, -50}, 0.4, 0.02, 0.8, 0.12},
        {"the first handle its own", {303, 62}, {-400, 0}, -0.1, 0.12, 0.7, 0.22},
        {"the second handle its own", {700, 110}, {400, 500}, 0.3, 0.12, 1.1, 1.22},
    };
    for (const auto& each : cases) {
        StudioStyle style = model->style();
        style.annotations.clear();
        model->setStyle(style);
        selected(Kind::text, 0.3, 0.12, 0.7, 0.22);
        const qsizetype before = restyles();
        drag(each.from, each.by);
        EXPECT_NEAR(stored().x, each.x, 1e-12) << each.what;
        EXPECT_NEAR(stored().y, each.y, 1e-12) << each.what;
        EXPECT_NEAR(stored().x2, each.x2, 1e-12) << each.what;
        EXPECT_NEAR(stored().y2, each.y2, 1e-12) << each.what;
        EXPECT_EQ(restyles(), before + 1) << each.what << ": one write at the release";
        EXPECT_FALSE(overlay->dragging());
    }
}

TEST_F(StudioMarkOverlay, OnlyTheOutlineMovesWhileTheDragRuns)
{
    selected(Kind::text, 0.3, 0.12, 0.7, 0.22);
    QTest::mousePress(overlay.get(), Qt::LeftButton, {}, QPoint(500, 85));
    QMouseEvent move(QEvent::MouseMove, QPointF(600, 85), overlay->mapToGlobal(QPointF(600, 85)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overlay.get(), &move);
    EXPECT_TRUE(overlay->dragging());
    EXPECT_DOUBLE_EQ(overlay->shownMark()->x, 0.4);
    EXPECT_DOUBLE_EQ(stored().x, 0.3) << "the model is written at the release only";
    EXPECT_EQ(restyles(), 0);
    QTest::mouseRelease(overlay.get(), Qt::LeftButton, {}, QPoint(600, 85));
    EXPECT_DOUBLE_EQ(stored().x, 0.4);
}

TEST_F(StudioMarkOverlay, APressWithoutMovementAndADragOnAnArrowsLineWriteNothing)
{
    selected(Kind::text, 0.3, 0.12, 0.7, 0.22);
    QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, QPoint(500, 85));
    EXPECT_EQ(restyles(), 0);
    EXPECT_EQ(stored().x, 0.3);

    StudioStyle style = model->style();
    style.annotations.clear();
    model->setStyle(style);
    const qsizetype before = restyles();
    // The arrow runs from (300, 150) to (500, 250), so the first drag starts on the middle of its
    // line and the second on its end handle.
    selected(Kind::arrow, 0.3, 0.3, 0.5, 0.5);
    drag({400, 200}, {100, 100});
    EXPECT_EQ(stored().x, 0.3) << "the line carries no drag";
    EXPECT_EQ(restyles(), before);
    drag({500, 250}, {100, 0});
    EXPECT_DOUBLE_EQ(stored().x2, 0.6) << "the end handle does";
    EXPECT_DOUBLE_EQ(stored().x, 0.3);
}

TEST_F(StudioMarkOverlay, WhileZoomedTheMarkFollowsTheViewAndDragsScaleWithIt)
{
    CursorTrack track;
    track.points = {{0, 0.5, 0.5, 0}, {60, 0.5, 0.5, 0}};
    track.clicks = {{5, 0.5, 0.5, -1}};
    StudioRender::Project project = *model->project();
    project.track = track;
    model->setProject(project);
    StudioStyle style = model->style();
    style.zoomDepth = 2;
    model->setStyle(style);
    model->setTime(5.5);
    const Overlay::Frames frames = *overlay->videoFrames(overlay->size());
    // At depth 2 the view is 1 / 2 = 0.5 wide and, around a pointer resting at 0.5, begins at 0.5
    // - 0.25 = 0.25. A point is placed within that view: (0.5 - 0.25) / 0.5 × 1000 = 500.
    EXPECT_NEAR(frames.view.x(), 0.25, 1e-9);
    EXPECT_NEAR(frames.view.width(), 0.5, 1e-9);
    const QPointF middle = Overlay::place(frames, 0.5, 0.5);
    EXPECT_NEAR(middle.x(), 500, 1e-6);
    EXPECT_NEAR(middle.y(), 250, 1e-6);
    const QPointF corner = Overlay::place(frames, 0.25, 0.25);
    EXPECT_NEAR(corner.x(), 0, 1e-6);
    EXPECT_NEAR(corner.y(), 0, 1e-6);

    selected(Kind::blur, 0.25, 0.25, 0.5, 0.5);
    drag({500, 250}, {1000, 0});
    EXPECT_NEAR(stored().x2, 1.0, 1e-9) << "A's full width is half the picture";
    EXPECT_NEAR(stored().x, 0.25, 1e-9);

    // The zoom begins at 4.1, ahead of the click at 5, and is skipped by that start. `style` was
    // copied before the mark was added, so setting it also drops the mark, which is no longer
    // needed.
    style.skippedZooms = {4.1};
    model->setStyle(style);
    EXPECT_EQ(overlay->videoFrames(overlay->size())->view, QRectF(0, 0, 1, 1)) << "a skipped zoom shows all";
}

TEST_F(StudioMarkOverlay, NothingSelectedOrAMarkGoneDrawsNothingAndLetsPressesThrough)
{
    EXPECT_FALSE(overlay->shownMark());
    QImage image = drawn();
    EXPECT_EQ(image.pixelColor(300, 60).alpha(), 0);

    const StudioMark mark = selected(Kind::text, 0.3, 0.12, 0.7, 0.22);
    EXPECT_TRUE(overlay->shownMark()) << "shown though the playhead is before the mark's time";
    model->removeAnnotation(mark.id);
    // Selects the id again after the removal, so the overlay has to look the mark up and cannot
    // rely on the selection being empty.
    model->setSelectedAnnotation(mark.id);
    EXPECT_FALSE(overlay->shownMark()) << "a deleted mark";
    // Sent by hand so that its accepted flag can be read afterwards. Qt passes a press the widget
    // ignores on to its parent, which is how it can reach the picture.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(500, 85), overlay->mapToGlobal(QPointF(500, 85)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overlay.get(), &press);
    EXPECT_FALSE(press.isAccepted()) << "the press is the picture's";
}

} // namespace
} // namespace tarnwick
