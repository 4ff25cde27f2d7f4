/*
 * Checks what bringDirectTransferForward puts in front of the user, with and without a transfer
 * tab already open. The first test asks with none open, under both values of toolsAsTabs; the
 * second hides an open transfer tab behind another and expects that same tab back.
 */
#include "MainWindowFixture.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "state/tools/ToolTabs.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/window/DirectTransferAttention.h"

namespace tarnwick {
namespace {

class DirectTransferAttentionTest : public test::MainWindowTest {};

// The sheet is asked for; where tools open as tabs (the setting's default)
// it comes as a transfer tab of the active pane instead.
TEST_F(DirectTransferAttentionTest, WithoutATransferTabTheSheetOrItsTabOpens)
{
    ASSERT_TRUE(ToolViews::available(SheetKind::directTransfer));
    // The order matters: the sheet pass clears its sheet and leaves no tab behind, while the tab
    // pass leaves a transfer tab open, which a later call would bring forward instead.
    for (const bool asTabs : {false, true}) {
        state().d().set(QStringLiteral("toolsAsTabs"), asTabs);
        bringDirectTransferForward(state());
        settle();
        const std::shared_ptr<ToolTab>& tool = state().pane(state().activeSide()).activeTab()->toolTab();
        if (asTabs) {
            EXPECT_FALSE(state().sheet());
            ASSERT_TRUE(tool);
            EXPECT_EQ(tool->kind(), ToolTab::Kind::directTransfer);
        } else {
            EXPECT_EQ(state().sheet(), SheetKind::directTransfer);
            EXPECT_FALSE(tool);
            state().setSheet(std::nullopt);
        }
    }
}

TEST_F(DirectTransferAttentionTest, ATransferTabOfAPaneOnScreenComesForwardInstead)
{
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::directTransfer, QList<QUrl>{}, PaneSide::right));
    PaneModel& right = state().pane(PaneSide::right);
    TabModel* transferTab = right.activeTab();
    right.setActiveIndex(0);
    state().setActiveSide(PaneSide::left);
    settle();
    // Without this check, the later look at activeTab() could pass though the call had done
    // nothing.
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
