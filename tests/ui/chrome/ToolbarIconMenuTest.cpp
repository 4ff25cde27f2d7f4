/*
 * Checks a toolbar button that fills a menu through a callback on each click and opens it only if
 * the callback added an entry. The menu belongs to the fixture and serves both buttons, so the
 * count of builds, not the menu alone, shows what each click did.
 */
#include "ui/menus/MenuFixture.h"

#include "ui/chrome/ToolbarIconMenu.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class ToolbarIconMenuTest : public test::MenuTest {
protected:
    // Clicks the control's middle by way of the window, then settles, so the menu can be read
    // right after.
    void clickOn(QWidget& control)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, control.mapTo(&window, control.rect().center()));
        settle();
    }
};

TEST_F(ToolbarIconMenuTest, AnEmptyMenuOpensNothingAndOneWithEntriesIsAtLeast120Wide)
{
    int built = 0;
    ToolbarIconMenu empty(QStringLiteral("ellipsis"), QStringLiteral("More"), [&](MenuModel&) { ++built; }, menu,
                          &window);
    empty.move(20, 20);
    empty.show();
    settle();
    EXPECT_EQ(empty.size(), QSize(32, 28));
    EXPECT_EQ(empty.toolTip(), "More");
    clickOn(empty);
    // The callback has to run even here, since only its result shows that the menu is empty.
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(menu.isOpen());

    ToolbarIconMenu full(
        QStringLiteral("ellipsis"), QString(), [&](MenuModel& model) {
            ++built;
            model.item(QStringLiteral("One"), true, [] {});
        },
        menu, &window);
    full.move(80, 20);
    full.show();
    settle();
    EXPECT_TRUE(full.toolTip().isEmpty());
    clickOn(full);
    EXPECT_EQ(built, 2);
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(menu.levels().front().model->minWidth(), 120);
    EXPECT_GE(menu.levels().front().panel->width(), 120);
    // Closed first, so the third build comes from a new opening.
    menu.dismiss();
    settle();
    clickOn(full);
    EXPECT_EQ(built, 3) << "built afresh on every click";
}

} // namespace
} // namespace tarnwick
