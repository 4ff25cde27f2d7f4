/*
 * Keeps one tab followed on behalf of a reader and turns whatever may alter its listing into a
 * rising counter and one signal. Pane and tool signals lead to follow(), which resolves the target
 * again and moves the row and selection connections to it. Those connections, like the tool's
 * sources, end in bump(), which raises the counter before it emits changed(), so a slot that asks
 * for generation() sees the new number.
 */
#include "ui/tools/ToolTargetWatch.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabListing.h"
#include "core/panes/TabModel.h"
#include "core/panes/TabSelection.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"

namespace tarnwick {

ToolTargetWatch::ToolTargetWatch(AppState& app, ToolTab* tool, QObject* parent)
    : QObject(parent), app_(app)
{
    const auto retarget = [this] { follow(); };
    connect(&app_, &AppState::activeSideChanged, this, retarget);
    for (const PaneSide side : PaneSide::allCases) {
        connect(&app_.pane(side), &PaneModel::activeIndexChanged, this, retarget);
        connect(&app_.pane(side), &PaneModel::tabsChanged, this, retarget);
    }
    setTool(tool);
}

void ToolTargetWatch::setTool(ToolTab* tool)
{
    // Only the old tool's connections are cut; the pane connections made by the constructor stay
    // for the life of the watch. tool_ must be set before follow(), which resolves the target
    // through it.
    for (const QMetaObject::Connection& connection : toolConnections_)
        disconnect(connection);
    toolConnections_.clear();
    tool_ = tool;
    if (tool) {
        // The items read through the tool change even when the tab resolved
        // stays the same (a source tab that was also the active one).
        toolConnections_.append(connect(tool, &ToolTab::sourceTabChanged, this, [this] {
            follow();
            bump();
        }));
        toolConnections_.append(connect(tool, &ToolTab::sourcesChanged, this, &ToolTargetWatch::bump));
    }
    follow();
}

TabModel* ToolTargetWatch::targetTab() const
{
    if (tool_) {
        if (TabModel* source = tool_->sourceTab())
            return source;
    }
    return app_.pane(app_.activeSide()).activeTab();
}

qint64 ToolTargetWatch::generation() const
{
    // A tab other than the followed one is new to every reader.
    return targetTab() == followed_ ? generation_ : -1;
}

void ToolTargetWatch::bump()
{
    ++generation_;
    Q_EMIT changed();
}

void ToolTargetWatch::follow()
{
    TabModel* tab = targetTab();
    // No target never counts as unchanged: followed_ is a QPointer and turns null by itself when
    // its tab is destroyed, so null equal to null may still hide a loss, and readers are told.
    if (tab && tab == followed_)
        return;
    disconnect(rows_);
    disconnect(selection_);
    followed_ = tab;
    if (tab) {
        rows_ = connect(&tab->listing(), &TabListing::displayItemsChanged, this, &ToolTargetWatch::bump);
        selection_ = connect(&tab->selectionState(), &TabSelection::selectionChanged, this, &ToolTargetWatch::bump);
    }
    bump();
}

} // namespace tarnwick
