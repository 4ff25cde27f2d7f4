/*
 * Checks which scroll areas count as active, for how long, and what is repainted when that ends. A
 * touch, given directly or caused by a wheel or a moving bar once the fader is installed, marks
 * the area and starts the timer; a tick clears the marks whose hold is over by the clock. Tests
 * move a manual clock and call tick() themselves, so no hold is waited for in real time.
 * Installing also changes the application's style, which has to be undone when the fader goes.
 */
#include "ui/kit/ScrollerFader.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/PaintRegions.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QPaintEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

class ScrollerFaderTest : public testing::Test {
protected:
    // An area never touched has no such property; the invalid QVariant then reads as false.
    bool active(const QAbstractScrollArea& area) const
    {
        return area.property(ScrollerFader::kActiveProperty).toBool();
    }

    // One notch downwards at the widget's centre. sendEvent delivers before it returns, so the
    // effect can be checked at once.
    void wheel(QWidget& over)
    {
        const QPointF at = QRectF(over.rect()).center();
        QWheelEvent event(at, over.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&over, &event);
    }

    // Declared before the fader, which is built from it and shares it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ScrollerFader fader{clock};
};

TEST_F(ScrollerFaderTest, InstallingGivesTransientBarsOnceAndASecondInstallDoesNothing)
{
    EXPECT_FALSE(fader.isInstalled());
    fader.install();
    ASSERT_TRUE(fader.isInstalled());
    QStyle* style = QApplication::style();
    EXPECT_EQ(style->styleHint(QStyle::SH_ScrollBar_Transient), 1);
    fader.install();
    EXPECT_EQ(QApplication::style(), style) << "no second style";

    // One filter: a wheel touches its area once, whatever the installs.
    QScrollArea area;
    auto* label = new QLabel("tall");
    // Much taller than the area's 200, so there is something to scroll.
    label->setMinimumSize(200, 2000);
    area.setWidget(label);
    area.resize(200, 200);
    area.show();
    wheel(*label);
    EXPECT_TRUE(active(area));
    EXPECT_EQ(fader.activeCount(), 1);
}

TEST_F(ScrollerFaderTest, AWheelOverAChildMarksItsScrollAreaAndABarsValueDoesToo)
{
    fader.install();
    QScrollArea area;
    auto* label = new QLabel("tall");
    label->setMinimumSize(200, 2000);
    area.setWidget(label);
    area.resize(200, 200);
    area.show();
    QListWidget list;
    for (int i = 0; i < 200; ++i)
        list.addItem(QString::number(i));
    list.resize(200, 200);
    list.show();
    QWidget plain;
    plain.show();

    // No scroll area holds this widget, so its wheel neither marks anything nor starts the timer.
    wheel(plain);
    EXPECT_EQ(fader.activeCount(), 0);
    EXPECT_FALSE(fader.isTicking());
    wheel(*label);
    EXPECT_TRUE(active(area));
    EXPECT_FALSE(active(list));
    EXPECT_TRUE(fader.isTicking());
    // Only the value changes here, with no wheel event.
    list.verticalScrollBar()->setValue(30);
    EXPECT_TRUE(active(list));
    EXPECT_EQ(fader.activeCount(), 2);
}

TEST_F(ScrollerFaderTest, AreasStayActiveUntilTheirHoldAndTheTimerStopsAfterTheLastExpiry)
{
    // Nothing is installed in this test: touch() and tick() work without the event filter.
    QScrollArea first;
    QScrollArea second;
    auto third = std::make_unique<QScrollArea>();
    fader.touch(first);
    fader.touch(*third);
    clock->advance(1500ms);
    fader.touch(second);
    // Only 1.5 s after its touch, so its hold cannot be what removes it.
    third.reset();
    fader.tick();
    EXPECT_EQ(fader.activeCount(), 2) << "a closed area is dropped at the next tick";
    clock->advance(700ms);
    fader.tick();
    EXPECT_FALSE(active(first)) << "2.2 s after its last touch";
    EXPECT_TRUE(active(second));
    EXPECT_TRUE(fader.isTicking());
    // The second area was touched at 1.5 s and the clock now stands at 3.6 s: 2.1 s is still
    // within the hold, while 2.2 s was past it for the first. The next step makes it 2.9 s.
    clock->advance(1400ms);
    fader.tick();
    EXPECT_TRUE(active(second));
    clock->advance(800ms);
    fader.tick();
    EXPECT_FALSE(active(second));
    EXPECT_EQ(fader.activeCount(), 0);
    EXPECT_FALSE(fader.isTicking());
    fader.touch(first);
    EXPECT_TRUE(fader.isTicking()) << "the next touch starts the timer again";
}

TEST_F(ScrollerFaderTest, AfterTheLastScrollTheListRepaintsOnlyUnderTheBarAndOnlyWhenTheHoldEnds)
{
    fader.install();
    QListWidget list;
    for (int row = 0; row < 300; ++row)
        list.addItem(QString::number(row));
    list.resize(300, 400);
    list.show();
    // A window that is not exposed gets no paint events, and the checks below would then prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, int(test::kEventWait.count())));
    QScrollBar& bar = *list.verticalScrollBar();
    // A held Page Down: the bar's value moves, which touches the list.
    for (int press = 0; press < 5; ++press)
        bar.setValue(bar.value() + 20);
    // The scroll's own drawing is over before the hold is watched.
    QTest::qWait(50);
    ASSERT_TRUE(active(list));
    // Starts recording only now, so the drawing caused by the scroll is not counted.
    test::PaintRegions viewport(*list.viewport());

    // Four steps make 2.0 s, just within the hold; the fifth below makes 2.5 s and ends it. Events
    // are processed after each tick so that an update it asked for is painted and recorded.
    for (int tick = 0; tick < 4; ++tick) {
        clock->advance(500ms);
        fader.tick();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(active(list));
    EXPECT_TRUE(viewport.regions.isEmpty()) << "a tick within the hold drew the list";

    clock->advance(500ms);
    fader.tick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(active(list));
    // The repaint seen 2.3 s after a held Page Down: the bar fading.
    EXPECT_FALSE(viewport.regions.isEmpty());
    // Painted regions are in the viewport's coordinates, so the bar's corner goes through the
    // list's coordinates to the viewport's.
    const QRect strip(list.viewport()->mapFrom(&list, bar.mapTo(&list, QPoint(0, 0))), bar.size());
    for (const QRegion& painted : viewport.regions)
        EXPECT_TRUE(strip.contains(painted.boundingRect())) << "only the rows under the fading bar";
}

TEST_F(ScrollerFaderTest, AFaderThatGoesLeavesTheStyleItFound)
{
    // The name is kept and not the pointer, since QApplication may delete a style when another
    // replaces it.
    const QString before = QApplication::style()->name();
    // The fixture's own fader is not installed here, so the hint must start at 0 for the change to
    // show.
    ASSERT_EQ(QApplication::style()->styleHint(QStyle::SH_ScrollBar_Transient), 0);
    {
        ScrollerFader installed{clock};
        installed.install();
        ASSERT_EQ(QApplication::style()->styleHint(QStyle::SH_ScrollBar_Transient), 1);
    }
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ScrollBar_Transient), 0);
    EXPECT_EQ(QApplication::style()->name(), before);
}

} // namespace
} // namespace tarnwick::test
