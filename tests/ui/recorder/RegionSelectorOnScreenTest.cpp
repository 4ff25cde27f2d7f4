/*
 * Drives the one shared RegionSelector with simulated mouse and key events on its overlay windows
 * and checks what its completion is handed: a rectangle in desktop coordinates, or nothing. The
 * fixture's begin() starts a selection, waits until the overlays are exposed and collects the
 * answers in answers_; a drag, click or key on one overlay then ends it and the test reads
 * answers_. Because the selector outlives a test, the teardown ends whatever still runs. The pixel
 * tests grab an overlay as an image, two of them with a plain coloured window laid beneath it
 * first.
 */
#include "ui/recorder/RegionSelector.h"
#include "ui/recorder/RegionSelectorView.h"

#include "support/TwoScreens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class RegionSelectorTest : public ::testing::Test {
protected:
    // Runs while answers_ still exists, so a completion called from here can store its answer
    // without harm.
    void TearDown() override
    {
        // A selection left running would make the next test's begin() count as a second one, which
        // the selector ignores.
        RegionSelector::shared().finish(std::nullopt);
        // Deferred deletes wait for an event loop to handle them, and none runs between tests.
        // Sending them here destroys what was queued with deleteLater() before the next test looks
        // at the screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Begins a selection that keeps every answer it gets.
    void begin()
    {
        RegionSelector::shared().begin([this](const std::optional<QRectF>& region) { answers_.push_back(region); });
        // A failed assertion leaves begin() alone, not the test that called it, which then goes on
        // with an overlay that may not be showing.
        for (const QPointer<RegionSelectorView>& view : selector().windows())
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.data()));
    }
    static RegionSelector& selector() { return RegionSelector::shared(); }
    // Valid while a selection runs, since windows() is empty once it has ended. Fetch the overlay
    // anew after each begin() instead of keeping the reference.
    static RegionSelectorView& overlay(std::size_t index) { return *selector().windows().at(index); }

    // Both points are in the view's own coordinates. The pointer passes through the middle first,
    // so a drag from (10, 10) to (50, 50) also reports (30, 30), and the region has to follow more
    // than one move.
    static void drag(RegionSelectorView& view, QPoint from, QPoint to)
    {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, (from + to) / 2);
        QTest::mouseMove(&view, to);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    }

    // One entry for each selection that ended, in order; an entry without a value means that it
    // ended without a region.
    std::vector<std::optional<QRectF>> answers_;
};

TEST_F(RegionSelectorTest, EveryScreenGetsAnOverlayAndTheCrosshairShowsUntilTheEnd)
{
    begin();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(selector().windows().size(), std::size_t(screens.size()));
    ASSERT_GE(screens.size(), 2) << "the desktop has two screens";
    for (int index = 0; index < screens.size(); ++index) {
        const RegionSelectorView& view = overlay(std::size_t(index));
        EXPECT_TRUE(view.isVisible());
        EXPECT_EQ(view.screen(), screens[index]);
        EXPECT_EQ(view.geometry(), screens[index]->geometry());
    }
    // Asserted, not just expected, because the next line dereferences the cursor, which is null
    // when none has been pushed.
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);

    // One overlay gets the key, yet all of them must close, the cursor must go and a single empty
    // answer must come.
    QTest::keyClick(&overlay(0), Qt::Key_Escape);
    EXPECT_TRUE(selector().windows().empty());
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "the cursor pushed is popped";
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0]);
}

TEST_F(RegionSelectorTest, ClicksSmallDragsAndEscapeEndWithNothingOnEveryScreen)
{
    // The two narrow drags are 300 long one way and 15 the other, from 100 to 115, so one short
    // side is enough to refuse a region. Sixteen, the first size taken, has its own test below.
    const struct {
        const char* what;
        std::function<void(RegionSelectorView&)> act;
    } cases[] = {
        {"a click", [](RegionSelectorView& view) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(300, 300)); }},
        {"15 × 300", [](RegionSelectorView& view) { drag(view, {100, 100}, {115, 400}); }},
        {"300 × 15", [](RegionSelectorView& view) { drag(view, {100, 100}, {400, 115}); }},
        {"Escape", [](RegionSelectorView& view) { QTest::keyClick(&view, Qt::Key_Escape); }},
    };
    for (const auto& one : cases) {
        // Each case must account for exactly one answer, so those of the case before are dropped.
        answers_.clear();
        begin();
        // On the second screen's overlay, which ends the first's too.
        one.act(overlay(1));
        EXPECT_TRUE(selector().windows().empty()) << one.what;
        ASSERT_EQ(answers_.size(), 1u) << one.what;
        EXPECT_FALSE(answers_[0]) << one.what;
        EXPECT_FALSE(QGuiApplication::overrideCursor()) << one.what;
        // Clears this case's queued deletions, so that the next begin() doesn't start among
        // overlays that are already finished with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RegionSelectorTest, OtherKeysLeaveTheSelectionRunning)
{
    begin();
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Space, Qt::Key_Delete})
        QTest::keyClick(&overlay(0), key);
    // Neither the overlays nor the answers may have changed: a key that ended the selection would
    // leave an entry even if the region was empty.
    EXPECT_FALSE(selector().windows().empty());
    EXPECT_TRUE(answers_.empty());
    // A drag still chooses.
    drag(overlay(0), {10, 10}, {50, 50});
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0], QRectF(10, 10, 40, 40));
}

TEST_F(RegionSelectorTest, ADragOfExactlySixteenChoosesTheSameRegionBothWays)
{
    // answers_ is not cleared between the two selections, so the second drag's answer lands beside
    // the first and the two can be compared.
    begin();
    drag(overlay(0), {200, 150}, {216, 166});
    begin();
    drag(overlay(0), {216, 166}, {200, 150});
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(answers_[0], QRectF(200, 150, 16, 16));
    // The second drag runs up and to the left, by −16 each way. It must still give a rectangle
    // with its top left at (200, 150) and a positive size.
    EXPECT_EQ(answers_[1], answers_[0]);
}

TEST_F(RegionSelectorTest, ARegionOnTheSecondScreenComesInDesktopCoordinates)
{
    if (test::ranOnTwoScreens())
        return;
    begin();
    ASSERT_EQ(selector().windows().size(), 2u);
    // The sums below rest on this layout: the second screen begins at x 1440, so x 100 on its
    // overlay is 1540 on the desktop while y stays 100. The size is 300 − 100 by 250 − 100, or 200
    // × 150.
    ASSERT_EQ(overlay(1).geometry(), QRect(1440, 0, 1280, 800));
    drag(overlay(1), {100, 100}, {300, 250});
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0], QRectF(1540, 100, 200, 150));
}

TEST_F(RegionSelectorTest, ASecondBeginIsIgnoredAndTheFirstCompletionIsCalledOnce)
{
    int second = 0;
    begin();
    const std::size_t overlays = selector().windows().size();
    // Begun directly on the selector, with a completion of its own, so that a call to the wrong
    // one would show in the counter.
    selector().begin([&](const std::optional<QRectF>&) { ++second; });
    EXPECT_EQ(selector().windows().size(), overlays) << "no second set of overlays";
    drag(overlay(0), {100, 100}, {400, 300});
    // The drag has already ended the selection. A region unlike the dragged one is passed, so that
    // a late answer could not be mistaken for the right one.
    selector().finish(QRectF(1, 2, 30, 40));
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0], QRectF(100, 100, 300, 200));
    EXPECT_EQ(second, 0);
}

TEST_F(RegionSelectorTest, TheCompletionMayBeginTheNextSelection)
{
    int ended = 0;
    // The function captures itself by reference in order to pass itself on. The counter stops the
    // chain: the first end begins another selection, the second does not.
    std::function<void(const std::optional<QRectF>&)> again = [&](const std::optional<QRectF>&) {
        if (++ended == 1)
            selector().begin(again);
    };
    selector().begin(again);
    QTest::keyClick(&overlay(0), Qt::Key_Escape);
    // A selection begun inside the completion is not ignored as a second one, so the selector must
    // be done with the old selection before it calls the completion.
    EXPECT_FALSE(selector().windows().empty()) << "the second selection runs";
    EXPECT_TRUE(QGuiApplication::overrideCursor());
    QTest::keyClick(&overlay(0), Qt::Key_Escape);
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(QGuiApplication::overrideCursor()) << "pushed twice, popped twice";
}

// A window of one colour under the overlays.
class Backdrop : public QWidget {
public:
    // Without a frame the painted area fills the geometry, so points in the grabbed image can be
    // compared with places in this window.
    explicit Backdrop(QColor colour) : colour_(colour) { setWindowFlag(Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

TEST_F(RegionSelectorTest, TheDraggedRegionShowsTheScreenUndimmedAndTheRestDimmed)
{
    Backdrop backdrop(QColor(40, 160, 240));
    backdrop.setGeometry(0, 0, 1440, 900);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    // An exposed window may not have its colour on the screen yet, so it gets time before the
    // overlays cover it.
    QTest::qWait(300);
    begin();
    RegionSelectorView& view = overlay(0);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 300));
    // The button stays down: the region is looked at in the middle of the drag, since a release
    // would close the overlay.
    QTest::mouseMove(&view, QPoint(500, 600));
    const QImage shown = view.grab().toImage();
    const QColor inside = shown.pixelColor(300, 450);
    const QColor outside = shown.pixelColor(1000, 200);
    EXPECT_EQ(inside, QColor(40, 160, 240)) << "the region shows the screen as it is";
    // Black at 35 % leaves 65 % of the colour: blue 240 becomes 156 and green 160 becomes 104. The
    // margin of 3 allows for rounding.
    EXPECT_NEAR(outside.blue(), 240 * 0.65, 3) << "black at 35 % over the rest";
    EXPECT_NEAR(outside.green(), 160 * 0.65, 3);
    // Round it a light line, and a dark one outside that; inside, up to the
    // edge, the screen as it is.
    EXPECT_EQ(shown.pixelColor(300, 300), QColor(40, 160, 240));
    EXPECT_EQ(shown.pixelColor(100, 450), QColor(40, 160, 240));
    // The drag covers x 100 to 499 and y 300 to 599, so the light line lies one pixel beyond, at x
    // 99 and 500 and y 299 and 600. The dark line is one pixel further out, at 98 and 501, 298 and
    // 601.
    for (const QPoint light : {QPoint(300, 299), QPoint(300, 600), QPoint(99, 450), QPoint(500, 450)})
        EXPECT_GT(qGray(shown.pixel(light)), 200) << light.x() << "," << light.y();
    for (const QPoint dark : {QPoint(300, 298), QPoint(300, 601), QPoint(98, 450), QPoint(501, 450)})
        EXPECT_LT(qGray(shown.pixel(dark)), 60) << dark.x() << "," << dark.y();
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(500, 600));
}

TEST_F(RegionSelectorTest, TheHintShowsWhileTheRegionIsOnePointOrLessAcross)
{
    begin();
    RegionSelectorView& view = overlay(0);
    // Light pixels (the hint's text) about the middle of the screen.
    const auto hintPixels = [&] {
        const QImage shown = view.grab().toImage();
        int light = 0;
        // The box is 400 × 60 about (720, 450), the middle of a 1440 × 900 screen. The counting
        // needs a dark screen beneath, since any light pixel there would be taken for text.
        for (int y = 420; y < 480; ++y)
            for (int x = 520; x < 920; ++x)
                light += qGray(shown.pixel(x, y)) > 150;
        return light;
    };
    EXPECT_GT(hintPixels(), 50) << "before any drag";
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    // The region is now 1 wide and 300 high, so one side of a point or less is enough to keep the
    // hint.
    QTest::mouseMove(&view, QPoint(101, 400));
    EXPECT_GT(hintPixels(), 50) << "1 across";
    QTest::mouseMove(&view, QPoint(103, 400));
    EXPECT_EQ(hintPixels(), 0) << "3 across: the region, no hint";
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(103, 400));
}

TEST_F(RegionSelectorTest, ASelectionBegunAsTheLastEndsShowsTheScreenNotTheLastOverlay)
{
    Backdrop backdrop(QColor(40, 160, 240));
    backdrop.setGeometry(0, 0, 1440, 900);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    QTest::qWait(300);
    bool again = true;
    std::function<void(const std::optional<QRectF>&)> next = [&](const std::optional<QRectF>&) {
        // True the first time and false from then on, so the first end begins another selection
        // and later ones don't.
        if (std::exchange(again, false))
            selector().begin(next);
    };
    selector().begin(next);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay(0)));
    // The first overlay must really be on the screen, dim and all, or the test could not tell
    // whether the next selection took it for part of the screen.
    QTest::qWait(300);
    drag(overlay(0), {100, 100}, {500, 400});
    ASSERT_FALSE(selector().windows().empty()) << "the next selection runs";
    const QImage shown = overlay(0).grab().toImage();
    // The screen under it dimmed once: not the last overlay's dim dimmed
    // again, nor its undimmed region.
    for (const QPoint at : {QPoint(300, 250), QPoint(800, 600)}) {
        // The first point lies in the region just dragged, the second outside it. Both must read
        // blue 156: dimmed twice it would be about 101, and not dimmed at all 240, each well
        // beyond the margin.
        EXPECT_NEAR(shown.pixelColor(at).blue(), 240 * 0.65, 3) << at.x() << "," << at.y();
        EXPECT_NEAR(shown.pixelColor(at).green(), 160 * 0.65, 3) << at.x() << "," << at.y();
    }
}

} // namespace
} // namespace tarnwick
