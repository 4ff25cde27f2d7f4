/*
 * Drives the header of the left pane's list with mouse clicks and section moves, then checks the
 * columns, the saved preferences and the sort order that come of it. openMenu clicks and hands
 * back the model of the menu that opened, entry finds an item in it by title, and choose runs that
 * item's action and lets the event loop settle, after which the tests read the page again. The
 * right pane's list and a cached images page show what a change has to leave alone. A model from
 * openMenu belongs to the shared menu, so it is read before the next dismiss or click.
 */
#include "core/columns/ListColumnValues.h"
#include "core/columns/ListColumns.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/menus/ThemedMenu.h"

#include <QHeaderView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Both panes' table lists over real folders, with the program's themed menu.
class FileListHeaderMenuTest : public test::PaneWidgetTest {
protected:
    // The files are written before their folders are listed, so the lists have rows from the
    // start. Both views are children of the window, which deletes them, and stand side by side:
    // 700 + 700 fills the 1400 wide window, so a click on either header lands inside it.
    FileListHeaderMenuTest()
    {
        temp.file("Left/a.txt", "x");
        temp.file("Left/b.txt", "xx");
        temp.file("Right/c.txt", "x");
        left = &list(PaneSide::left, "Left");
        right = &list(PaneSide::right, "Right");
        leftView = new FileListView(state(), PaneSide::left, &window);
        leftView->setGeometry(0, 0, 700, 400);
        rightView = new FileListView(state(), PaneSide::right, &window);
        rightView->setGeometry(700, 0, 700, 400);
        leftView->setList(left, FileListLayout::files, 16, true);
        rightView->setList(right, FileListLayout::files, 16, true);
        showWindow(1400, 400);
    }

    ~FileListHeaderMenuTest() override
    {
        // The menu is shared by the whole process, so one left open would reach into the next
        // test. Settling here lets pending work run while the base fixture's window and state
        // still exist.
        ThemedMenu::shared().dismiss();
        settle();
    }

    // Looked up anew at each call, because setList can make another page the current one.
    FileListController& page() const { return *leftView->pages().current(); }
    QHeaderView& header() const { return *page().table()->horizontalHeader(); }

    QStringList ids(const FileListController& controller) const
    {
        QStringList shown;
        for (const FileListColumn& column : controller.columns())
            shown.append(column.id);
        return shown;
    }

    // The ids in the order the header shows them.
    QStringList shownOrder() const
    {
        QStringList order;
        // A section the user moved keeps its logical index, and columns() is indexed by that.
        // Walking the visual positions and mapping each back gives the order on screen.
        for (int visual = 0; visual < header().count(); ++visual)
            order.append(page().columns()[header().logicalIndex(visual)].id);
        return order;
    }

    QPoint sectionCentre(const QString& id) const
    {
        // The place in columns() is the header's logical section. The id has to be one that is
        // shown, as an unknown one gives -1.
        const qsizetype section = ids(page()).indexOf(id);
        return {header().sectionViewportPosition(int(section)) + header().sectionSize(int(section)) / 2,
                header().height() / 2};
    }

    // Right-clicks the header at that point, or with Meta held left-clicks.
    const MenuModel* openMenu(QPoint at, bool meta = false)
    {
        // A menu still open from an earlier call would make the isOpen check below pass although
        // this click opened nothing.
        ThemedMenu::shared().dismiss();
        QWidget* viewport = header().viewport();
        // The click is sent to the native window and not to the header widget, so it takes the
        // window's own route to the widget under the pointer. That needs the point in window
        // coordinates.
        const QPoint inWindow = viewport->mapTo(&window, at);
        if (meta)
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::MetaModifier, inWindow);
        else
            QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, inWindow);
        settle();
        if (!ThemedMenu::shared().isOpen())
            return nullptr;
        // The first level is the menu itself, not a submenu. The caller gets a borrowed pointer,
        // or null when the click opened no menu.
        return ThemedMenu::shared().levels().front().model.get();
    }

    // Titles have to match exactly, curly quotes and case included. The first match wins, and null
    // means there is none.
    static std::shared_ptr<MenuEntry> entry(const MenuModel& menu, const QString& title)
    {
        for (const auto& each : menu.entries()) {
            if (each->title == title)
                return each;
        }
        return nullptr;
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the test's later
    // checks still run and may fail as well.
    void choose(const MenuModel* menu, const QString& title)
    {
        ASSERT_TRUE(menu);
        const std::shared_ptr<MenuEntry> found = entry(*menu, title);
        ASSERT_TRUE(found) << title.toStdString();
        ASSERT_TRUE(found->isEnabled) << title.toStdString();
        // The action is copied out first, since dismissing may take the menu's model away. It then
        // runs with the menu closed, and settling lets the rebuilt columns arrive before the
        // caller looks.
        const MenuEntry::Action action = found->action();
        ThemedMenu::shared().dismiss();
        action();
        settle();
    }

    TabModel* left = nullptr;
    TabModel* right = nullptr;
    FileListView* leftView = nullptr;
    FileListView* rightView = nullptr;
};

TEST_F(FileListHeaderMenuTest, TheMenuListsEveryColumnByTitleAndHidesTheClickedOne)
{
    const MenuModel* menu = openMenu(sectionCentre("size"));
    ASSERT_TRUE(menu);
    QStringList titles;
    // Entries of other kinds, such as separators, are no columns and are passed over.
    for (const auto& each : menu->entries()) {
        if (each->kind() == MenuEntry::Kind::action)
            titles.append(each->title);
    }
    ASSERT_GE(titles.size(), 3);
    // The last two actions are the hide and unhide ones, and what stands before them is the list
    // of columns. The check for three titles makes sure that list is not empty.
    const QStringList columns = titles.mid(0, titles.size() - 2);
    QStringList sorted = columns;
    // A stable sort leaves titles that differ only in case as the menu had them, so their order
    // cannot fail the comparison.
    std::ranges::stable_sort(sorted, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(columns, sorted) << "by title, case ignored";
    EXPECT_TRUE(columns.contains("Color Tag"));
    EXPECT_FALSE(columns.contains("#"));
    ASSERT_TRUE(entry(*menu, "Name"));
    EXPECT_EQ(entry(*menu, "Name")->state, Qt::Checked);
    // The name column is ticked but cannot be switched off, here or by Hide.
    EXPECT_FALSE(entry(*menu, "Name")->isEnabled);
    EXPECT_FALSE(entry(*menu, "Unhide All")->isEnabled) << "nothing is hidden yet";

    choose(menu, "Hide “Size”");
    EXPECT_FALSE(ids(page()).contains("size"));
    EXPECT_EQ(loadColumnPrefs("left", "list", defaults).hidden, QStringList{"size"});

    // A Meta click opens it too; over the name Hide is there but off.
    EXPECT_FALSE(entry(*openMenu(sectionCentre("name"), true), "Hide “Name”")->isEnabled);
    // Away from every column it hides nothing.
    MenuModel empty;
    // No click on the header can land left of its first section, so the menu is filled directly.
    // With no column under the point the entry is a bare "Hide", without a quoted title.
    page().headerMenu(empty, QPoint(-10, header().height() / 2));
    EXPECT_FALSE(entry(empty, "Hide")->isEnabled);
    // The menu is opened over the name because the size column has no section to click at this
    // moment.
    choose(openMenu(sectionCentre("name")), "Unhide All");
    EXPECT_TRUE(ids(page()).contains("size"));
    EXPECT_TRUE(loadColumnPrefs("left", "list", defaults).hidden.isEmpty());
}

TEST_F(FileListHeaderMenuTest, ColorTagTogglesTheTagColumnAndAnExtraColumnShowsItsValue)
{
    ASSERT_TRUE(ids(page()).contains("tag"));
    choose(openMenu(sectionCentre("name")), "Color Tag");
    EXPECT_FALSE(ids(page()).contains("tag"));
    // The tick is read from a newly opened menu, as the earlier model dates from before the
    // change.
    EXPECT_EQ(entry(*openMenu(sectionCentre("name")), "Color Tag")->state, Qt::Unchecked);
    choose(openMenu(sectionCentre("name")), "Color Tag");
    EXPECT_TRUE(ids(page()).contains("tag"));

    // The owner is read off the main thread and comes into its cell.
    choose(openMenu(sectionCentre("name")), listColumnOption("owner")->title);
    // An added column goes to the end, which is why its index below is the column count less one.
    ASSERT_EQ(ids(page()).last(), "owner");
    const int column = int(page().columns().size()) - 1;
    int row = 0;
    while (page().items()[row].name != "a.txt")
        ++row;
    // The expected text is worked out here and now by the same function, whatever the owner's name
    // is on the machine that runs the test.
    const QString owner = slowColumnText("owner", page().items()[row].url, false);
    // Each turn paints the rows and then asks the model, until the value read in the background
    // has come in or the wait runs out.
    EXPECT_TRUE(test::spinUntil(
        [&] {
            page().table()->viewport()->repaint();
            return page().data(page().index(row, column)).toString() == owner;
        }));
}

TEST_F(FileListHeaderMenuTest, TheNameStaysFirstAndOtherMovesAreKept)
{
    ASSERT_EQ(shownOrder().first(), "name");
    // These are logical indexes. They stay good through both refused moves, since neither rebuilds
    // the columns.
    const int size = int(ids(page()).indexOf("size"));
    const int name = int(ids(page()).indexOf("name"));
    // moveSection takes visual positions, so the logical index is converted first.
    header().moveSection(header().visualIndex(name), 2);
    settle();
    EXPECT_EQ(shownOrder().first(), "name") << "the name cannot move";
    header().moveSection(header().visualIndex(size), 0);
    settle();
    EXPECT_EQ(shownOrder().first(), "name") << "nothing goes before it";
    EXPECT_TRUE(loadColumnPrefs("left", "list", defaults).order.isEmpty()) << "a refused move saves nothing";

    const QStringList before = shownOrder();
    // The size column goes to the last place, a move that is allowed. Its index is looked up again
    // by id.
    header().moveSection(header().visualIndex(int(ids(page()).indexOf("size"))), header().count() - 1);
    settle();
    QStringList wanted = before;
    wanted.removeAll("size");
    wanted.append("size");
    EXPECT_EQ(shownOrder(), wanted);
    // Before the rebuild only the visual order differs. Afterwards the logical order is the same
    // one, so ids and shownOrder agree again.
    EXPECT_EQ(ids(page()), wanted) << "the columns are rebuilt in that order";
    EXPECT_EQ(loadColumnPrefs("left", "list", defaults).order, wanted);
}

TEST_F(FileListHeaderMenuTest, HidingTheSortColumnSortsByName)
{
    // The size sort is set up with false for its direction, yet the sort by name that replaces it
    // is ascending, so the direction is not carried over.
    left->setSortOrder({*sortComparator("size", false)});
    settle();
    choose(openMenu(sectionCentre("size")), "Hide “Size”");
    ASSERT_FALSE(left->sortOrder().isEmpty());
    EXPECT_EQ(columnID(left->sortOrder().first()), "name");
    EXPECT_TRUE(left->sortOrder().first().ascending);
}

TEST_F(FileListHeaderMenuTest, AChangeUnderOneKeyRebuildsOnlyTheListsOfThatKey)
{
    // The left pane's images page stays cached behind its list page.
    leftView->setList(left, FileListLayout::images, 16, true);
    settle();
    // This pointer is used after the list page is back in front, which works because the images
    // page is kept in the cache and not deleted.
    FileListController* images = leftView->pages().current();
    leftView->setList(left, FileListLayout::files, 16, true);
    settle();
    const QStringList imageColumns = ids(*images);
    const QStringList rightColumns = ids(*rightView->pages().current());

    // The new column is added under the left pane's "list" key. The images page of the same tab
    // and the right pane's list have keys of their own, so their columns have to stay as they were
    // recorded above.
    choose(openMenu(sectionCentre("name")), listColumnOption("kind")->title);
    EXPECT_TRUE(ids(page()).contains("kind"));
    EXPECT_EQ(ids(*images), imageColumns);
    EXPECT_EQ(ids(*rightView->pages().current()), rightColumns);
    EXPECT_TRUE(loadColumnPrefs("right", "list", defaults).added.isEmpty());
}

} // namespace
} // namespace tarnwick
