/*
 * Checks how FunctionKeyBar finds the active side's file list and gives it the focus. With panes
 * it goes by the marker laid over the active side's pane and takes the list there; without markers
 * it goes by the lists' order from left to right. It answers true when a list has the focus. A
 * pane whose list is not showing gets a request through the shared notifier instead, and the
 * answer is false.
 */
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/chrome/PaneMarker.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/fileviews/FileGridView.h"
#include "ui/notifications/AppNotifier.h"
#include "ui/panes/PaneView.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace tarnwick {
namespace {

// Which side asked its grid for the focus, in order.
class GridRequests {
public:
    // The notifier is shared and can outlive this object, so the connection hangs on context_ and
    // ends with it.
    GridRequests()
    {
        QObject::connect(&AppNotifier::shared(), &AppNotifier::fileGridViewFocusRequest, &context_,
                         [this](PaneSide side) { sides.append(side); });
    }
    QList<PaneSide> sides;

private:
    // Declared after sides and so destroyed first, which cuts the connection while the list still
    // exists.
    QObject context_;
};

class PaneFocusTest : public test::PaneWidgetTest {
protected:
    // The left and right panes side by side, each listing a folder.
    void makePanes()
    {
        temp.file("Left/a.txt", "a");
        temp.file("Right/b.txt", "b");
        left = new PaneView(state(), PaneSide::left, &window);
        right = new PaneView(state(), PaneSide::right, &window);
        left->setGeometry(0, 0, 500, 400);
        right->setGeometry(500, 0, 500, 400);
        showWindow(1000, 400);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
        list(PaneSide::left, "Left");
        list(PaneSide::right, "Right");
    }

    static QTableView* table(PaneView* pane) { return pane->fileList().pages().current()->table(); }

    PaneView* left = nullptr;
    PaneView* right = nullptr;
};

TEST_F(PaneFocusTest, TheListOverTheActiveSidesMarkerTakesTheFocus)
{
    makePanes();
    EXPECT_EQ(left->marker().side(), PaneSide::left);
    EXPECT_EQ(left->marker().geometry(), left->rect());

    state().setActiveSide(PaneSide::right);
    // Takes the focus off the lists, so one that has it afterwards got it from the call.
    window.setFocus();
    EXPECT_TRUE(FunctionKeyBar::focusActivePane(state(), &window));
    EXPECT_EQ(window.focusWidget(), table(right));
    // Already there: still true, nothing moves.
    EXPECT_TRUE(FunctionKeyBar::focusActivePane(state(), &window));

    state().setActiveSide(PaneSide::left);
    EXPECT_TRUE(FunctionKeyBar::focusActivePane(state(), nullptr)) << "none: the active window";
    EXPECT_EQ(window.focusWidget(), table(left));
}

TEST_F(PaneFocusTest, APaneWithoutAListAsksItsGridAndAnswersFalse)
{
    makePanes();
    GridRequests requests;
    state().setActiveSide(PaneSide::right);
    state().right().setViewMode(ViewMode::icons);
    settle();
    ASSERT_FALSE(table(right)->isVisible());
    window.setFocus();
    // False means that no list took the focus, even though the grid ends up with it through the
    // request.
    EXPECT_FALSE(FunctionKeyBar::focusActivePane(state(), &window));
    EXPECT_EQ(requests.sides, QList<PaneSide>{PaneSide::right});
    // The pane's icon grid took the request.
    EXPECT_EQ(window.focusWidget(), &right->grid());
}

TEST_F(PaneFocusTest, APaneSlidFarLeftCountsNeitherAsMarkerNorAsList)
{
    makePanes();
    GridRequests requests;
    state().setActiveSide(PaneSide::left);
    // The pane is moved and not hidden, so a check of visibility alone would not rule it out.
    left->move(-6000, 0);
    window.setFocus();
    EXPECT_TRUE(FunctionKeyBar::isOffScreen(left->marker()));
    EXPECT_TRUE(FunctionKeyBar::isOffScreen(*table(left)));
    EXPECT_FALSE(FunctionKeyBar::focusActivePane(state(), &window));
    EXPECT_EQ(window.focusWidget(), &window);
    EXPECT_TRUE(requests.sides.isEmpty()) << "no marker on screen: nothing to ask";

    // A focused list slid away is not the active pane's any more.
    left->move(0, 0);
    // The list has the focus before it slides away, so the false answer shows that being focused
    // is not enough.
    table(left)->setFocus();
    left->move(-6000, 0);
    EXPECT_FALSE(FunctionKeyBar::focusActivePane(state(), &window));

    // Only slid by less: still on screen.
    left->move(-4000, 0);
    // At -4000 the pane, 500 wide, is already outside the window, yet it counts as on screen: the
    // limit lies well beyond the window's edge.
    EXPECT_FALSE(FunctionKeyBar::isOffScreen(left->marker()));
    EXPECT_TRUE(FunctionKeyBar::focusActivePane(state(), &window));
}

TEST_F(PaneFocusTest, WithoutMarkersTheActiveSidesPlaceAmongTheVisibleSidesPicksTheList)
{
    // Two lists and a third without a header, out of order in the window.
    auto* second = new QTableView(&window);
    auto* first = new QTableView(&window);
    auto* headerless = new QTableView(&window);
    headerless->horizontalHeader()->hide();
    // By x the order is first at 0, headerless at 200, second at 400. Creation order would give
    // the left side second, and counting headerless would give it to the right side.
    second->setGeometry(400, 0, 300, 300);
    first->setGeometry(0, 0, 300, 300);
    headerless->setGeometry(200, 0, 100, 300);
    showWindow(800, 300);
    window.setFocus();
    // The active side's index in this list is its place among the tables: left is 0, right is 1.
    ASSERT_EQ(state().visibleSides(), QList<PaneSide>({PaneSide::left, PaneSide::right}));

    state().setActiveSide(PaneSide::right);
    EXPECT_TRUE(FunctionKeyBar::focusActivePane(state(), &window));
    EXPECT_EQ(window.focusWidget(), second);
    state().setActiveSide(PaneSide::left);
    EXPECT_TRUE(FunctionKeyBar::focusActivePane(state(), &window));
    EXPECT_EQ(window.focusWidget(), first);

    // A hidden list does not count; a place beyond the lists finds none.
    second->hide();
    // Right is still place 1 but only one list is left, so none is found and the focus stays where
    // it was.
    state().setActiveSide(PaneSide::right);
    EXPECT_FALSE(FunctionKeyBar::focusActivePane(state(), &window));
    EXPECT_EQ(window.focusWidget(), first);
}

TEST_F(PaneFocusTest, AVisiblePaneIsAShownMarkerOrListOnScreen)
{
    QWidget plain;
    auto* box = new QWidget(&plain);
    auto* marker = new PaneMarker(PaneSide::left, box);
    marker->setGeometry(0, 0, 100, 100);
    plain.show();
    EXPECT_TRUE(FunctionKeyBar::hasVisiblePane(plain));
    marker->setMarkerHidden(true);
    EXPECT_FALSE(FunctionKeyBar::hasVisiblePane(plain));
    marker->setMarkerHidden(false);
    // The marker's own flag is clear again here, but a hidden parent makes it invisible just the
    // same.
    box->hide();
    EXPECT_FALSE(FunctionKeyBar::hasVisiblePane(plain)) << "inside a hidden widget";
    box->show();
    box->move(-6000, 0);
    EXPECT_FALSE(FunctionKeyBar::hasVisiblePane(plain));

    QWidget withList;
    auto* list = new QTableView(&withList);
    withList.show();
    EXPECT_TRUE(FunctionKeyBar::hasVisiblePane(withList));
    list->horizontalHeader()->hide();
    // The table is still shown; without a visible header it does not count as a file list.
    EXPECT_FALSE(FunctionKeyBar::hasVisiblePane(withList));

    EXPECT_FALSE(FunctionKeyBar::hasVisiblePane(QWidget()));
}

} // namespace
} // namespace tarnwick
