/*
 * Drives the grid view of a tab with clicks, keys, notifications, drags and rubber bands, and
 * checks the selection that results. Items are named by their position in the tab's displayed
 * list, where 0 is the parent entry, so positions are looked up again after a new order or filter.
 * Two positions steer the selection: the anchor, from which a Shift range runs, and the cursor,
 * which arrow keys move. What key returns tells whether the grid took the key or passed it on, and
 * settle comes between a change and a check that depends on its effects.
 */
#include "GridFixture.h"

#include "core/fileops/DragTypes.h"
#include "state/AppState.h"
#include "state/opening/ViewHandlers.h"
#include "state/rename/RenameCommands.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/notifications/AppNotifier.h"
#include "support/EventLoop.h"
#include "support/PollUntil.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class FileGridViewTest : public test::GridTest {};

TEST_F(FileGridViewTest, TheFolderFillsTenColumnsWithTheParentEntryFirst)
{
    // Ten columns and at least 26 entries make three rows or more, which fixed positions such as
    // 22 in other tests rely on.
    ASSERT_GE(tab().displayItems().size(), 26);
    EXPECT_EQ(grid->columnCount(), 10);
    EXPECT_TRUE(tab().displayItems().first().isParentLink);
    // The collapsed frames are one entry.
    EXPECT_EQ(std::ranges::count_if(tab().displayItems(), [](const FileItem& item) { return item.sequence.has_value(); }),
              1);
    // Positions 0 to 9 form the first row, so 1 and 9 share a top edge and 10 starts below them.
    EXPECT_EQ(grid->cellRect(1).top(), grid->cellRect(9).top());
    EXPECT_GT(grid->cellRect(10).top(), grid->cellRect(9).bottom());
}

TEST_F(FileGridViewTest, ClicksSelectAloneToggleWithCtrlAndRunFromTheAnchorWithShift)
{
    click(2);
    EXPECT_EQ(selected(), at({2}));
    click(6, Qt::ControlModifier);
    EXPECT_EQ(selected(), at({2, 6}));
    EXPECT_EQ(grid->anchor(), 6);
    // Ctrl moved the anchor, so Shift runs from there.
    click(8, Qt::ShiftModifier);
    // The range replaces the selection, so item 2, selected before, drops out.
    EXPECT_EQ(selected(), span(6, 8));
    EXPECT_EQ(grid->anchor(), 6);
    EXPECT_EQ(grid->cursor(), 8);
    // Item 7 is inside the range 6 to 8, so Ctrl takes it out and leaves the two ends.
    click(7, Qt::ControlModifier);
    EXPECT_EQ(selected(), at({6, 8}));
    click(4);
    EXPECT_EQ(selected(), at({4}));
}

TEST_F(FileGridViewTest, AClickOnEmptySpaceClearsTheSelectionAndTheAnchor)
{
    // The other side is made active first, so that the click on the grid has to bring this one
    // back.
    state().setActiveSide(PaneSide::right);
    click(3);
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->viewport()->width() - 4, 650));
    settle();
    EXPECT_TRUE(tab().selection().isEmpty());
    EXPECT_FALSE(grid->anchor());
    EXPECT_FALSE(grid->cursor());
}

TEST_F(FileGridViewTest, ACtrlDoubleClickTogglesOnceAndOpensOnlyThatItem)
{
    const qsizetype docs = index("Docs");
    const qsizetype banner = index("banner.png");
    click(banner);
    // Both sets are built before the double click: once the tab has entered the folder, the same
    // positions would mean other items.
    const QSet<QUrl> both = urlsAt({banner, docs});
    const QSet<QUrl> bannerAlone = urlsAt({banner});
    QList<QSet<QUrl>> seen;
    const QUrl shoot = tab().url();
    QObject::connect(&tab().selectionState(), &TabSelection::selectionChanged, grid, [&] {
        // Selections made after the tab has entered the folder are not part of what is tested.
        if (tab().url() == shoot)
            seen.append(tab().selection());
    });
    // As the platform delivers it: press, release, press, release, and Qt
    // makes the second press a double click.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                       grid->viewport()->mapTo(&window, centre(docs)));
    settle();
    // The first click added the folder; the second did not take it out.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), both);
    // A second toggle would have taken the folder out again and left the banner alone.
    EXPECT_FALSE(seen.contains(bannerAlone));
    // Only the folder opened: the tab entered it.
    EXPECT_EQ(tab().url(), url("Shoot/Docs"));
}

TEST_F(FileGridViewTest, ArrowsFromNothingStartAtTheFirstItemAndEndAtTheLast)
{
    // Keys that move backwards start at the first item too; they do not wrap round to the end.
    for (const int code : {Qt::Key_Down, Qt::Key_Left, Qt::Key_PageUp}) {
        // Showing the tab afresh forgets the cursor.
        grid->setTab(nullptr, 64);
        grid->setTab(&tab(), 64);
        tab().setSelection({});
        EXPECT_TRUE(key(code));
        EXPECT_EQ(selected(), at({0})) << code;
    }
    grid->setTab(nullptr, 64);
    grid->setTab(&tab(), 64);
    tab().setSelection({});
    EXPECT_TRUE(key(Qt::Key_End));
    EXPECT_EQ(selected(), at({tab().displayItems().size() - 1}));
}

TEST_F(FileGridViewTest, PageDownLandsInTheLastRowsColumnAndEdgesChangeNothing)
{
    click(2);
    EXPECT_TRUE(key(Qt::Key_PageDown));
    // The column is the position modulo ten: from 2 the key goes to 22, the same column in the
    // last row.
    EXPECT_EQ(grid->cursor(), 22);
    EXPECT_EQ(selected(), at({22}));

    // At an edge the key is taken but nothing moves, not even the side.
    click(0);
    // The side is switched after the click, since the click makes the left one active.
    state().setActiveSide(PaneSide::right);
    for (const int code : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Home, Qt::Key_PageUp}) {
        EXPECT_TRUE(key(code));
        EXPECT_EQ(selected(), at({0}));
    }
    EXPECT_EQ(state().activeSide(), PaneSide::right);
}

TEST_F(FileGridViewTest, ShiftArrowsRunFromTheAnchorAndKeepIt)
{
    click(3);
    click(5, Qt::ShiftModifier);
    ASSERT_EQ(grid->anchor(), 3);
    ASSERT_EQ(grid->cursor(), 5);
    // Shift with an arrow moves the cursor alone, from 5 to 6, and the range is drawn anew from
    // anchor 3. Going back shrinks it.
    EXPECT_TRUE(key(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(selected(), span(3, 6));
    EXPECT_EQ(grid->anchor(), 3);
    EXPECT_EQ(grid->cursor(), 6);
    EXPECT_TRUE(key(Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(selected(), span(3, 5));
}

TEST_F(FileGridViewTest, AStaleCursorGivesWayToTheFirstSelectedItem)
{
    click(20);
    ASSERT_EQ(grid->cursor(), 20);
    // A filter leaves fewer items: the count changed, the cursor is gone,
    // and a move starts from the first selected item.
    tab().setFilter(QStringLiteral("o"));
    settle();
    EXPECT_FALSE(grid->cursor());
    tab().setSelection(urlsAt({3, 5}));
    EXPECT_TRUE(key(Qt::Key_Right));
    // The move starts from 3, the first of the two selected, so it ends on 4 and not on 6.
    EXPECT_EQ(selected(), at({4}));
    // With nothing selected either, the move starts over from the first.
    grid->setTab(nullptr, 64);
    grid->setTab(&tab(), 64);
    tab().setSelection({});
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_EQ(selected(), at({0}));
}

TEST_F(FileGridViewTest, AnEmptyFolderTakesTheArrowsButNotReturnOrDelete)
{
    shown("Empty");
    // The parent entry would count as an item, so it is hidden to make the grid truly empty.
    tab().setShowParentLink(false);
    settle();
    ASSERT_TRUE(tab().displayItems().isEmpty());
    state().setActiveSide(PaneSide::right);
    EXPECT_TRUE(key(Qt::Key_Down));
    // The arrow is taken without making this side active.
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_FALSE(key(Qt::Key_Return));
    EXPECT_FALSE(key(Qt::Key_Delete));
    EXPECT_FALSE(key(Qt::Key_Space, {}, QStringLiteral(" ")));
    // One of the keys passed on has made this side active, which the arrow did not.
    EXPECT_EQ(state().activeSide(), PaneSide::left);
}

TEST_F(FileGridViewTest, DeleteAndBackspaceAreLeftToTheWindowsCommands)
{
    click(index("notes.txt"));
    // The command table's Move to Trash and Enclosing Folder take them
    // before any view; the grid itself passes them on.
    EXPECT_FALSE(key(Qt::Key_Backspace));
    EXPECT_FALSE(key(Qt::Key_Delete));
    EXPECT_FALSE(key(Qt::Key_Delete, Qt::ShiftModifier));
    // Gives a deletion or a change of folder that starts late the time to show before the checks.
    test::runEventLoop(100ms);
    EXPECT_TRUE(QFile::exists(temp / "Shoot/notes.txt"));
    EXPECT_EQ(tab().url(), url("Shoot"));
}

TEST_F(FileGridViewTest, AShiftClickAfterANewOrderRunsFromTheClickedItem)
{
    // Sets the anchor on the banner while the names still run upwards.
    click(index("banner.png"));
    tab().setSortOrder({{FileItemKey::name, false}});
    settle();
    // Names descending: the files end "…, cover.png, banner.png, a-roll.mov".
    const qsizetype banner = index("banner.png");
    // Makes sure of the neighbour, so that the range below is known to hold exactly these two
    // files.
    ASSERT_EQ(tab().displayItems()[banner + 1].name, "a-roll.mov");
    // The range starts at the banner's new position; a position kept from the old order would
    // point at another file.
    click(banner + 1, Qt::ShiftModifier);
    EXPECT_EQ(selected(), span(banner, banner + 1));
    EXPECT_EQ(grid->anchor(), banner);
    EXPECT_EQ(grid->cursor(), banner + 1);
}

TEST_F(FileGridViewTest, AnArrowAfterANewOrderMovesOnFromTheSelectedItem)
{
    click(index("cover.png"));
    tab().setSortOrder({{FileItemKey::name, false}});
    settle();
    const qsizetype cover = index("cover.png");
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_EQ(selected(), at({cover + 1}));
    // The name is kept because the next order gives the item another position.
    const QString moved = tab().displayItems()[cover + 1].name;
    tab().setSortOrder({{FileItemKey::name, true}});
    settle();
    const qsizetype now = index(moved);
    EXPECT_TRUE(key(Qt::Key_Left, Qt::ShiftModifier));
    // Anchor and cursor both stand on the moved item, so Shift with Left adds just the one before
    // it.
    EXPECT_EQ(selected(), span(now - 1, now)) << "anchor and cursor moved with their item";
}

TEST_F(FileGridViewTest, ReturnOnAFolderEntersIt)
{
    click(index("Finals"));
    EXPECT_TRUE(key(Qt::Key_Return));
    settle();
    EXPECT_EQ(tab().url(), url("Shoot/Finals"));
}

TEST_F(FileGridViewTest, TheRenameFieldKeepsItsKeys)
{
    const qsizetype notes = index("notes.txt");
    click(notes);
    // The rename starts in the state and not in the grid, which has to show its field in answer.
    state().renaming().beginRename(QList<QUrl>{urlAt(notes)});
    settle();
    ASSERT_TRUE(grid->renameField());
    EXPECT_TRUE(grid->renameField()->isVisible());
    EXPECT_TRUE(grid->cellRect(notes).intersects(grid->renameField()->geometry()));
    grid->renameField()->setFocus();
    settle();
    // With the focus in the field, an arrow and a letter are passed on, and the selection stays on
    // the file being renamed.
    EXPECT_FALSE(key(Qt::Key_Right));
    EXPECT_FALSE(key(Qt::Key_C, {}, QStringLiteral("c")));
    EXPECT_EQ(selected(), at({notes}));
}

TEST_F(FileGridViewTest, TypedLettersReachTheFilterKeysAndSelect)
{
    grid->setFocus();
    EXPECT_TRUE(key(Qt::Key_C, {}, QStringLiteral("c")));
    EXPECT_EQ(selected(), at({index("cover.png")}));
    // Tab, and keys the grid has no use for, pass on.
    EXPECT_FALSE(key(Qt::Key_Tab, {}, QStringLiteral("\t")));
}

TEST_F(FileGridViewTest, NotificationsForTheOtherSideDoNothing)
{
    click(4);
    state().setActiveSide(PaneSide::right);
    // This grid is on the left, so while the right side is active it has to ignore the request.
    Q_EMIT AppNotifier::shared().fileGridViewNavigate(Qt::Key_Right, false);
    settle();
    EXPECT_EQ(selected(), at({4}));

    state().setActiveSide(PaneSide::left);
    // The flag extends the selection as Shift would: from 4 to the range 4 to 5.
    Q_EMIT AppNotifier::shared().fileGridViewNavigate(Qt::Key_Right, true);
    settle();
    EXPECT_EQ(selected(), span(4, 5));
    // A key that does not navigate changes nothing, even for the active side.
    Q_EMIT AppNotifier::shared().fileGridViewNavigate(Qt::Key_A, false);
    settle();
    EXPECT_EQ(selected(), span(4, 5));

    // Takes the focus away, so that it can be seen whether a request brings it to the grid.
    QLineEdit elsewhere(&window);
    elsewhere.show();
    elsewhere.setFocus();
    settle();
    Q_EMIT AppNotifier::shared().fileGridViewFocusRequest(PaneSide::right);
    settle();
    EXPECT_FALSE(grid->hasFocus());
    Q_EMIT AppNotifier::shared().fileGridViewFocusRequest(PaneSide::left);
    settle();
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(FileGridViewTest, ASelectionFromOutsideMovesTheCursorAndScrollsOnlyWithFocus)
{
    // So low a grid cannot show the last row without scrolling.
    grid->resize(1020, 160);
    settle();
    const qsizetype last = tab().displayItems().size() - 1;
    QLineEdit elsewhere(&window);
    elsewhere.show();
    elsewhere.setFocus();
    settle();
    tab().setSelection(urlsAt({last}));
    settle();
    EXPECT_EQ(grid->cursor(), last);
    // Without the focus the cursor follows the selection, but the view stays where it is.
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);

    grid->setFocus();
    // A different item, so that the selection really changes and the grid has something to follow.
    tab().setSelection(urlsAt({last - 1}));
    settle();
    EXPECT_EQ(grid->cursor(), last - 1);
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->cellRect(last - 1)));
}

TEST_F(FileGridViewTest, TheFollowerHearsEverySelectionWithoutTheParentEntry)
{
    QList<QList<QUrl>> heard;
    state().handlers().setQuickLookFollowHandler([&](const QList<QUrl>& urls) { heard.append(urls); });
    click(0);
    click(3, Qt::ShiftModifier);
    ASSERT_EQ(heard.size(), 2);
    // Selecting the parent entry alone is still reported, as an empty list.
    EXPECT_TRUE(heard[0].isEmpty());
    // The range runs from 0 to 3, and the parent entry at 0 is left out.
    EXPECT_EQ(heard[1], (QList<QUrl>{urlAt(1), urlAt(2), urlAt(3)}));
}

TEST_F(FileGridViewTest, ADragFromACellCarriesItsFileAndACollapsedSequenceNothing)
{
    const qsizetype cover = index("cover.png");
    // The caller owns the data it gets, hence the smart pointer. Entries that cannot be dragged
    // give null, as the collapsed sequence and the parent entry do below.
    std::unique_ptr<QMimeData> data(FileGridView::dragData(tab().displayItems()[cover]));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>{urlAt(cover)});
    EXPECT_TRUE(DragTypes::isInternal(*data));

    const auto sequence = std::ranges::find_if(tab().displayItems(), [](const FileItem& item) {
        return item.sequence.has_value();
    });
    ASSERT_NE(sequence, tab().displayItems().end());
    EXPECT_EQ(FileGridView::dragData(*sequence), nullptr);
    EXPECT_EQ(FileGridView::dragData(tab().displayItems().first()), nullptr);

    // A short move from a cell starts no band.
    band(centre(cover), {centre(cover) + QPoint(4, 1)});
    // The press is on a cell, where a move belongs to dragging the item; bands in the other tests
    // start in a gap.
    EXPECT_FALSE(grid->marquee());
    EXPECT_EQ(selected(), at({cover}));
}

TEST_F(FileGridViewTest, AFileDroppedOnAFolderCellMovesIntoIt)
{
    const qsizetype drafts = index("Drafts");
    // This name hides the helper at() in this test, so positions cannot be compared with it here.
    const QPoint at = centre(drafts);
    QMimeData data;
    data.setUrls({url("Shoot/notes.txt")});
    // Marked as the data of a drag from a cell is.
    DragTypes::markInternal(data);

    // The events are sent by hand in the order of a real drag: enter, move, drop.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    QDragMoveEvent moving(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &moving);
    EXPECT_TRUE(moving.isAccepted());
    EXPECT_EQ(moving.dropAction(), Qt::MoveAction);
    EXPECT_EQ(tab().hoveredDropFolder(), urlAt(drafts));

    // A file cell takes no drop.
    QDragMoveEvent overFile(centre(index("cover.png")), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &overFile);
    EXPECT_FALSE(overFile.isAccepted());
    EXPECT_FALSE(tab().hoveredDropFolder());

    // The last move was over a file and cleared the hovered folder, so the drop has to find its
    // folder from its own position.
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The move finishes later, so the events are kept running until the file arrives, for five
    // seconds at most.
    EXPECT_TRUE(test::pollUntil([&] {
        settle();
        return QFile::exists(temp / "Shoot/Drafts/notes.txt");
    }, 5s));
    EXPECT_FALSE(QFile::exists(temp / "Shoot/notes.txt"));
    EXPECT_FALSE(tab().hoveredDropFolder());
}

TEST_F(FileGridViewTest, ARightClickOnACellSelectsItAloneAndOpensTheFileMenu)
{
    click(2);
    const qsizetype cover = index("cover.png");
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, centre(cover));
    EXPECT_TRUE(test::pollUntil([] {
        QCoreApplication::processEvents();
        return ThemedMenu::shared().isOpen();
    }, 3s));
    EXPECT_EQ(selected(), at({cover}));
    ThemedMenu::shared().dismiss();
    settle();
}

// The rubber band.

TEST_F(FileGridViewTest, ShrinkingTheBandLeavesTwoOfThree)
{
    // The space before a cell, because a press on the cell itself would select it and start no
    // band.
    const QPoint start = gapBefore(11);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, start);
    const auto moveTo = [&](QPoint point, Qt::KeyboardModifiers modifiers = {}) {
        // A move names no changed button but lists the left one as held, which marks it as part of
        // a drag; the modifiers can differ from move to move.
        QMouseEvent moved(QEvent::MouseMove, point, grid->viewport()->mapToGlobal(point), Qt::NoButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid->viewport(), &moved);
        settle();
    };
    moveTo(centre(13));
    EXPECT_EQ(selected(), span(11, 13));
    const QRectF drawn = *grid->marquee();
    EXPECT_GT(drawn.width(), 0);
    moveTo(centre(12));
    EXPECT_EQ(selected(), span(11, 12));
    // A modifier pressed now changes nothing: the base was decided at the start.
    moveTo(centre(12) + QPoint(1, 0), Qt::ControlModifier);
    EXPECT_EQ(selected(), span(11, 12));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(12));
    settle();
    EXPECT_FALSE(grid->marquee());
    // After the release both stand on 11, the first selected item, and not on 12, where the
    // pointer was.
    EXPECT_EQ(grid->anchor(), 11);
    EXPECT_EQ(grid->cursor(), 11);
    // Shift+arrow extends from the first selected item.
    EXPECT_TRUE(key(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(selected(), span(11, 12));
    EXPECT_TRUE(key(Qt::Key_Down, Qt::ShiftModifier));
    // The cursor was on 12, and one row down in ten columns is 22; the anchor is still 11.
    EXPECT_EQ(selected(), span(11, 22));
}

TEST_F(FileGridViewTest, CtrlAtTheStartAddsToTheSelectionWithoutToggling)
{
    click(11);
    click(12, Qt::ControlModifier);
    ASSERT_EQ(selected(), span(11, 12));
    // Item 12 is selected already and the band crosses it: toggling would leave 11 and 13, adding
    // gives 11 to 13.
    band(gapBefore(12), {centre(12), centre(13)}, Qt::ControlModifier, {});
    EXPECT_EQ(selected(), span(11, 13));

    // Without a modifier at the start the band begins from nothing, even
    // when Ctrl comes later.
    band(gapBefore(15), {centre(15), centre(16)}, {}, Qt::ControlModifier);
    // The earlier selection of 11 to 13 is gone.
    EXPECT_EQ(selected(), span(15, 16));
}

TEST_F(FileGridViewTest, TheBandNeverTakesTheParentEntryAndACornerIsEnough)
{
    // The band starts in the top left corner and ends in the middle of item 1, so it passes over
    // the parent entry on its way.
    band(QPoint(3, 3), {QPoint(6, 6), centre(1)});
    EXPECT_EQ(selected(), at({1}));

    const QRect cell = grid->cellRect(14);
    // Two points inside the corner of the cell are enough to take it.
    band(gapBefore(14), {gapBefore(14) + QPoint(3, 0), cell.topLeft() + QPoint(2, 2)});
    EXPECT_EQ(selected(), at({14}));
}

TEST_F(FileGridViewTest, AHorizontalBandIsDrawnAndSelectsTheCellsItCrosses)
{
    const int y = centre(21).y();
    const QPoint start(2, y);
    // All points share one y, so the band has no height. Qt treats such a rectangle as empty and
    // as intersecting nothing, yet the crossed cells must be selected. The last argument leaves
    // the button held, so that the band can still be examined.
    band(start, {QPoint(8, y), QPoint(centre(23).x(), y)}, {}, {}, false);
    ASSERT_TRUE(grid->marquee());
    EXPECT_EQ(grid->marquee()->height(), 0);
    EXPECT_EQ(selected(), span(20, 23));
    // Drawn one point high, where there is no cell: in the gap before 22.
    const int x = grid->cellRect(22).left() - 5;
    const QImage shot = grid->viewport()->grab().toImage();
    // The image counts device pixels, so positions in the view are multiplied by the ratio.
    const qreal ratio = shot.devicePixelRatio();
    // Both points lie in the same gap, one on the band and one four below it, so a difference in
    // colour can only be the band.
    EXPECT_NE(shot.pixelColor(QPointF(x * ratio, y * ratio).toPoint()),
              shot.pixelColor(QPointF(x * ratio, (y + 4) * ratio).toPoint()));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(centre(23).x(), y));
}

TEST_F(FileGridViewTest, OnlyTheCellsLaidOutCount)
{
    // One column, a viewport of two rows: most cells are not laid out.
    grid->resize(130, 260);
    settle();
    ASSERT_EQ(grid->columnCount(), 1);
    // The end is one past the last cell laid out, so it must be below the item count for the test
    // to mean anything.
    const auto [first, end] = grid->laidOut();
    ASSERT_LT(end, tab().displayItems().size());
    // The band reaches far below the cells, yet takes nothing past end - 1; it starts at 1 because
    // the parent entry is left out.
    band(QPoint(2, 2), {QPoint(6, 6), QPoint(120, 20000)});
    EXPECT_EQ(selected(), span(1, end - 1));
    EXPECT_EQ(first, 0);
}

} // namespace
} // namespace tarnwick
