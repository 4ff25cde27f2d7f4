/*
 * Checks that a TableColumnMemory stores the widths a user drags, restores them when it attaches
 * to a table, and lets go of the table when it is hidden, replaced or no longer its concern. Drags
 * are made of real mouse events sent to the header, and a restart is played by a second Defaults
 * on the same file. Many tests put a width in the store that differs from the one on screen, so a
 * restore, or its absence, shows in the column.
 */
#include "core/columns/ColumnWidths.h"
#include "core/theme/ThemeNotifier.h"
#include "ui/filelist/HeaderCursorWatcher.h"
#include "ui/filelist/PlainTableFixture.h"
#include "ui/notifications/AppNotifier.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class TableColumnMemoryTest : public test::PlainTableTest {
protected:
    // Drags the right edge of a column by `by` pixels, as the user does.
    void dragEdge(int column, double by)
    {
        QHeaderView& header = *table->horizontalHeader();
        const double edge = header.sectionViewportPosition(column) + header.sectionSize(column);
        // The events are delivered at once, so callers can read the result without settling.
        // Positions stay fractional, which the rounding test relies on.
        const auto send = [&](QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons buttons) {
            const QPointF at(x, header.height() / 2.0);
            QMouseEvent event(type, at, at, header.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(header.viewport(), &event);
        };
        send(QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, edge + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge + by, Qt::LeftButton, Qt::NoButton);
        // The mouse moves on with no button held. If the drag had not ended with the release, the
        // column would grow by another 50 pixels.
        send(QEvent::MouseMove, edge + by + 50, Qt::NoButton, Qt::NoButton);
    }

    // A fresh store on the same file, as the next start reads it.
    std::unique_ptr<Defaults> restarted()
    {
        // The standard store may still hold changes in memory, and the new one reads just the
        // file.
        Defaults::standard().flush();
        return std::make_unique<Defaults>(Defaults::standard().filePath());
    }
};

TEST_F(TableColumnMemoryTest, StoredWidthsComeBackWithinTheirRangeAndLimits)
{
    // A width outside the accepted range is ignored, and the column keeps its own: 19 and 4001 are
    // refused, and 30 counts for #1 but not for Size. A width within the range is cut to the
    // column's limits, so 500 becomes 300 for Kind. The 120 belongs to another table name and has
    // no effect here.
    storeColumnWidth(30, "#1", "images", Defaults::standard());
    storeColumnWidth(77, "#2", "images", Defaults::standard());
    storeColumnWidth(30, "Size", "images", Defaults::standard());
    storeColumnWidth(500, "Kind", "images", Defaults::standard());
    storeColumnWidth(19, "#4", "images", Defaults::standard());
    storeColumnWidth(4001, "Modified", "images", Defaults::standard());
    storeColumnWidth(120, "Modified", "list", Defaults::standard());
    // The first column cannot move, so the fit leaves the others alone.
    columns({{"Name", 100, 100, 100},
             {"#", 26, 10},
             {"", 50, 10},
             {"Size", 70},
             {"#", 26, 10},
             {"Kind", 120, 20, 300},
             {"Modified", 140}});
    showAt(1400);
    const auto memory = remember("images");
    EXPECT_EQ((QList<int>{width(1), width(2), width(3), width(4), width(5), width(6)}),
              (QList<int>{30, 77, 70, 26, 300, 140}));
    // A column without a usable title goes by its position, counted from 0. Two columns titled #
    // therefore keep separate widths.
    EXPECT_EQ(TableColumns::key(*table, 2), "#2");
    EXPECT_EQ(TableColumns::key(*table, 4), "#4");
    EXPECT_EQ(TableColumns::key(*table, 5), "Kind");
}

TEST_F(TableColumnMemoryTest, WidthsTheUserSetsSurviveARestart)
{
    columns({{"Name", 200, 100}, {"Size", 70}, {"Modified", 140}});
    showAt(700);
    auto memory = remember("list");
    dragEdge(1, 43);
    EXPECT_EQ(width(1), 113);
    EXPECT_EQ(storedColumnWidths("list", Defaults::standard()).value("Size"), 113);

    const std::unique_ptr<Defaults> next = restarted();
    // The name's width was set by the fit and not by the user, so it is not in the file.
    EXPECT_EQ(storedColumnWidths("list", *next), (QHash<QString, double>{{"Size", 113}}));
    // The old memory goes first, so it cannot react while the columns are rebuilt or write to the
    // store.
    memory.reset();
    columns({{"Name", 200, 100}, {"Size", 70}, {"Modified", 140}});
    memory = remember("list", *next);
    EXPECT_EQ(width(1), 113);
    EXPECT_EQ(width(0) + width(1) + width(2), 700) << "and the name fills the rest";
}

TEST_F(TableColumnMemoryTest, WidthsTheFitForcesAreNotStoredOverTheUsersOwn)
{
    columns({{"Name", 200, 100}, {"Size", 70}, {"Kind", 140}});
    showAt(700);
    auto memory = remember("list");
    // 700 less 70 and 140 leaves 490 for the name.
    ASSERT_EQ(width(0), 490);
    dragEdge(0, -190);
    dragEdge(1, 10);
    ASSERT_EQ(width(0), 300);
    ASSERT_EQ(width(1), 80);

    // The user last resized the size, so a narrower pane takes its room
    // from the name.
    table->setGeometry(0, 0, 420, 280);
    settle();
    // The columns need 300 + 80 + 140 = 520 pixels in a pane of 420, so the name gives up 100.
    EXPECT_EQ(width(0), 200);

    const std::unique_ptr<Defaults> next = restarted();
    // The store keeps the 300 that was dragged, not the 200 that the narrow pane forced.
    EXPECT_EQ(storedColumnWidths("list", *next), (QHash<QString, double>{{"Name", 300}, {"Size", 80}}));
    memory.reset();
    columns({{"Name", 200, 100}, {"Size", 70}, {"Kind", 140}});
    // 520 is exactly the sum of the restored widths and Kind's 140, so the fit has nothing to add
    // or take away.
    table->setGeometry(0, 0, 520, 280);
    memory = remember("list", *next);
    EXPECT_EQ(width(0), 300);
    EXPECT_EQ(width(1), 80);
}

TEST_F(TableColumnMemoryTest, ADraggedWidthIsStoredToTheNearestWholePixel)
{
    columns({{"Name", 200, 100}, {"Size", 100}, {"Kind", 140}});
    showAt(700);
    const auto memory = remember("list");
    // Halves go up: 123.5 becomes 124 and 79.5 becomes 80, while 123.4 becomes 123.
    for (const auto& [by, stored] : {std::pair{23.5, 124.0}, std::pair{23.4, 123.0}, std::pair{-20.5, 80.0}}) {
        // Each case starts from 100 again, so the drags do not add up.
        table->horizontalHeader()->resizeSection(1, 100);
        dragEdge(1, by);
        EXPECT_EQ(storedColumnWidths("list", Defaults::standard()).value("Size"), stored) << by;
    }
}

TEST_F(TableColumnMemoryTest, RebuiltColumnsOfItsOwnTableGetTheirWidthsBack)
{
    storeColumnWidth(90, "Size", "list", Defaults::standard());
    columns({{"Name", 200, 100}, {"Size", 70}, {"Modified", 140}});
    showAt(700);
    const auto memory = remember("list");
    ASSERT_EQ(width(1), 90);

    QTableView other;
    // A resize made by code is not stored. The store still has 90, which the last check gets back.
    table->horizontalHeader()->resizeSection(1, 60);
    Q_EMIT AppNotifier::shared().tableColumnsChanged(&other);
    EXPECT_EQ(width(1), 60) << "another table's columns are not ours";
    Q_EMIT AppNotifier::shared().tableColumnsChanged(table);
    EXPECT_EQ(width(1), 90);
}

TEST_F(TableColumnMemoryTest, APageSwapElsewhereOrLeavingTheSameTableKeepsTheAttachment)
{
    columns({{"Name", 200, 100}, {"Size", 70}, {"Modified", 140}});
    showAt(700);
    const auto memory = remember("list");
    ASSERT_EQ(memory->table(), table);
    // Stored after the attachment, so the column stays at 70 until something restores the widths
    // again.
    storeColumnWidth(90, "Size", "list", Defaults::standard());

    QWidget elsewhere;
    Q_EMIT AppNotifier::shared().fileListPagesDidSwap(&elsewhere);
    Q_EMIT AppNotifier::shared().fileListPagesDidSwap(&window);
    EXPECT_EQ(width(1), 70) << "no new attachment, so nothing restored again";

    // Another table takes this one's place in the window.
    QPointer<QTableView> first = table;
    // The memory's lookup reads this member, so from here on it returns the new table. The old one
    // is hidden before the signal, as it would be in a real swap of pages.
    table = new QTableView(&window);
    table->setModel(&model);
    table->setGeometry(0, 0, 700, 280);
    table->show();
    first->hide();
    Q_EMIT AppNotifier::shared().fileListPagesDidSwap(&window);
    EXPECT_EQ(memory->table(), table);
    EXPECT_EQ(width(1), 90);
}

TEST_F(TableColumnMemoryTest, ATableShownLaterIsAttachedByTheTick)
{
    columns({{"Name", 200, 100}, {"Size", 70}, {"Modified", 140}});
    // A child hidden explicitly stays hidden when its window is shown.
    table->hide();
    showAt(700);
    table->hide();
    const auto memory = remember("list");
    EXPECT_EQ(memory->table(), nullptr) << "a hidden table is not served";
    table->show();
    // Called directly so that the test need not wait for the timer. The same call also drops a
    // table that has been hidden since.
    memory->tick();
    EXPECT_EQ(memory->table(), table);
    table->hide();
    memory->tick();
    EXPECT_EQ(memory->table(), nullptr);
}

TEST_F(TableColumnMemoryTest, ARemovedMemoryStopsItsTimerAndHearsNothingMore)
{
    storeColumnWidth(90, "Size", "list", Defaults::standard());
    columns({{"Name", 200, 100}, {"Size", 70}, {"Modified", 140}});
    showAt(700);
    auto memory = remember("list");
    const int fitted = width(0);
    // The timer is a child of the memory and is deleted with it, which the guarded pointer shows
    // by becoming null.
    QPointer<QTimer> timer = memory->findChild<QTimer*>();
    ASSERT_TRUE(timer && timer->isActive());
    ASSERT_EQ(timer->interval(), TableColumnMemory::kTickInterval);

    memory.reset();
    EXPECT_TRUE(timer.isNull());
    table->horizontalHeader()->resizeSection(1, 60);
    // Sends the signals a living memory could react to and then narrows the pane. A restore would
    // bring the size back to 90, and a fit would shrink the name, as 470 + 60 + 140 is more than
    // 500.
    Q_EMIT AppNotifier::shared().tableColumnsChanged(table);
    Q_EMIT AppNotifier::shared().fileListPagesDidSwap(&window);
    Q_EMIT ThemeNotifier::shared().didChange();
    table->setGeometry(0, 0, 500, 280);
    settle();
    EXPECT_EQ(width(1), 60);
    EXPECT_EQ(width(0), fitted) << "no fit either";
}

} // namespace
} // namespace tarnwick
