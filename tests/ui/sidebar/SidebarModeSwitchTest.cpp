/*
 * Checks the switch that turns the sidebar between its two pages. A click is stored as 0 or 1 in
 * the sidebarMode default, and the view's page, the place of the pill and the marked title follow
 * the chosen mode. The tests click into segments or set the page with showPage(), then compare
 * rectangles, fonts and colours. The dark setting of the theme is shared by the whole program, so
 * the fixture puts it back after each test.
 */
#include "ui/sidebar/SidebarViewFixture.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "ui/sidebar/SidebarModeSwitch.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class SidebarModeSwitchTest : public SidebarViewTest {
protected:
    void TearDown() override
    {
        Theme::setDark(savedDark_);
        SidebarViewTest::TearDown();
    }

    SidebarModeSwitch& modes() { return view().modeSwitch(); }

    void click(QPointF at)
    {
        QTest::mouseClick(&modes(), Qt::LeftButton, {}, at.toPoint());
        settle();
    }

private:
    // Read when the fixture is constructed, before a test body can change it.
    bool savedDark_ = Theme::isDark();
};

// Runs the same kind of click with the setting off and then on, so that the pill's jump is shown
// to come from the setting.
TEST_F(SidebarModeSwitchTest, WithoutTabSwitchMotionThePillMovesAtOnce)
{
    defaults.set(QStringLiteral("animateTabSwitch"), false);
    settle();
    click(modes().segmentRect(1).center());
    EXPECT_EQ(defaults.integer(QStringLiteral("sidebarMode")), 1);
    EXPECT_TRUE(view().showsSubPage());
    EXPECT_FALSE(modes().isPillMoving());
    EXPECT_EQ(modes().pillRect(), modes().segmentRect(1));

    defaults.set(QStringLiteral("animateTabSwitch"), true);
    settle();
    click(modes().segmentRect(0).center());
    EXPECT_EQ(defaults.integer(QStringLiteral("sidebarMode")), 0);
    EXPECT_TRUE(modes().isPillMoving()) << "the pill springs";
    // The pill is still on its way, so its target is compared here and not pillRect(), as was
    // possible without motion.
    EXPECT_EQ(modes().targetPillRect(), modes().segmentRect(0));
}

TEST_F(SidebarModeSwitchTest, AValueOutsideTheTitlesPutsThePillAtTheNearestEndAndMarksNoTitle)
{
    // The pill is held within segments 0 and 1, so mode 5 and mode 2 put it at 1 and mode -3 at 0.
    // The selection itself keeps the odd value, which is why neither title counts as chosen.
    const struct {
        int mode;
        int pill;
    } cases[] = {{5, 1}, {-3, 0}, {2, 1}};
    for (const auto& c : cases) {
        showPage(c.mode);
        EXPECT_EQ(modes().selection(), c.mode);
        EXPECT_EQ(modes().targetPillRect(), modes().segmentRect(c.pill)) << c.mode;
        EXPECT_FALSE(modes().marksTitle(0)) << c.mode;
        EXPECT_FALSE(modes().marksTitle(1)) << c.mode;
        EXPECT_EQ(modes().titleFont(0).weight(), QFont::Normal);
        EXPECT_EQ(modes().titleFont(1).weight(), QFont::Normal);
    }
    showPage(1);
    EXPECT_TRUE(modes().marksTitle(1));
    EXPECT_EQ(modes().titleFont(1).weight(), QFont::Medium);
}

TEST_F(SidebarModeSwitchTest, TheChosenTitleIsInThePaneColourWhenLightAndTheSidebarTextWhenDark)
{
    // Asks for the view before the theme changes, so the same switch is read first light and then
    // dark.
    view();
    Theme::setDark(false);
    EXPECT_EQ(modes().titleColor(0), Theme::pane().resolve());
    EXPECT_EQ(modes().titleColor(1), Theme::sidebarTextDim(0.9).resolve());
    Theme::setDark(true);
    EXPECT_EQ(modes().titleColor(0), Theme::sidebarText(1).resolve());
    EXPECT_EQ(modes().titleColor(1), Theme::sidebarTextDim(0.9).resolve());
    // Makes sure the two colours differ in the dark theme. If they were equal, the check of title
    // 0 could not tell which one is in use.
    EXPECT_NE(Theme::pane().resolve(), Theme::sidebarText(1).resolve());
}

TEST_F(SidebarModeSwitchTest, AClickAnywhereInASegmentChoosesIt)
{
    view();
    const QRectF sub = modes().segmentRect(1);
    EXPECT_EQ(sub.height(), 24);
    // Six pixels of the width belong to neither segment: a switch 246 wide has two segments of
    // 120. The tolerance is for floating-point division.
    EXPECT_NEAR(sub.width(), (modes().width() - 6) / 2.0, 0.01);
    // Points just inside the corners and the centre, so a click area smaller than the segment
    // would be noticed.
    for (const QPointF at : {sub.topLeft() + QPointF(1, 1), sub.bottomRight() - QPointF(1, 1),
                             QPointF(sub.right() - 2, sub.top() + 1), sub.center()}) {
        // Goes back to page 0 each time. Otherwise the value 1 left by the previous click would
        // let a dead spot pass.
        showPage(0);
        click(at);
        EXPECT_EQ(defaults.integer(QStringLiteral("sidebarMode")), 1) << at.x() << "," << at.y();
    }
    const QRectF main = modes().segmentRect(0);
    click(QPointF(main.left() + 1, main.bottom() - 1));
    EXPECT_EQ(defaults.integer(QStringLiteral("sidebarMode")), 0);
}

} // namespace
} // namespace tarnwick::test
