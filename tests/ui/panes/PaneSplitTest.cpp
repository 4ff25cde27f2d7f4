/*
 * Puts a PaneSplit in a window over real temporary folders and checks how it shares its width,
 * which pane is active and which sides stay mounted. Tests change the state or send mouse events
 * to a grip or pane, let the event loop settle, then read the widths back from the visible slots.
 * Stored splits are kept by pane count, under keys such as "2" and "3", so the tests also look at
 * what the state and the saved defaults hold afterwards.
 */
#include "core/panes/ToolTab.h"
#include "state/chrome/WindowBars.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/panes/PaneSplit.h"
#include "ui/panes/PaneView.h"
#include "ui/panes/ResizeGrip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace tarnwick {
namespace {

class PaneSplitTest : public test::PaneWidgetTest {
protected:
    // Call this after setting the stored splits or pane count that the first layout should use.
    // The window is given the same size as the split.
    PaneSplit& makeSplit(int width, int height = 500)
    {
        split = new PaneSplit(state(), &window);
        split->setGeometry(0, 0, width, height);
        showWindow(width, height);
        return *split;
    }

    // Hidden sides can stay mounted, so only visible slots are counted; the list has one width for
    // each pane on show, in slot order.
    QList<int> widths() const
    {
        QList<int> made;
        for (const PaneMount::Slot& slot : split->slots()) {
            if (slot.visible)
                made.append(split->paneView(slot.side)->width());
        }
        return made;
    }

    // The side must be mounted and have a current page, as neither pointer is checked.
    QStringList namesIn(PaneSide side) const
    {
        const FileListController* page = split->paneView(side)->fileList().pages().current();
        QStringList names;
        for (const FileItem& item : page->items())
            names.append(item.name);
        return names;
    }

    // A press, moves and a release with the mouse, in the grip's coordinates.
    static void drag(ResizeGrip& grip, const QList<int>& steps)
    {
        const QPoint start(10, 50);
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, grip.mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(&grip, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QPoint at = start;
        // Each step is an offset from the press point, not from the step before: {-50, -120, -200}
        // ends at -200, not -370. The 7 pixels downwards make the drag slightly slanted, as by
        // hand.
        for (const int dx : steps) {
            at = start + QPoint(dx, 7);
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Settles after the click, so that what it posted is done before the caller looks.
    void clickAt(QWidget& target, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&target, button, {}, at);
        settle();
    }

    PaneSplit* split = nullptr;
};

TEST_F(PaneSplitTest, TwoPanesListTwoRealFolders)
{
    temp.file("Project/src/main.cpp", "int main() {}");
    temp.file("Project/README.md", "# Project");
    temp.file("Downloads/report.pdf", "pdf");
    makeSplit(1000);
    list(PaneSide::left, "Project");
    list(PaneSide::right, "Downloads");
    // The row for the parent folder comes first, then folders before files, so "src" is ahead of
    // "README.md".
    EXPECT_EQ(namesIn(PaneSide::left), (QStringList{"..", "src", "README.md"}));
    EXPECT_EQ(namesIn(PaneSide::right), (QStringList{"..", "report.pdf"}));
    EXPECT_TRUE(split->paneView(PaneSide::left)->fileList().pages().isVisible());
    EXPECT_TRUE(split->paneView(PaneSide::right)->fileList().pages().isVisible());
    EXPECT_EQ(split->paneView(PaneSide::third), nullptr) << "only the sides shown are mounted";
    // Two panes at their minimum of 260 each.
    EXPECT_EQ(split->minimumSizeHint().width(), 520);
}

TEST_F(PaneSplitTest, StoredFractionsAreClampedAndPanesKeepTheirMinimum)
{
    // 0.9 and 0.1 would give 900 and 100. The right pane is held at its minimum of 260, which
    // leaves 740 for the left.
    state().setPaneSplits({{"2", {0.9, 0.1}}});
    makeSplit(1000);
    EXPECT_EQ(widths(), (QList<int>{740, 260}));
    // The grip is 20 wide and starts 4 before the divider, so it reaches over both panes.
    EXPECT_EQ(split->grip(0)->geometry(), QRect(740 - 4, 0, 20, 500));

    // Narrower than two minimums, the panes keep their proportions.
    split->resize(400, 500);
    settle();
    // Two minimums need 520, more than the 400 there is. The smaller pane then gets a quarter of
    // the width, 100, and the other 300.
    EXPECT_EQ(widths(), (QList<int>{300, 100}));

    state().setPaneSplits({{"2", {0.5, -1}}});
    split->resize(1000, 500);
    settle();
    EXPECT_EQ(widths(), (QList<int>{500, 500})) << "a stored split that does not fit gives equal widths";
}

TEST_F(PaneSplitTest, DraggingADividerMovesOnlyItsNeighboursAndSavesAtTheEnd)
{
    state().setPaneCount(3);
    makeSplit(900);
    ASSERT_EQ(widths(), (QList<int>{300, 300, 300}));
    // The last step asks for 300 - 200 = 100, but the left pane stops at 220. The middle one takes
    // the 80 it gave up and becomes 380, while the third keeps its 300.
    drag(*split->grip(0), {-50, -120, -200});
    settle();
    EXPECT_EQ(widths(), (QList<int>{220, 380, 300}));
    EXPECT_FALSE(split->grip(0)->isDragging());
    const std::optional<QVariantMap> saved = defaults.dictionary("paneSplits");
    ASSERT_TRUE(saved);
    // The split is saved as fractions of the whole width under the pane count, so it can be
    // applied at another window size.
    const QVariantList fractions = saved->value("3").toList();
    ASSERT_EQ(fractions.size(), 3);
    EXPECT_NEAR(fractions[0].toDouble(), 220.0 / 900, 1e-9);
    EXPECT_NEAR(fractions[1].toDouble(), 380.0 / 900, 1e-9);
    EXPECT_EQ(split->grip(0)->geometry().x(), 220 - 4);
}

TEST_F(PaneSplitTest, TwoPanesKeepAQuarterOfTheWidthWhileDragged)
{
    makeSplit(1200);
    // The panes start at 600 each. Moving 500 to the left would leave 100, but a quarter of 1200
    // is 300, which here is the stricter limit than the minimum of 260.
    drag(*split->grip(0), {-500});
    settle();
    EXPECT_EQ(widths(), (QList<int>{300, 900}));
    // The second drag starts from 300 and would reach 1100; it stops at 900 so that the right pane
    // keeps its quarter.
    drag(*split->grip(0), {+800});
    settle();
    EXPECT_EQ(widths(), (QList<int>{900, 300}));
}

TEST_F(PaneSplitTest, ADoubleClickRemovesOnlyTheCurrentCountsSplit)
{
    state().setPaneSplits({{"2", {0.3, 0.7}}, {"3", {0.2, 0.3, 0.5}}});
    makeSplit(1000);
    EXPECT_EQ(widths(), (QList<int>{300, 700}));
    // A double click arrives as press, release, double click, release. The whole sequence is sent,
    // so the plain press and release before it must not store a split of their own.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, QPoint(10, 50), split->grip(0)->mapToGlobal(QPoint(10, 50)), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(split->grip(0), &event);
    }
    settle();
    EXPECT_EQ(widths(), (QList<int>{500, 500}));
    // Only the entry for two panes is gone, both from the state and from the saved defaults; the
    // one for three panes stays for when that count is shown again.
    EXPECT_EQ(state().paneSplits().keys(), QList<QString>{"3"});
    const std::optional<QVariantMap> saved = defaults.dictionary("paneSplits");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->keys(), QStringList{"3"});
}

TEST_F(PaneSplitTest, AClickInAPaneOrItsPaddingMakesItActiveButNotUnderASheet)
{
    temp.file("Right/a.txt", "x");
    makeSplit(1000);
    list(PaneSide::left, "Left");
    list(PaneSide::right, "Right");
    PaneView& right = *split->paneView(PaneSide::right);
    FileListTableView& table = *right.fileList().pages().current()->table();
    ASSERT_EQ(state().activeSide(), PaneSide::left);

    // The folder has a single file, so 20 pixels above the viewport's bottom there are no rows.
    clickAt(*table.viewport(), QPoint(40, table.viewport()->height() - 20));
    EXPECT_EQ(state().activeSide(), PaneSide::right) << "a click on the list's empty part";

    state().setActiveSide(PaneSide::left);
    const QPoint padding(right.width() / 2, right.height() - 3);
    // Makes sure the point, 3 pixels above the pane's bottom edge, is in the padding and not on
    // the card.
    ASSERT_FALSE(right.card().geometry().contains(padding));
    clickAt(right, padding, Qt::RightButton);
    EXPECT_EQ(state().activeSide(), PaneSide::right) << "a right click in the padding";

    state().setActiveSide(PaneSide::left);
    // With a sheet set, a press in the padding no longer changes the active side, but one on the
    // table still does.
    state().setSheet(AppState::SheetKind::themes);
    clickAt(right, padding);
    EXPECT_EQ(state().activeSide(), PaneSide::left) << "the padding under a sheet";
    clickAt(*table.viewport(), QPoint(40, table.viewport()->height() - 20));
    EXPECT_EQ(state().activeSide(), PaneSide::right) << "a click that reaches the pane's own content";
}

TEST_F(PaneSplitTest, HiddenPanesKeepTheirStateAndGiveUpTheFocus)
{
    temp.file("Right/a.txt", "x");
    makeSplit(1000);
    window.activateWindow();
    // A widget only has the focus in an active window, so without this wait the check of hasFocus
    // below could fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    list(PaneSide::right, "Right");
    PaneView& right = *split->paneView(PaneSide::right);
    FileListController* page = right.fileList().pages().current();
    page->table()->setFocus();
    ASSERT_TRUE(page->table()->hasFocus());

    // Showing the font manager takes the right pane out of sight without unmounting it. The focus
    // has to leave the whole pane, not just the table, or keys would still go to something hidden.
    state().bars().setShowFontManager(true);
    settle();
    EXPECT_EQ(split->paneView(PaneSide::right), &right) << "still mounted";
    EXPECT_TRUE(right.isHidden());
    EXPECT_TRUE(right.paneHidden());
    EXPECT_FALSE(page->table()->hasFocus());
    EXPECT_FALSE(right.isAncestorOf(window.focusWidget()));

    state().bars().setShowFontManager(false);
    settle();
    EXPECT_FALSE(right.isHidden());
    EXPECT_EQ(right.fileList().pages().current(), page) << "the same page, with its rows";
    // The parent row and a.txt.
    EXPECT_EQ(page->items().size(), 2);
}

TEST_F(PaneSplitTest, ASideWithAToolTabStaysMountedOutOfSight)
{
    makeSplit(1000);
    // The tool tab is what keeps the right side mounted once there is a single pane: the pane is
    // hidden, the left one gets the full width and there is no grip.
    state().right().activeTab()->setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::compress));
    state().setDualPane(false);
    settle();
    ASSERT_NE(split->paneView(PaneSide::right), nullptr);
    EXPECT_TRUE(split->paneView(PaneSide::right)->isHidden());
    EXPECT_EQ(widths(), QList<int>{1000});
    EXPECT_EQ(split->grip(0), nullptr);

    state().right().activeTab()->setToolTab(nullptr);
    settle();
    // Deferred deletions can outlast ordinary event processing, so they are delivered here before
    // the side is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(split->paneView(PaneSide::right), nullptr);
}

} // namespace
} // namespace tarnwick
