/*
 * Follows the widths of the list's columns in a real view: a dragged width that is stored and
 * restored, a date column that gives way in a narrow pane and returns, and a header drawn over its
 * glass. A test opens the view at a chosen width, changes that width or the columns, and reads the
 * sections of the header. What the user drags is kept in the defaults, while what the fit does is
 * not.
 */
#include "core/columns/ColumnWidths.h"
#include "core/files/FieldSchema.h"
#include "core/panes/TabFields.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/filelist/HeaderGlass.h"
#include "ui/filelist/TableColumnMemory.h"
#include "ui/filelist/TableHeaderView.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The table file list of a pane on a real folder, with the column memory
// it places.
class FileListColumnsTest : public test::PaneWidgetTest {
protected:
    // The view is not made here, so a test can choose the width of the very first fit.
    FileListColumnsTest()
    {
        temp.file("Right/a.txt", "x");
        temp.file("Right/b.txt", "xx");
        right = &list(PaneSide::right, "Right");
    }

    // The view has its geometry before it gets the list, so the columns are first fitted to the
    // intended width. The window stays at least 800 wide, even around a narrower view.
    void open(int width)
    {
        view = std::make_unique<FileListView>(state(), PaneSide::right, &window);
        view->setGeometry(0, 0, width, 400);
        view->setList(right, FileListLayout::files, 16, true);
        view->show();
        showWindow(std::max(width, 800), 400);
    }

    FileListTableView& table() const { return *view->pages().current()->table(); }
    QHeaderView& header() const { return *table().horizontalHeader(); }
    int width(int column) const { return view->pages().current()->columnWidth(column); }

    QStringList hiddenTitles() const
    {
        QStringList titles;
        // Relies on header sections and the page's columns sharing the same numbering.
        for (int column = 0; column < header().count(); ++column) {
            if (header().isSectionHidden(column))
                titles.append(view->pages().current()->columns()[column].title);
        }
        return titles;
    }

    void resize(int width)
    {
        view->setGeometry(0, 0, width, 400);
        settle();
    }

    TabModel* right = nullptr;
    // Owned here although the window is its Qt parent; it is destroyed first and so takes itself
    // off the window's children.
    std::unique_ptr<FileListView> view;
};

TEST_F(FileListColumnsTest, AWidthDraggedInTheListComesBackAfterARestart)
{
    open(700);
    ASSERT_EQ(view->pages().columnMemory()->table(), &table());
    QWidget* handle = header().viewport();
    const int fitted = width(2);
    // The first x past the Size column. Pressing at edge − 1 grabs its border, and releasing at
    // edge + 29 makes a drag of 30 pixels.
    const int edge = header().sectionViewportPosition(2) + header().sectionSize(2);
    QTest::mouseMove(handle, {edge - 1, 10});
    QTest::mousePress(handle, Qt::LeftButton, {}, {edge - 1, 10});
    QTest::mouseMove(handle, {edge + 29, 10});
    QTest::mouseRelease(handle, Qt::LeftButton, {}, {edge + 29, 10});
    EXPECT_EQ(width(2), fitted + 30);

    defaults.flush();
    // A second Defaults on the same file plays the restarted program, so the first has to be
    // flushed before it. Only the dragged column is stored, although the name column changed its
    // width as well.
    Defaults next(defaults.filePath());
    EXPECT_EQ(storedColumnWidths("list", next), (QHash<QString, double>{{"Size", fitted + 30}}));

    // A list made afresh gives the size its width again, not a fit.
    view.reset();
    open(700);
    EXPECT_EQ(width(2), fitted + 30);
    EXPECT_EQ(header().length(), table().viewport()->width()) << "and the name fills the rest";
}

TEST_F(FileListColumnsTest, ANarrowPaneHidesTheModificationDateAndTheColumnsEndAtItsEdge)
{
    open(700);
    EXPECT_TRUE(hiddenTitles().isEmpty());
    EXPECT_EQ(header().length(), table().viewport()->width());
    // Taken while the date is still visible, to compare after it has been hidden and shown again.
    const int dates = width(3);

    resize(470);
    EXPECT_EQ(hiddenTitles(), (QStringList{"Modified"}));
    EXPECT_EQ(header().length(), table().viewport()->width());

    resize(200);
    EXPECT_EQ(width(0), 100) << "the name at its narrowest";
    resize(700);
    EXPECT_TRUE(hiddenTitles().isEmpty());
    EXPECT_EQ(width(3), dates) << "the date comes back in its width";
    EXPECT_EQ(header().length(), table().viewport()->width());
    EXPECT_EQ(storedColumnWidths("list", defaults), (QHash<QString, double>{})) << "nothing the fit did is stored";
}

TEST_F(FileListColumnsTest, AColumnTheFitHidBeforeTheColumnsWereRebuiltComesBackInItsWidth)
{
    open(470);
    ASSERT_EQ(hiddenTitles(), (QStringList{"Modified"}));

    FieldDefinition client;
    client.id = "client";
    client.name = "Client";
    // Setting the schema on the tab rebuilds the columns while the date is hidden, and the hidden
    // state has to survive that.
    right->fields().setFieldSchema({{client}});
    settle();
    ASSERT_EQ(view->pages().current()->columns().last().title, "Client");
    EXPECT_EQ(hiddenTitles(), (QStringList{"Modified"}));

    resize(900);
    EXPECT_TRUE(hiddenTitles().isEmpty());
    // The date was hidden from the first fit on, so there is no earlier measurement to compare
    // with, and the expected width is a literal.
    EXPECT_EQ(width(3), 140);
    EXPECT_EQ(header().length(), table().viewport()->width());
}

TEST_F(FileListColumnsTest, TheListsHeaderIsDrawnInTheThemeOverItsGlass)
{
    open(700);
    auto* drawn = qobject_cast<TableHeaderView*>(&header());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->columnSpacing(), FileListController::kIntercellSpacing);
    EXPECT_TRUE(drawn->styleSheet().isEmpty());
    HeaderGlass* glass = view->pages().columnMemory()->glass();
    ASSERT_NE(glass, nullptr);
    // The glass is a child of the table, not of the header, and takes its height from the
    // header's.
    EXPECT_EQ(glass->parentWidget(), &table());
    EXPECT_EQ(glass->height(), HeaderGlass::heightFor(header().height()));
    EXPECT_TRUE(glass->isVisible());
}

} // namespace
} // namespace tarnwick
