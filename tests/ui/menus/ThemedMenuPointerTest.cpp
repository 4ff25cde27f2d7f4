/*
 * Exercises hovering, clicking and submenu timing. Pointer moves and clicks are aimed at row
 * frames taken from the open panel, and the clock is advanced by hand, so each delay is checked on
 * both sides of its limit. Choosing closes the levels first and runs the action on a later turn of
 * the event loop, which is why several tests look once before settling and once after.
 */
#include "MenuFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ThemedMenuPointerTest : public test::MenuTest {
protected:
    // Open, a separator, a submenu "More" (with "Inner" and "Deeper"), a
    // disabled "Off" and the tags row.
    void openCascade()
    {
        open([this](MenuModel& model) {
            model.item(QStringLiteral("Open"), true, [this] { ++opened; });
            model.separator();
            model.submenu(QStringLiteral("More"), [this](MenuModel& child) {
                child.item(QStringLiteral("Inner"), true, [this] { ++inner; });
                child.item(QStringLiteral("Deeper"), true, [] {});
            });
            // Its action counts too, so a click that wrongly ran a disabled row would show.
            model.item(QStringLiteral("Off"), false, [this] { ++off; });
            model.tags({QStringLiteral("Blue")}, [this](std::optional<FinderTag> tag) { picks.append(tag); });
        });
    }

    int opened = 0;
    int inner = 0;
    int off = 0;
    // An empty optional in the list is a pick that clears the tags, which differs from no pick at
    // all.
    QList<std::optional<FinderTag>> picks;
};

TEST_F(ThemedMenuPointerTest, HoverHighlightsTheRowUnderThePointer)
{
    openCascade();
    ASSERT_EQ(depth(), 1);
    EXPECT_TRUE(panel(0).isVisible());
    moveTo(0, QStringLiteral("Open"));
    EXPECT_EQ(highlighted(0), QStringLiteral("Open"));
    moveTo(0, QStringLiteral("Off"));
    EXPECT_EQ(highlighted(0), QString()) << "a disabled row is never highlighted";
}

TEST_F(ThemedMenuPointerTest, ASubmenuOpensOnlyAFifthOfASecondAfterTheLastMoveOverItsRow)
{
    openCascade();
    const QRectF more = frame(0, QStringLiteral("More"));
    moveTo(0, more.center());
    advance(100);
    moveTo(0, more.center() + QPointF(10, 0));
    // 249 ms after the first move but 149 ms after the second. The submenu needs 150 ms without a
    // move, so the single millisecond below opens it.
    advance(149);
    EXPECT_EQ(depth(), 1) << "the delay starts again at every move";
    advance(1);
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(0), QStringLiteral("More"));
    EXPECT_EQ(highlighted(1), QString()) << "opened by hovering, nothing is picked inside";
    EXPECT_EQ(menu.levels()[1].parentEntry, entry(0, QStringLiteral("More"))->id);
}

TEST_F(ThemedMenuPointerTest, CrossingASubmenuRowQuicklyOpensNothing)
{
    openCascade();
    moveTo(0, QStringLiteral("More"));
    advance(100);
    moveTo(0, QStringLiteral("Open"));
    // Far beyond the 150 ms delay, so an opening still pending from "More" would have happened.
    advance(1000);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(highlighted(0), QStringLiteral("Open"));
}

TEST_F(ThemedMenuPointerTest, ASubmenuOpensBesideItsRowOverlappingItsParent)
{
    openCascade();
    moveTo(0, QStringLiteral("More"));
    advance(150);
    ASSERT_EQ(depth(), 2);
    const QRect parent = panel(0).geometry();
    const QRect child = panel(1).geometry();
    EXPECT_EQ(child.x(), parent.x() + parent.width() - 3);
    // The 5 subtracted is the child's own top padding, which puts its first row level with the
    // parent's row.
    EXPECT_EQ(child.y(), parent.y() + int(frame(0, QStringLiteral("More")).top()) - 5)
        << "its first row lines up with the row that opened it";
    EXPECT_EQ(frame(1, QStringLiteral("Inner")).top(), 5);
}

TEST_F(ThemedMenuPointerTest, MovingOnToActionsClosesTheSubmenuAQuarterSecondAfterTheLastMove)
{
    openCascade();
    moveTo(0, QStringLiteral("More"));
    advance(150);
    ASSERT_EQ(depth(), 2);
    moveTo(0, QStringLiteral("Open"));
    advance(200);
    moveTo(0, frame(0, QStringLiteral("Open")).center() + QPointF(5, 0));
    // The second move came 200 ms after the first and restarted the wait, so the submenu survives
    // 449 ms in all and closes 250 ms after the last move.
    advance(249);
    EXPECT_EQ(depth(), 2);
    advance(1);
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(highlighted(0), QStringLiteral("Open"));
}

TEST_F(ThemedMenuPointerTest, ReachingTheSubmenuInTimeKeepsItOpenWithItsRowHighlighted)
{
    openCascade();
    moveTo(0, QStringLiteral("More"));
    advance(150);
    moveTo(0, QStringLiteral("Open"));
    advance(200);
    // Arrives 200 ms into the 250 ms wait, which cancels the closing and hands the parent's
    // highlight back from "Open" to "More".
    moveTo(1, QStringLiteral("Inner"));
    advance(1000);
    ASSERT_EQ(depth(), 2);
    EXPECT_EQ(highlighted(0), QStringLiteral("More"));
    EXPECT_EQ(highlighted(1), QStringLiteral("Inner"));
}

TEST_F(ThemedMenuPointerTest, LeavingALevelKeepsTheRowOfAnOpenSubmenu)
{
    openCascade();
    moveTo(0, QStringLiteral("More"));
    advance(150);
    // No position means that the pointer left the given level. Level 0 keeps the row whose submenu
    // is open, while level 1 has no such row and loses its highlight.
    menu.pointerMoved(std::nullopt, 0);
    EXPECT_EQ(highlighted(0), QStringLiteral("More"));
    menu.pointerMoved(std::nullopt, 1);
    EXPECT_EQ(highlighted(1), QString());
}

TEST_F(ThemedMenuPointerTest, ClickingASubmenuRowOpensItAtOnce)
{
    openCascade();
    click(0, QStringLiteral("More"));
    EXPECT_EQ(depth(), 2) << "without moving the clock";
    EXPECT_EQ(highlighted(0), QStringLiteral("More"));
}

TEST_F(ThemedMenuPointerTest, ClicksThatChooseNothingLeaveTheMenuOpen)
{
    openCascade();
    const QRectF tags = frame(0, QStringLiteral("Tags"));
    // A separator has no title to look up, so its frame is found through the id of the second
    // entry. An unknown id would give an empty rectangle, which the assertion below catches.
    const QRectF separator = state(0).rowFrames().value(menu.levels()[0].model->entries()[1]->id);
    ASSERT_FALSE(separator.isEmpty());
    // The gap between the hit squares of the first two circles.
    const QPointF gap = tags.topLeft() + QPointF(44, 15);
    for (const QPointF& point : {frame(0, QStringLiteral("Off")).center(), separator.center(), gap, QPointF(2, 2)}) {
        click(0, point);
        EXPECT_EQ(depth(), 1) << point.x() << "," << point.y();
    }
    // Choices run on a later turn, so the counters mean nothing before this.
    settle();
    EXPECT_EQ(off, 0);
    EXPECT_TRUE(picks.isEmpty());
}

TEST_F(ThemedMenuPointerTest, AChosenActionRunsOnceAfterEveryLevelIsGone)
{
    // One entry per run, so the list records both how often the action ran and whether a level was
    // still visible.
    std::vector<bool> anyVisible;
    open([&](MenuModel& model) {
        model.submenu(QStringLiteral("More"), [&](MenuModel& child) {
            child.item(QStringLiteral("Go"), true, [&] {
                bool visible = false;
                for (QWidget* top : QApplication::topLevelWidgets())
                    visible = visible || (qobject_cast<MenuPanel*>(top) && top->isVisible());
                anyVisible.push_back(visible || menu.isOpen());
            });
        });
    });
    click(0, QStringLiteral("More"));
    ASSERT_EQ(depth(), 2);
    // Called directly, so that no event loop turn comes between the click and the check that
    // nothing has run yet.
    menu.pointerClicked(1, frame(1, QStringLiteral("Go")).center());
    EXPECT_TRUE(anyVisible.empty()) << "not while the click is handled";
    EXPECT_FALSE(menu.isOpen());
    settle();
    EXPECT_EQ(anyVisible, std::vector<bool>{false}) << "every level hidden when it runs";
    advance(1000);
    EXPECT_EQ(anyVisible.size(), 1u);
}

TEST_F(ThemedMenuPointerTest, AnActionMayPresentAnotherMenu)
{
    open([&](MenuModel& first) {
        first.item(QStringLiteral("Next"), true, [&] {
            // Runs from inside the first menu's action. This works because that menu is already
            // closed by then, so the new one takes its place as the only level.
            menu.present(model([](MenuModel& next) { next.item(QStringLiteral("Second"), true, [] {}); }), &window,
                         QPoint(50, 50));
        });
    });
    click(0, QStringLiteral("Next"));
    ASSERT_EQ(depth(), 1);
    EXPECT_TRUE(entry(0, QStringLiteral("Second")));
    EXPECT_TRUE(panel(0).isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(menu.isOpen()) << "the second menu has its own watch over keys";
}

TEST_F(ThemedMenuPointerTest, TheTagsRowHoversAndPicksItsTargets)
{
    openCascade();
    const QRectF tags = frame(0, QStringLiteral("Tags"));
    EXPECT_EQ(tags.size(), QSizeF(178, 30));
    // Targets are 30 points apart, so 20 + 30n + 9 falls inside target n: 1 here, 2 for orange and
    // 4 for the cross further down.
    moveTo(0, tags.topLeft() + QPointF(20 + 30 + 9, 15));
    EXPECT_EQ(state(0).tagHover(), 1);
    EXPECT_EQ(highlighted(0), QString());
    moveTo(0, QStringLiteral("Open"));
    EXPECT_EQ(state(0).tagHover(), std::nullopt);

    menu.pointerClicked(0, tags.topLeft() + QPointF(20 + 60 + 9, 15));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_TRUE(picks.isEmpty()) << "the pick comes on a later turn";
    settle();
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0], FinderTag(FinderTag::orange));

    openCascade();
    // The frame from the first menu still applies, since the reopened menu has the same rows and
    // frames are relative to the panel.
    click(0, tags.topLeft() + QPointF(20 + 120 + 9, 15));
    settle();
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[1], std::nullopt) << "the cross clears";
}

TEST_F(ThemedMenuPointerTest, ARightButtonReleaseChoosesLikeTheLeft)
{
    openCascade();
    click(0, frame(0, QStringLiteral("Open")).center(), Qt::RightButton);
    settle();
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace tarnwick
