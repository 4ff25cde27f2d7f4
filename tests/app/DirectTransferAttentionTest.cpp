#include "MainWindowFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/window/DirectTransferAttention.h"

namespace tarnwick {
namespace {

class DirectTransferAttentionTest : public test::MainWindowTest {};

TEST_F(DirectTransferAttentionTest, WithoutATransferTabTheSheetOpensWhenTheProgramHasIt)
{
    bringDirectTransferForward(state());
    if (ToolViews::available(SheetKind::directTransfer))
        EXPECT_EQ(state().sheet(), SheetKind::directTransfer);
    else
        EXPECT_FALSE(state().sheet()) << "no empty sheet over the window";
}

TEST_F(DirectTransferAttentionTest, ATransferTabOfAPaneOnScreenComesForwardInstead)
{
    ASSERT_TRUE(state().openToolTab(ToolTab::Kind::directTransfer, QList<QUrl>{}, PaneSide::right));
    PaneModel& right = state().pane(PaneSide::right);
    TabModel* transferTab = right.activeTab();
    right.setActiveIndex(0);
    state().setActiveSide(PaneSide::left);
    settle();
    ASSERT_NE(right.activeTab(), transferTab);

    bringDirectTransferForward(state());
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_EQ(right.activeTab(), transferTab);
    ASSERT_TRUE(transferTab->toolTab());
    EXPECT_EQ(transferTab->toolTab()->kind(), ToolTab::Kind::directTransfer);
    EXPECT_FALSE(state().sheet());
}

} // namespace
} // namespace tarnwick
