#include "ui/sidebar/SidebarFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/EventLoop.h"
#include "support/ReducedMotionDesktop.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/Motion.h"
#include "ui/sidebar/SectionHeader.h"
#include "ui/sidebar/SidebarCurrentTracker.h"
#include "ui/sidebar/SidebarModeSwitch.h"
#include "ui/sidebar/SidebarView.h"

#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The program's reduced-motion reader on a private session bus whose
// portal stand-in says the desktop turned animations off.
class SidebarReducedMotionTest : public SidebarTest {
protected:
    void SetUp() override
    {
        if (const std::string skip = desktop.start(); !skip.empty())
            GTEST_SKIP() << skip;
    }

    ReducedMotionDesktop desktop;
};

TEST_F(SidebarReducedMotionTest, HoverAndTheCurrentStateSwitchAtOnce)
{
    temp.folder("Work");
    temp.folder("Other");
    auto* row = new SidebarRow(state(), {.url = url("Work"), .icon = "folder"}, &window);
    row->setGeometry(0, 0, 240, SidebarRow::kHeight);
    showWindow(240, 60);
    SidebarCurrentTracker tracker(state());

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(row, &enter);
    // The hover colour depends on whether the theme in use is a glass one, so the expected value
    // makes the same choice.
    const QColor hover = Theme::resolved().glass ? Theme::glassHover().resolve() : Theme::sidebarRowHover(0.14).resolve();
    EXPECT_EQ(row->background(), hover) << "the hover faded in";

    // The pointer is still over the row, as no leave event was sent. The highlight of the current
    // folder must therefore win over the hover colour.
    show(*state().pane(state().activeSide()).activeTab(), "Work");
    EXPECT_EQ(row->background(), withOpacity(Theme::sidebarHighlight().resolve(), 0.13)) << "the current state faded in";
    show(*state().pane(state().activeSide()).activeTab(), "Other");
    // Once the row is no longer current it goes back to the hover colour, not to its resting one,
    // because the hover never ended.
    EXPECT_EQ(row->background(), hover) << "the current state faded out";
}

TEST_F(SidebarReducedMotionTest, AFoldTurnsTheChevronAtOnceAndThePageSwitchJumps)
{
    temp.folder("Work");
    state().sidebar().setFavorites({url("Work")});
    auto* view = new SidebarView(state(), SidebarContents::standard(), &window);
    view->setGeometry(0, 0, 300, 800);
    showWindow(300, 800);
    SectionHeader& header = view->block(SidebarSection::favorites)->header();
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(20, header.height() / 2));
    EXPECT_TRUE(state().sidebar().sidebarCollapsed().contains(SidebarSection::favorites));
    EXPECT_FALSE(view->block(SidebarSection::favorites)->contentBox().isVisible());
    // Read right after the click with no wait. With animation on, the angle would still be on its
    // way to -90.
    EXPECT_EQ(header.chevronAngle(), -90) << "the chevron still turns, without motion";

    // The tab-switch setting is on, the desktop's preference wins.
    SidebarModeSwitch& modes = view->modeSwitch();
    QTest::mouseClick(&modes, Qt::LeftButton, {}, modes.segmentRect(1).center().toPoint());
    settle();
    EXPECT_TRUE(view->showsSubPage());
    // With motion allowed, the pill is still moving after a click and settle(). Here it has to be
    // at rest in segment 1 by then.
    EXPECT_FALSE(modes.isPillMoving());
    EXPECT_EQ(modes.pillRect(), modes.segmentRect(1));
}

} // namespace
} // namespace tarnwick::test
