/*
 * Sends made-up mouse events to a header's viewport and checks what HeaderCursorWatcher does near
 * the dividers between columns: it shows the resize cursor, resizes by drag or double click, and
 * keeps those events from the header. send makes one event at a given x, halfway down the header.
 * Override cursors are shared by the whole application, so the tests and the destructor see to it
 * that none is left over.
 */
#include "ui/filelist/HeaderCursorWatcher.h"
#include "ui/filelist/PlainTableFixture.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class HeaderCursorWatcherTest : public test::PlainTableTest {
protected:
    HeaderCursorWatcherTest()
    {
        // Dividers at 100, 200 and 300.
        columns({{"Name", 100, 50, 160}, {"Size", 100}, {"Modified", 100}});
        showAt(600);
        watcher = std::make_unique<HeaderCursorWatcher>(*table->horizontalHeader());
    }

    ~HeaderCursorWatcherTest() override
    {
        // The watcher goes first, while the header it watches still exists. The loop then clears
        // whatever override cursors remain, which would otherwise show up in the next test.
        watcher.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    static void send(QHeaderView& header, QEvent::Type type, double x, Qt::MouseButton button = Qt::NoButton,
                     Qt::MouseButtons buttons = Qt::NoButton)
    {
        const QPointF at(x, header.height() / 2.0);
        // The first button is the one that caused the event and the second set holds those still
        // down. A press therefore has the left button in both, a move during a drag only in the
        // set, and a release only in the first.
        QMouseEvent event(type, at, at, header.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(header.viewport(), &event);
    }
    void send(QEvent::Type type, double x, Qt::MouseButton button = Qt::NoButton, Qt::MouseButtons buttons = Qt::NoButton)
    {
        send(*table->horizontalHeader(), type, x, button, buttons);
    }

    void drag(double from, std::initializer_list<double> through)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (const double x : through)
            send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, *(through.end() - 1), Qt::LeftButton, Qt::NoButton);
    }

    static bool resizeCursor()
    {
        // overrideCursor is null when no cursor has been pushed, so that is tested before its
        // shape.
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::SplitHCursor;
    }

    std::unique_ptr<HeaderCursorWatcher> watcher;
};

TEST_F(HeaderCursorWatcherTest, SixPixelsFromADividerShowTheResizeCursorAndSixAndAHalfDoNot)
{
    // The dividers are at 100, 200 and 300. 106 and 94 are six pixels from the first and still
    // count, 106.5 and 93.5 are half a pixel too far, and 150 is 50 from both neighbours.
    const QList<std::pair<double, bool>> cases{{106, true}, {106.5, false}, {94, true}, {93.5, false},
                                               {100, true}, {150, false},   {306, true}};
    for (const auto& [x, shows] : cases) {
        send(QEvent::MouseMove, x);
        EXPECT_EQ(resizeCursor(), shows) << x;
        EXPECT_EQ(watcher->showsResizeCursor(), shows) << x;
    }

    // However long the pointer stays near, the cursor is pushed once.
    for (const double x : {99.0, 101.0, 102.0})
        send(QEvent::MouseMove, x);
    // Leaving pops one cursor. Had the moves above pushed one each, some would remain and the
    // check below would fail.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(table->horizontalHeader()->viewport(), &leave);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(HeaderCursorWatcherTest, TheNearerDividerWinsAndTheEarlierOneOnATie)
{
    table->horizontalHeader()->resizeSection(1, 8); // dividers at 100 and 108
    // 105 is five pixels from 100 and three from 108, so the second divider wins. 104 is four from
    // both and goes to the earlier one. 114 is six from 108, the last place that counts.
    EXPECT_EQ(watcher->dividerAt(105), 1);
    EXPECT_EQ(watcher->dividerAt(104), 0);
    EXPECT_EQ(watcher->dividerAt(103), 0);
    EXPECT_EQ(watcher->dividerAt(114), 1);
    EXPECT_EQ(watcher->dividerAt(114.5), std::nullopt);

    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // 105 is also within six pixels of the divider at 100, yet that one is not offered instead:
    // the nearer divider is fixed, and the answer is none.
    EXPECT_EQ(watcher->dividerAt(105), std::nullopt) << "a column the user may not resize has no divider";
    table->setColumnHidden(0, true);
    EXPECT_EQ(watcher->dividerAt(0), std::nullopt) << "nor has a hidden one";
}

TEST_F(HeaderCursorWatcherTest, ADragResizesInWholePixelsWithinTheColumnsLimitsAndNeverReachesTheHeader)
{
    QHeaderView& header = *table->horizontalHeader();
    QSignalSpy pressed(&header, &QHeaderView::sectionPressed);
    QSignalSpy clicked(&header, &QHeaderView::sectionClicked);
    QSignalSpy reported(watcher.get(), &HeaderCursorWatcher::userResized);
    QList<int> widths;
    // Records the width at each real change, so a move that gives the same width adds nothing.
    QObject::connect(&header, &QHeaderView::sectionResized, [&](int column, int, int) { widths.append(width(column)); });

    // The press is two pixels left of the divider at 100, and that distance is kept through the
    // drag: the width is 100 + (x - 98), rounded. So 128.4 gives 130 and 128.6 gives 131, while
    // 500 would give 502 and stops at 160, and 10 would give 12 and stops at 50.
    send(QEvent::MouseButtonPress, 98, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(resizeCursor());
    for (const double x : {128.4, 128.6, 128.9, 500.0, 10.0})
        send(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 10, Qt::LeftButton);

    EXPECT_EQ(widths, (QList<int>{130, 131, 160, 50})) << "128.9 rounds to the width 128.6 gave";
    EXPECT_EQ(reported.count(), 4);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the release pops the drag's cursor";
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
    // The table remembers by title which column was last resized by hand.
    EXPECT_EQ(HeaderCursorWatcher::handResizedColumn(*table), QStringLiteral("Name"));

    // Away from a divider the header has its clicks.
    send(QEvent::MouseButtonPress, 130, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 130, Qt::LeftButton);
    // The name column is now 50 wide, which puts the next divider at 150. A press at 130 is 20
    // pixels off and reaches the header.
    EXPECT_EQ(pressed.count(), 1);
}

TEST_F(HeaderCursorWatcherTest, ADoubleClickSizesTheColumnToItsContentsOnlyWhenThatChangesIt)
{
    QHeaderView& header = *table->horizontalHeader();
    // The fitting width is the larger of what the cells and the header title need. QTableView
    // makes sizeHintForColumn protected, so it is called through the base class, where it is
    // public.
    const int fitting = std::max(static_cast<QAbstractItemView&>(*table).sizeHintForColumn(1),
                                 header.sectionSizeHint(1));
    // With a fitting width of 100 the double click would change nothing and the checks below would
    // prove nothing.
    ASSERT_NE(fitting, 100);
    QSignalSpy reported(watcher.get(), &HeaderCursorWatcher::userResized);
    QSignalSpy resized(&header, &QHeaderView::sectionResized);
    // The events come in the order a real double click has. The first press and release have no
    // move between them, so they count as no resize and one report is due in all.
    const auto doubleClick = [&](double x) {
        send(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, x, Qt::LeftButton);
        send(QEvent::MouseButtonDblClick, x, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, x, Qt::LeftButton);
    };

    doubleClick(201);
    EXPECT_EQ(width(1), fitting);
    EXPECT_EQ(reported.count(), 1);
    EXPECT_EQ(HeaderCursorWatcher::handResizedColumn(*table), QStringLiteral("Size"));

    resized.clear();
    // The name column is still 100 wide, so the divider after the second column has moved to 100
    // plus its fitting width.
    doubleClick(100 + fitting);
    EXPECT_EQ(resized.count(), 0) << "a column already at its fitting width stays";
    EXPECT_EQ(reported.count(), 1);

    // The minimum is raised 40 above the fitting width, so the column stops at the minimum
    // instead.
    model.setHeaderData(1, Qt::Horizontal, fitting + 40, TableColumns::minimumWidthRole);
    doubleClick(100 + fitting);
    EXPECT_EQ(width(1), fitting + 40) << "within the column's limits";
}

TEST_F(HeaderCursorWatcherTest, APressInAnotherWindowAndAfterStopIsTheHeadersOwn)
{
    // Another window's table at the same place, its header not watched.
    QWidget other;
    auto* otherTable = new QTableView(&other);
    otherTable->setFrameShape(QFrame::NoFrame);
    otherTable->verticalHeader()->hide();
    otherTable->setModel(&model);
    otherTable->setGeometry(0, 0, 600, 280);
    other.resize(620, 300);
    other.show();
    settle();
    QHeaderView& otherHeader = *otherTable->horizontalHeader();
    // Same width as the watched table's first column, so both have a divider at 100 and a mix-up
    // of the two headers would show.
    otherHeader.resizeSection(0, 100);
    QSignalSpy reported(watcher.get(), &HeaderCursorWatcher::userResized);

    // The platform's header resizes by itself from its own handle.
    const auto platformDrag = [](QHeaderView& header) {
        // Pressed one pixel from the divider and moved by 20, which takes a column of 100 to 120.
        send(header, QEvent::MouseButtonPress, 99, Qt::LeftButton, Qt::LeftButton);
        send(header, QEvent::MouseMove, 119, Qt::NoButton, Qt::LeftButton);
        send(header, QEvent::MouseButtonRelease, 119, Qt::LeftButton);
    };
    platformDrag(otherHeader);
    EXPECT_EQ(otherHeader.sectionSize(0), 120);
    EXPECT_EQ(width(0), 100);

    // The resize cursor is up before stop is called, so there is one for stop to take back.
    send(QEvent::MouseMove, 100);
    ASSERT_TRUE(resizeCursor());
    watcher->stop();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow is back";
    platformDrag(*table->horizontalHeader());
    EXPECT_EQ(width(0), 120);
    // One pixel from the divider, now at 120, where a running watcher would show its cursor. The
    // zero below also shows that resizes by the platform's header are not reported as the
    // watcher's own.
    send(QEvent::MouseMove, 121);
    EXPECT_FALSE(watcher->showsResizeCursor());
    EXPECT_EQ(reported.count(), 0);
}

} // namespace
} // namespace tarnwick
