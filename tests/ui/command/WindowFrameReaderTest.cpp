/*
 * Checks that a reader attached to a widget reports the widget's frame in window coordinates, and
 * retires its key when the widget is hidden or destroyed. The callbacks append to a Reports
 * record, which the tests compare after letting the event loop run. Because reports are delivered
 * on a later turn, a check made before settle() sees the old state.
 */
#include "ui/command/WindowFrameReader.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct Reports {
    QList<std::pair<const QObject*, QRect>> changes;
    QList<const QObject*> retired;
};

WindowFrameReader* readerOn(QWidget& host, Reports& reports)
{
    // Both callbacks keep a reference to `reports`, so it must outlive the reader and whatever the
    // reader has still queued.
    return new WindowFrameReader(
        host, [&reports](const QObject* key, QRect frame) { reports.changes.append({key, frame}); },
        [&reports](const QObject* key) { reports.retired.append(key); });
}

void settle()
{
    // Handling one event may post another, so a single pass could stop before the report has been
    // delivered.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// The reports outlive the test's windows, whose readers retire a turn later.
class WindowFrameReaderTest : public ::testing::Test {
protected:
    // By now the test's local windows are gone but `reports` is still a live member, so late
    // retirements have somewhere to go.
    void TearDown() override { settle(); }

    Reports reports;
};

TEST_F(WindowFrameReaderTest, ReportsOncePerPlaceInWindowCoordinates)
{
    QWidget window;
    window.resize(400, 300);
    auto* panel = new QWidget(&window);
    panel->setGeometry(20, 30, 300, 200);
    auto* field = new QWidget(panel);
    field->setGeometry(10, 5, 240, 36);
    WindowFrameReader* reader = readerOn(*field, reports);
    EXPECT_TRUE(reports.changes.isEmpty());
    window.show();
    settle();
    ASSERT_EQ(reports.changes.size(), 1);
    EXPECT_EQ(reports.changes[0].first, reader);
    // The offsets add up through the panel: 20 + 10 = 30 across and 30 + 5 = 35 down.
    EXPECT_EQ(reports.changes[0].second, QRect(30, 35, 240, 36));
    // Laid out again at the same place: nothing new.
    field->setGeometry(10, 5, 240, 36);
    reader->report();
    settle();
    EXPECT_EQ(reports.changes.size(), 1);
    // The panel moving moves the field inside the window.
    panel->move(60, 30);
    settle();
    ASSERT_EQ(reports.changes.size(), 2);
    EXPECT_EQ(reports.changes[1].second, QRect(70, 35, 240, 36));
    // Reports come on a later turn, never inside the event that caused them.
    panel->move(80, 30);
    EXPECT_EQ(reports.changes.size(), 2);
    settle();
    EXPECT_EQ(reports.changes.size(), 3);
}

TEST_F(WindowFrameReaderTest, AHiddenOrGoneHostRetiresOnceAndTwoReadersDiffer)
{
    QWidget window;
    auto* one = new QWidget(&window);
    one->setGeometry(0, 0, 100, 20);
    auto* two = new QWidget(&window);
    two->setGeometry(0, 40, 100, 20);
    WindowFrameReader* first = readerOn(*one, reports);
    WindowFrameReader* second = readerOn(*two, reports);
    window.show();
    settle();
    ASSERT_EQ(reports.changes.size(), 2);
    EXPECT_NE(reports.changes[0].first, reports.changes[1].first);
    one->hide();
    // Hiding only schedules the retirement, so the list stays empty until events are processed.
    EXPECT_TRUE(reports.retired.isEmpty());
    settle();
    EXPECT_EQ(reports.retired, QList<const QObject*>{first});
    delete two;
    settle();
    // Only addresses are compared, so the check never looks into a reader whose host has been
    // deleted. The hidden host's key is not retired a second time.
    EXPECT_EQ(reports.retired, (QList<const QObject*>{first, second}));
}

TEST_F(WindowFrameReaderTest, AHostInNoShownWindowReportsNothing)
{
    QWidget window;
    auto* field = new QWidget(&window);
    WindowFrameReader* reader = readerOn(*field, reports);
    // The window is never shown, so neither a change of geometry nor a direct report() may produce
    // a frame.
    field->setGeometry(5, 5, 50, 20);
    reader->report();
    settle();
    EXPECT_TRUE(reports.changes.isEmpty());
}

} // namespace
} // namespace tarnwick
