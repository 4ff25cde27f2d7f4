/*
 * Picks a tool's working tab by looking its remembered source tab up in the source side's current
 * tabs before using it.
 */
#include "ui/tools/HostTab.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"

namespace tarnwick {

TabModel* hostTab(AppState& app, ToolTab* tool)
{
    if (tool)
        if (TabModel* source = tool->sourceTab(); source && app.pane(tool->sourceSide()).tabs().contains(source))
            return source;
    return app.pane(app.activeSide()).activeTab();
}

} // namespace tarnwick
