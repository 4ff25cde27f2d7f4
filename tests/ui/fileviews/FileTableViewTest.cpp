/*
 * Checks the file table by sending it real Qt events and reading the outcome from the tab, the
 * model, the active pane or the disk. Input on the table changes the tab's selection, sort order
 * or folder, and the tab's state then flows back into the rows and the selection shown. Because
 * part of that return trip is queued, the tests call settle() before they read the table, and poll
 * for results that take longer, such as moved files and folder sizes. One plain test at the start
 * checks the size arithmetic without a window.
 */
#include "FileTableFixture.h"

#include "core/fileops/DragTypes.h"
#include "core/panes/PaneModel.h"
#include "state/AppState.h"
#include "state/opening/ViewHandlers.h"
#include "state/rename/RenameCommands.h"
#include "ui/filelist/ShadingView.h"
#include "ui/filelist/TableColumns.h"
#include "ui/fileviews/MediaTableChrome.h"
#include "ui/menus/ThemedMenu.h"
#include "support/PollUntil.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class FileTableViewTest : public test::FileTableTest {
protected:
    // The menu is shared across tests, so one left open here would still be open when the next
    // test starts.
    void TearDown() override
    {
        ThemedMenu::shared().dismiss();
        settle();
    }

    // A drag of our own carrying `file`, dropped at the viewport point.
    bool drop(const QString& file, QPoint at)
    {
        // The data can live on the stack because sendEvent delivers each event before it returns.
        QMimeData data;
        data.setUrls({url(file)});
        DragTypes::markInternal(data);
        // The order enter, move, drop matters: Qt passes the move and the drop to the widget that
        // accepted the enter.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(table().viewport(), &enter);
        QDragMoveEvent moving(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(table().viewport(), &moving);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(table().viewport(), &dropped);
        // Acceptance says that the drop was taken, not that the file has moved; follow it with
        // arrives() to see the result on disk.
        return dropped.isAccepted();
    }

    // Runs the event loop on every poll, so queued parts of the file operation can proceed, and
    // gives up with false after five seconds.
    bool arrives(const QString& relative)
    {
        return test::pollUntil([&] {
            settle();
            return QFile::exists(temp / relative);
        }, 5s);
    }
};

TEST(FileTableMetricsTest, FontSpacingAndRowHeightFollowTheSettings)
{
    // Sizes go to the nearest half point and stay within 10 to 18: 10.2 gives 10, 10.3 gives 10.5,
    // while 9 is raised to 10 and 25 cut to 18.
    for (const auto& [setting, font] :
         QList<std::pair<double, double>>{{9, 10}, {10.2, 10}, {10.3, 10.5}, {12.25, 12.5}, {25, 18}})
        EXPECT_EQ(FileTableView::fontSize(setting), font) << setting;
    // Spacing goes to whole numbers with halves away from zero, so 2.5 gives 3 and -2.5 gives -3,
    // and it is held between -8 and 16.
    for (const auto& [setting, spacing] : QList<std::pair<double, double>>{{-20, -8}, {2.5, 3}, {-2.5, -3}, {20, 16}})
        EXPECT_EQ(FileTableView::spacing(setting), spacing) << setting;
    // The arguments are icon size, font size and spacing. Going from a 16 to a 32 icon adds 15,
    // not 16, so the height is not simply the icon plus a fixed margin.
    EXPECT_EQ(FileTableView::rowHeight(16, 13, 0), 25);
    EXPECT_EQ(FileTableView::rowHeight(32, 13, 0), 40);
    EXPECT_EQ(FileTableView::rowHeight(16, 12, 4), 28);
}

TEST_F(FileTableViewTest, RowsAreAsTallAsTheSettingsAndTheIconSizeMakeThem)
{
    state().setListFontSize(13);
    state().setListRowSpacing(0);
    settle();
    EXPECT_EQ(table().verticalHeader()->defaultSectionSize(), 25);
    EXPECT_EQ(table().rowHeight(1), 25);
    // The same tab is set again with a larger icon size. No settle() follows, so the rows must
    // have their new height by the time setTab returns.
    view->setTab(&tab(), 32);
    EXPECT_EQ(table().rowHeight(1), 40);
    EXPECT_EQ(view->scale(), (ListScale{32, 13, 0}));
}

TEST_F(FileTableViewTest, TheModifiedColumnFollowsTheLocaleAndWritesADashForNoDate)
{
    // The default locale belongs to the whole process, so it is kept here and put back once the
    // German text has been checked.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QFile file(temp / "Work/a-brief.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    file.close();
    // The tab listed the file before its time was changed, so it has to read the folder again.
    tab().reload();
    settleFields();
    EXPECT_EQ(text("a-brief.txt", "Modified"), "05.03.2024 14:07");
    QLocale::setDefault(before);
    EXPECT_EQ(FileTableModel::modifiedText(FileItem{}), "—");
}

TEST_F(FileTableViewTest, FieldsAddUnsortableColumnsAfterTheFixedOnes)
{
    // Four fixed columns plus the three fields that the fixture writes into Work make seven.
    ASSERT_EQ(model().columnCount(), 7);
    QStringList titles;
    for (int at = 0; at < model().columnCount(); ++at)
        titles.append(model().headerData(at, Qt::Horizontal, Qt::DisplayRole).toString());
    EXPECT_EQ(titles, (QStringList{"Name", "#", "Size", "Modified", "Client", "Note", "State"}));
    EXPECT_EQ(TableColumns::width(table(), column("Client")), 110) << "the field's width";

    const QList<SortDescriptor> before = tab().sortOrder();
    // Emitting the header's signal directly runs the sort handling without needing a mouse
    // position. For a field column the order must stay as it was.
    table().horizontalHeader()->sectionClicked(column("Client"));
    EXPECT_EQ(tab().sortOrder(), before);

    // A folder without a field list has the four fixed columns.
    shown("Elsewhere");
    EXPECT_EQ(model().columnCount(), 4);
}

TEST_F(FileTableViewTest, AHeaderClickWritesTheTabsSortOrderAndTheSameOneFlipsIt)
{
    QHeaderView& header = *table().horizontalHeader();
    // The point lies eight pixels inside the section, away from the edge where a press would start
    // a resize.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(column("#")) + 8, header.height() / 2));
    settle();
    EXPECT_EQ(tab().sortOrder(), (QList<SortDescriptor>{{FileItemKey::tagSortRank, true}}));
    EXPECT_EQ(header.sortIndicatorSection(), column("#"));
    // A second click on the same column turns true into false; the click on Size below starts at
    // true again instead of inheriting the flipped value.
    header.sectionClicked(column("#"));
    EXPECT_EQ(tab().sortOrder(), (QList<SortDescriptor>{{FileItemKey::tagSortRank, false}}));
    header.sectionClicked(column("Size"));
    EXPECT_EQ(tab().sortOrder(), (QList<SortDescriptor>{{FileItemKey::size, true}}));
    settle();
    // The rows come back from the tab; the table never orders them.
    EXPECT_EQ(model().items().size(), tab().displayItems().size());
    for (qsizetype at = 0; at < tab().displayItems().size(); ++at)
        EXPECT_EQ(model().items()[at].url, tab().displayItems()[at].url);
}

TEST_F(FileTableViewTest, ClicksSelectThroughTheTabAndTheTabsSelectionComesBack)
{
    click("b-cover.png", "Name");
    EXPECT_EQ(tab().selection(), QSet<QUrl>{url("Work/b-cover.png")});
    click("c-notes.txt", "Size", Qt::ControlModifier);
    EXPECT_EQ(tab().selection(), (QSet<QUrl>{url("Work/b-cover.png"), url("Work/c-notes.txt")}));
    // This is the opposite direction: the selection is set on the tab, and the table has to pick
    // it up and drop the two rows clicked before.
    tab().setSelection({url("Work/Docs")});
    settle();
    const QModelIndexList rows = table().selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), row("Docs"));
}

TEST_F(FileTableViewTest, FilesDroppedOnAFolderRowGoInItAndElsewhereIntoTheTabsFolder)
{
    EXPECT_TRUE(drop("Elsewhere/loose.txt", centre("Docs", "Size")));
    EXPECT_TRUE(arrives("Work/Docs/loose.txt"));
    EXPECT_TRUE(tab().dropHover().isEmpty());

    // Every drop uses a new file name, so arrives() cannot be satisfied by a file from an earlier
    // drop.
    temp.file("Elsewhere/second.txt", "2");
    EXPECT_TRUE(drop("Elsewhere/second.txt", centre("Deck.rtfd", "Name"))) << "a package is no folder row";
    EXPECT_TRUE(arrives("Work/second.txt"));

    temp.file("Elsewhere/third.txt", "3");
    EXPECT_TRUE(drop("Elsewhere/third.txt", centre("a-brief.txt", "Name")));
    EXPECT_TRUE(arrives("Work/third.txt"));

    temp.file("Elsewhere/fourth.txt", "4");
    // The last row is looked up afresh because the earlier drops have added rows to the folder.
    const QRect last = table().visualRect(model().index(model().rowCount() - 1, 0));
    EXPECT_TRUE(drop("Elsewhere/fourth.txt", QPoint(last.center().x(), last.bottom() + 30))) << "below the rows";
    EXPECT_TRUE(arrives("Work/fourth.txt"));
    // The drag offers both copy and move; the missing source shows that a move was done.
    EXPECT_FALSE(QFile::exists(temp / "Elsewhere/fourth.txt"));
}

TEST_F(FileTableViewTest, ADragOverAFolderRowMarksItForTheShading)
{
    QMimeData data;
    data.setUrls({url("Elsewhere/loose.txt")});
    DragTypes::markInternal(data);
    QDragEnterEvent enter(centre("Docs", "Name"), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(table().viewport(), &enter);
    QDragMoveEvent moving(centre("Docs", "Name"), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(table().viewport(), &moving);
    settle();
    // The tab keeps the hovered folder as a URL, while the shading keeps it as a row number; both
    // must point to Docs.
    EXPECT_EQ(tab().hoveredDropFolder(), url("Work/Docs"));
    EXPECT_EQ(view->chrome().shading().dropRow(), row("Docs"));
    // A drag that leaves without dropping has to clear the mark too, or the row would stay
    // highlighted.
    QDragLeaveEvent leave;
    QApplication::sendEvent(table().viewport(), &leave);
    settle();
    EXPECT_FALSE(tab().hoveredDropFolder());
}

TEST_F(FileTableViewTest, ReturnAndDeleteWithNothingSelectedPassOn)
{
    tab().setSelection({});
    // With the other pane active, the last check can show that a key the table declines does not
    // activate its pane either.
    state().setActiveSide(PaneSide::right);
    // Qt offers a declined key to the parent widgets as well, so false means that none of them
    // took it.
    EXPECT_FALSE(key(Qt::Key_Return));
    EXPECT_FALSE(key(Qt::Key_Delete));
    EXPECT_FALSE(key(Qt::Key_Backspace));
    EXPECT_FALSE(key(Qt::Key_Space, {}, QStringLiteral(" ")));
    EXPECT_EQ(state().activeSide(), PaneSide::right);
}

TEST_F(FileTableViewTest, ReturnEntersAFolderAndDeleteIsLeftToTheWindowsCommands)
{
    click("c-notes.txt", "Name");
    // Move to Trash and Enclosing Folder of the command table take them
    // before any view; the table passes them on.
    EXPECT_FALSE(key(Qt::Key_Delete));
    EXPECT_FALSE(key(Qt::Key_Backspace));
    settle();
    EXPECT_TRUE(QFile::exists(temp / "Work/c-notes.txt"));
    // Return acts on the tab's selection, so selecting the folder there is enough, with no click
    // on its row.
    tab().setSelection({url("Work/Docs")});
    EXPECT_TRUE(key(Qt::Key_Return));
    settle();
    EXPECT_EQ(tab().url(), url("Work/Docs"));
}

TEST_F(FileTableViewTest, ARenameOrACommentEditKeepsSpaceReturnAndDelete)
{
    click("a-brief.txt", "Name");
    state().renaming().beginRename(QList<QUrl>{url("Work/a-brief.txt")});
    settle();
    // An assertion, because the lines below dereference the field.
    ASSERT_TRUE(view->renameField());
    EXPECT_TRUE(view->renameField()->isVisible());
    EXPECT_TRUE(table().visualRect(model().index(row("a-brief.txt"), 0)).intersects(view->renameField()->geometry()));
    // The field has the focus, yet key() sends straight to the table, so the table must decline
    // because a rename is running and not because of focus.
    view->renameField()->setFocus();
    for (const int code : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Delete})
        EXPECT_FALSE(key(code)) << code;
    EXPECT_TRUE(QFile::exists(temp / "Work/a-brief.txt"));
    EXPECT_EQ(tab().url(), url("Work"));

    // Ends the rename first, so that the comment edit alone has to hold the keys back in the
    // second half.
    tab().setRenaming(std::nullopt);
    table().setFocus();
    settle();
    tab().fields().setEditingComment(url("Work/a-brief.txt"));
    for (const int code : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Delete})
        EXPECT_FALSE(key(code)) << code;
    EXPECT_TRUE(QFile::exists(temp / "Work/a-brief.txt"));
}

TEST_F(FileTableViewTest, TheParentRowIsARowThatADoubleClickOpens)
{
    ASSERT_TRUE(model().items().first().isParentLink);
    click("..", "Name");
    // The parent row is selected under its own URL, like a file's.
    EXPECT_EQ(tab().selection(), QSet<QUrl>{model().items().first().url});
    state().setActiveSide(PaneSide::right);
    doubleClick("..");
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    // Work lies directly in the temporary folder, so its parent is that folder.
    EXPECT_EQ(tab().url(), fileURL(temp.path()));
}

TEST_F(FileTableViewTest, SpaceSizesSelectedFoldersAndRunsTheViewActionWithAFileAmongThem)
{
    QList<QList<QUrl>> looked;
    state().handlers().setQuickLookHandler([&](const QList<QUrl>& urls) { looked.append(urls); });
    temp.file("Work/Docs/inside.txt", "12345");
    tab().setSelection({url("Work/Docs")});
    EXPECT_TRUE(key(Qt::Key_Space, {}, QStringLiteral(" ")));
    // The size is worked out after the key press returns, so its entry in the tab is polled for.
    EXPECT_TRUE(test::pollUntil([&] {
        settle();
        return tab().folderSizes().contains(url("Work/Docs"));
    }, 5s));
    EXPECT_TRUE(looked.isEmpty());

    // One file in the selection is enough to switch Space from sizing to the view action, which
    // then receives the folder too, in row order.
    tab().setSelection({url("Work/Docs"), url("Work/b-cover.png")});
    EXPECT_TRUE(key(Qt::Key_Space, {}, QStringLiteral(" ")));
    ASSERT_EQ(looked.size(), 1);
    EXPECT_EQ(looked.first(), (QList<QUrl>{url("Work/Docs"), url("Work/b-cover.png")}));
}

TEST_F(FileTableViewTest, ASelectionChangeOrADoubleClickInTheInactivePaneActivatesIt)
{
    QList<QList<QUrl>> followed;
    state().handlers().setQuickLookFollowHandler([&](const QList<QUrl>& urls) { followed.append(urls); });
    state().setActiveSide(PaneSide::right);
    // As a command would: straight on the tab.
    tab().setSelection({url("Work/b-cover.png")});
    // Nothing settles in between: the pane must be active and the follower called by the time
    // setSelection returns.
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    ASSERT_EQ(followed.size(), 1);
    EXPECT_EQ(followed.last(), QList<QUrl>{url("Work/b-cover.png")});

    // Only the parent row selected: the follower hears of nothing selected.
    tab().setSelection({model().items().first().url});
    EXPECT_EQ(followed.last(), QList<QUrl>{});

    state().setActiveSide(PaneSide::right);
    doubleClick("Docs");
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_EQ(tab().url(), url("Work/Docs"));
}

TEST_F(FileTableViewTest, ARightClickOnARowShowsTheHostsFileMenu)
{
    state().setActiveSide(PaneSide::right);
    // The press goes to the window, as from the platform, so the viewport point has to be mapped
    // to window coordinates.
    const QPoint at = table().viewport()->mapTo(&window, centre("c-notes.txt", "Name"));
    QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, at);
    EXPECT_TRUE(test::pollUntil([&] {
        settle();
        return ThemedMenu::shared().isOpen();
    }, 2s));
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    // The right click also selects the row beneath it, which had not been selected before.
    EXPECT_EQ(tab().selection(), QSet<QUrl>{url("Work/c-notes.txt")});
}

} // namespace
} // namespace tarnwick
