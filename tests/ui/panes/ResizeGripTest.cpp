/*
 * Feeds hand-made mouse events to a ResizeGrip and compares the callbacks it makes, in order, with
 * what a drag or a double click should give. The fixture turns each callback into a text in one
 * list, so a test checks both the order and the distances with one comparison.
 */
#include "ui/panes/ResizeGrip.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ResizeGripTest : public testing::Test {
protected:
    ResizeGripTest()
    {
        grip.onBegin = [this] { calls.append("begin"); };
        grip.onDrag = [this](double dx) { calls.append(QStringLiteral("drag %1").arg(dx)); };
        grip.onEnd = [this] { calls.append("end"); };
        grip.resize(20, 200);
        grip.show();
    }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The global position is worked out from the same point, so local and global coordinates
        // agree.
        QMouseEvent event(type, at, grip.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&grip, &event);
    }

    // As the window system delivers one: the second press comes as the
    // double click.
    void doubleClick(QPoint at)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    ResizeGrip grip;
    QStringList calls;
};

TEST_F(ResizeGripTest, TheDragIsMeasuredFromThePressAndVerticalMovesDoNotCount)
{
    // The left button is held here, but the grip saw no press, so neither the move nor the release
    // counts.
    send(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(calls.isEmpty()) << "no press on the grip, nothing to report";

    send(QEvent::MouseButtonPress, {10, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {40, 100}, Qt::NoButton, Qt::LeftButton);
    // Distances run from the press at x 10, not from the last move: 40 gives 30, 25 gives 15 and
    // 10 gives 0. Steps between moves would read 30, -15, -15.
    send(QEvent::MouseMove, {25, 170}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {10, 20}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(calls, (QStringList{"begin", "drag 30", "drag 15", "drag 0", "end"}));
    EXPECT_EQ(grip.cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(ResizeGripTest, ADoubleClickCallsItsActionOnceAndLeavesTheGripIdle)
{
    int doubles = 0;
    grip.onDoubleClick = [&] { ++doubles; };
    doubleClick({10, 100});
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(calls, (QStringList{"begin", "end"})) << "the first click began and ended a drag without moving";
    EXPECT_FALSE(grip.isDragging());

    // With no action set, the second press is handled like any other, so the list holds two full
    // drags.
    grip.onDoubleClick = nullptr;
    calls.clear();
    doubleClick({10, 100});
    EXPECT_EQ(calls, (QStringList{"begin", "end", "begin", "end"})) << "without an action it begins a drag";
}

TEST_F(ResizeGripTest, TheTooltipIsWrittenOnlyWhenItChanges)
{
    int writes = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* target) : count(target) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ToolTipChange)
                ++*count;
            // Returning false lets the event go on to the grip; the filter only counts.
            return false;
        }
    } counter(&writes);
    grip.installEventFilter(&counter);
    grip.setTip(QString("Drag"));
    // QWidget sends the change event on every setToolTip() call, even for an equal text, so a
    // count of one shows that the grip compares first.
    grip.setTip(QString("Drag"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(grip.toolTip(), "Drag");
    // Clearing the tip is one change, and clearing it again is none.
    grip.setTip(std::nullopt);
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(grip.toolTip().isEmpty());
    grip.setTip(std::nullopt);
    EXPECT_EQ(writes, 2);
}

} // namespace
} // namespace tarnwick
