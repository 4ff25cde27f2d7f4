/*
 * Checks where menu levels appear, first as pure arithmetic and then on real panels. The table
 * passes a size, an anchor, the available screen area and possibly a parent level to the placement
 * function, with no window involved. The later tests present menus in a window and compare panel
 * geometry with points mapped to the screen, which also covers the step from widget to global
 * coordinates.
 */
#include "MenuFixture.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct PlaceCase {
    const char* what;
    QSizeF size;
    // The point comes first. A button adds two x values, its own right edge and its window's right
    // edge, which decide whether the menu is right-aligned.
    ThemedMenu::Anchor anchor;
    // The parent level's frame for a submenu, or empty for a first level.
    std::optional<QRectF> parent;
    QPointF expected;
};

// A screen whose available area starts below a 30-point top bar.
const QRectF kVisible(0, 30, 1440, 870);

TEST(ThemedMenuPlaceTest, LevelsStayOnTheScreenTheWayMenusOpen)
{
    // The area spans x 0 to 1440 and y 30 to 900. At x 1300 a width of 200 would end at 1500, so
    // the menu moves to 1300 - 200 = 1100. Below the button, 900 + 210 passes the window edge at
    // 1000, giving 960 - 210 = 750. The submenu opening left lands at 1200 + 3 - 210 = 993, and
    // the one pushed up at 900 - 200 = 700.
    const PlaceCase cases[] = {
        {"fits as asked", {200, 100}, {{100, 100}}, std::nullopt, {100, 100}},
        {"at the right edge it opens left of the point", {200, 100}, {{1300, 100}}, std::nullopt, {1100, 100}},
        {"near the bottom it opens upward from the point", {200, 100}, {{100, 850}}, std::nullopt, {100, 750}},
        {"but never above the top", {200, 850}, {{100, 200}}, std::nullopt, {100, 30}},
        {"a left-opened menu is still kept on screen", {300, 100}, {{100, 100}}, std::nullopt, {100, 100}},
        {"below a button near its window's right edge: right-aligned", {210, 100}, {{900, 104}, 960, 1000},
         std::nullopt, {750, 104}},
        {"below a button with room in its window", {210, 100}, {{500, 104}, 540, 1000}, std::nullopt, {500, 104}},
        {"a submenu that does not fit opens left overlapping 3", {210, 100}, {{1427, 100}},
         QRectF(1200, 100, 230, 300), {993, 100}},
        {"a submenu near the bottom is pushed up", {210, 200}, {{500, 800}}, QRectF(293, 700, 210, 300),
         {500, 700}},
        {"a submenu ignores a button's alignment", {210, 100}, {{900, 104}, 960, 1000},
         QRectF(690, 100, 213, 300), {900, 104}},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(ThemedMenu::place(c.size, c.anchor, kVisible, c.parent), c.expected) << c.what;

    // 200 + 300 passes 350, and opening left gives 200 - 300 = -100, hence 0.
    EXPECT_EQ(ThemedMenu::place({300, 100}, {{200, 100}}, QRectF(0, 0, 350, 600), std::nullopt), QPointF(0, 100))
        << "opening left would leave the screen: clamped to its left edge";
}

class ThemedMenuPresentTest : public test::MenuTest {
protected:
    static void items(MenuModel& model)
    {
        model.item(QStringLiteral("One"), true, [] {});
        model.item(QStringLiteral("Two"), true, [] {});
    }
};

TEST_F(ThemedMenuPresentTest, AContextMenuHasItsTopLeftAtThePoint)
{
    open(items, QPoint(30, 40));
    EXPECT_EQ(panel(0).geometry().topLeft(), window.mapToGlobal(QPoint(30, 40)));
    EXPECT_EQ(panel(0).size(), panel(0).sizeHint());
    EXPECT_EQ(panel(0).width(), 210) << "the model's least width";
    // 5 points of padding above and below, plus two rows of 23.
    EXPECT_EQ(panel(0).height(), 10 + 2 * 23);
}

TEST_F(ThemedMenuPresentTest, AtTheScreensRightEdgeItOpensToTheLeft)
{
    window.move(500, 100);
    settle();
    open(items, QPoint(250, 40));
    const QPoint point = window.mapToGlobal(QPoint(250, 40));
    // QRect::right() is x + width - 1, so one is added to get the true edge.
    EXPECT_EQ(panel(0).geometry().right() + 1, point.x());
    EXPECT_EQ(panel(0).y(), point.y());
}

TEST_F(ThemedMenuPresentTest, BelowAButtonNearTheWindowsRightEdgeItIsRightAligned)
{
    menu.presentBelow(model(items), &window, QRect(350, 10, 40, 20));
    settle();
    const QPoint anchorRight = window.mapToGlobal(QPoint(390, 30));
    EXPECT_EQ(panel(0).x() + panel(0).width(), anchorRight.x());
    // The button ends at y 30, and the menu hangs 4 points below it.
    EXPECT_EQ(panel(0).y(), anchorRight.y() + 4);

    menu.presentBelow(model(items), &window, QRect(20, 10, 40, 20));
    settle();
    EXPECT_EQ(panel(0).geometry().topLeft(), window.mapToGlobal(QPoint(20, 34)));
}

TEST_F(ThemedMenuPresentTest, PresentingAnotherMenuClosesTheFirst)
{
    open(items);
    QPointer<MenuPanel> first = &panel(0);
    open(items, QPoint(60, 60));
    EXPECT_EQ(depth(), 1);
    // The old panel may be deleted already or merely hidden; both count as closed.
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_NE(&panel(0), first.data());
}

} // namespace
} // namespace tarnwick
