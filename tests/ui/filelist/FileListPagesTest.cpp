/*
 * Exercises the cache of list pages behind one pane, where a page stands for a pair of tab and
 * layout. tabs opens the folders, and show builds a FileListState, passes it to update and returns
 * the page that is then current. The tests follow a page from its first showing through reuse to
 * eviction, and check what a swap does to the notification, the column widths and the keyboard
 * focus. A reference from show is good only until its page is evicted.
 */
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/notifications/AppNotifier.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace tarnwick {
namespace {

class FileListPagesTest : public test::PaneWidgetTest {
protected:
    FileListPagesTest()
    {
        // A child of the window, which deletes it together with the pages it hosts.
        pages = new FileListPages(&window);
        pages->setGeometry(0, 0, 600, 400);
        showWindow(600, 400);
    }

    // Tabs of the left pane on folders of their own; the first is the one
    // the pane has.
    QList<TabModel*> tabs(int count)
    {
        // This fills the tab the pane already has, so the loop starts at 1 and a count of 1 opens
        // no further tab.
        list(PaneSide::left, "Tab0");
        for (int at = 1; at < count; ++at) {
            temp.file(QStringLiteral("Tab%1/file.txt").arg(at), "x");
            state().left().openTab(url(QStringLiteral("Tab%1").arg(at)));
        }
        settle();
        return state().left().tabs();
    }

    // Icon size and focus are the same for each call, so two calls differ only in tab, layout and
    // visibility.
    FileListController& show(TabModel& tab, FileListLayout layout, bool visible = true)
    {
        pages->update(state(), tab, PaneSide::left, layout,
                      FileListState::of(tab, state(), layout, 16, true, visible));
        return *pages->current();
    }

    FileListPages* pages = nullptr;
};

TEST_F(FileListPagesTest, TheFirstUpdateMakesOnePageAndTellsOfNoSwap)
{
    // The spy is in place before the first page is made. Nothing was shown before that page, so
    // there is nothing to swap from and no signal is due.
    QSignalSpy swaps(&AppNotifier::shared(), &AppNotifier::fileListPagesDidSwap);
    TabModel& tab = *tabs(1).first();
    FileListController& page = show(tab, FileListLayout::files);
    EXPECT_EQ(pages->recent(), (QList<FileListPages::Key>{{tab.id(), FileListLayout::files}}));
    EXPECT_TRUE(page.table()->isVisible());
    EXPECT_EQ(page.table()->parentWidget(), pages);
    EXPECT_EQ(swaps.count(), 0);
}

TEST_F(FileListPagesTest, NinePairsEvictTheFirstPage)
{
    const QList<TabModel*> open = tabs(3);
    QList<std::pair<TabModel*, FileListLayout>> pairs;
    for (TabModel* tab : open.mid(0, 2)) {
        for (const FileListLayout layout : FileListLayout::allCases)
            pairs.append({tab, layout});
    }
    pairs.append({open[2], FileListLayout::files});
    // Two tabs in each of the four layouts make 8 pairs, and the third tab's list is the ninth. A
    // layout added to allCases would change the sum and stop the test here.
    ASSERT_EQ(pairs.size(), 9);

    FileListController& first = show(*pairs[0].first, pairs[0].second);
    // A QPointer turns null when its object is deleted, so these tell a page that was destroyed
    // from one that was merely dropped from the list.
    QPointer<FileListController> firstPage = &first;
    QPointer<FileListTableView> firstTable = first.table();
    for (const auto& [tab, layout] : pairs.mid(1))
        show(*tab, layout);
    EXPECT_EQ(pages->recent().size(), FileListPages::kMostPages);
    EXPECT_EQ(pages->page({pairs[0].first->id(), pairs[0].second}), nullptr);
    EXPECT_TRUE(firstPage.isNull()) << "its controller is gone";
    EXPECT_TRUE(firstTable.isNull()) << "its table left the host";
    // Counting the host's direct children shows that no evicted table was left behind under it.
    EXPECT_EQ(pages->findChildren<FileListTableView*>(Qt::FindDirectChildrenOnly).size(), FileListPages::kMostPages);

    // The evicted pair gets a new page, and making room for it pushes out the second pair.
    FileListController& again = show(*pairs[0].first, pairs[0].second);
    EXPECT_NE(again.table(), nullptr);
    EXPECT_EQ(pages->page({pairs[1].first->id(), pairs[1].second}), nullptr) << "the next oldest went";
}

TEST_F(FileListPagesTest, ReturningToACachedPageReusesItAndTellsOfTheSwap)
{
    const QList<TabModel*> open = tabs(2);
    FileListController& first = show(*open[0], FileListLayout::files);
    FileListController& second = show(*open[1], FileListLayout::files);
    // Made after both pages have been shown, so it counts only the return to the first.
    QSignalSpy swaps(&AppNotifier::shared(), &AppNotifier::fileListPagesDidSwap);

    FileListController& back = show(*open[0], FileListLayout::files);
    EXPECT_EQ(&back, &first);
    EXPECT_TRUE(first.table()->isVisible());
    EXPECT_FALSE(second.table()->isVisible());
    ASSERT_EQ(swaps.count(), 1);
    // The signal carries the window, so a receiver can tell whose pages were swapped.
    EXPECT_EQ(swaps.first().first().value<QWidget*>(), &window);

    show(*open[0], FileListLayout::files);
    EXPECT_EQ(swaps.count(), 1) << "the same page again swaps nothing";
}

TEST_F(FileListPagesTest, WidthsAreAdoptedOnlyWithinALayout)
{
    // The name column is the one the fit gives the pane's width to; the
    // others keep what they are given.
    const QList<TabModel*> open = tabs(2);
    FileListController& first = show(*open[0], FileListLayout::files);
    // A header section is as wide as its column plus the spacing between cells, while columnWidth
    // leaves the spacing out. A section of 90 plus the spacing therefore reads back as 90.
    first.table()->horizontalHeader()->resizeSection(2, 90 + FileListController::kIntercellSpacing);
    first.table()->horizontalHeader()->resizeSection(3, 150 + FileListController::kIntercellSpacing);

    FileListController& sameLayout = show(*open[1], FileListLayout::files);
    EXPECT_EQ(sameLayout.columnWidth(2), 90);
    EXPECT_EQ(sameLayout.columnWidth(3), 150);

    // The same tab as before but another layout, so the 90 set by hand is not taken over. Sections
    // are whole pixels, hence the rounding of the fitting width.
    FileListController& images = show(*open[1], FileListLayout::images);
    EXPECT_EQ(images.columnWidth(2), std::lround(images.fittingWidth(2)))
        << "the images layout keeps its own size width, fitted to its rows";
}

TEST_F(FileListPagesTest, TheKeyboardFocusMovesWithTheSwapOnlyWhenThePageHadIt)
{
    window.activateWindow();
    // hasFocus is true only in the active window, so the focus checks mean nothing until the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    const QList<TabModel*> open = tabs(3);
    FileListController& first = show(*open[0], FileListLayout::files);
    first.table()->setFocus();
    ASSERT_TRUE(first.table()->hasFocus());
    FileListController& second = show(*open[1], FileListLayout::files);
    EXPECT_TRUE(second.table()->hasFocus());

    // The focus now sits outside the pages, so the next swap has to leave it there.
    auto* field = new QLineEdit(&window);
    field->show();
    field->setFocus();
    FileListController& third = show(*open[2], FileListLayout::files);
    EXPECT_FALSE(third.table()->hasFocus());
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(FileListPagesTest, AnInvisibleListGivesUpTheFocusAndStillKeepsItsPagesCurrent)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    const QList<TabModel*> open = tabs(2);
    FileListController& first = show(*open[0], FileListLayout::files);
    first.table()->setFocus();
    ASSERT_TRUE(first.table()->hasFocus());

    show(*open[0], FileListLayout::files, false);
    EXPECT_TRUE(pages->isHidden());
    // The window has no focus widget at all, so the focus was given up and not passed on to
    // another child.
    EXPECT_EQ(window.focusWidget(), nullptr);

    // Another tab is shown while the host is hidden. Its page is still made and filled, so it is
    // ready when the list becomes visible again.
    FileListController& second = show(*open[1], FileListLayout::files, false);
    EXPECT_EQ(second.rowCount(), open[1]->displayItems().size()) << "made and filled while hidden";
    EXPECT_TRUE(pages->isHidden());
    show(*open[1], FileListLayout::files, true);
    EXPECT_FALSE(pages->isHidden());
}

} // namespace
} // namespace tarnwick
