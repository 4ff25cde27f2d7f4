/*
 * Searches the tabs of the visible panes in order and falls back to the sheet only when the whole
 * search finds nothing.
 */
#include "ui/window/DirectTransferAttention.h"

#include "core/panes/PaneModel.h"
#include "core/panes/SheetKind.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "ui/sheets/SheetRouter.h"

namespace tarnwick {

void bringDirectTransferForward(AppState& app)
{
    for (const PaneSide side : app.visibleSides()) {
        PaneModel& pane = app.pane(side);
        const QList<TabModel*>& tabs = pane.tabs();
        for (int index = 0; index < tabs.size(); ++index) {
            const std::shared_ptr<ToolTab>& tool = tabs[index]->toolTab();
            if (tool && tool->kind() == ToolTab::Kind::directTransfer) {
                // The index is set before the side, so when the active side changes its pane
                // already has the transfer tab in front.
                pane.setActiveIndex(index);
                app.setActiveSide(side);
                return;
            }
        }
    }
    // Without a view the sheet would only cover the window; the window
    // still comes forward.
    if (ToolViews::available(SheetKind::directTransfer))
        app.setSheet(SheetKind::directTransfer);
}

} // namespace tarnwick
