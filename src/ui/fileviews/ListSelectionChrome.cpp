/*
 * Links one view's selection to the rest of the application: a selection signal from the watched
 * tab first makes the pane's side active, then passes the selected URLs to the installed follower.
 * One tab is watched at a time, through a stored connection that setTab replaces.
 */
#include "ui/fileviews/ListSelectionChrome.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/opening/ViewHandlers.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/ViewEnvironment.h"

namespace tarnwick {

ListSelectionChrome::ListSelectionChrome(AppState& app, PaneSide side, QWidget& view)
    : QObject(&view), app_(app), side_(side)
{
    ViewEnvironment::set<PaneFocusKey>(view, &app.pane(side).focus());
}

void ListSelectionChrome::setTab(TabModel* tab)
{
    if (tab == tab_)
        return;
    // Without this, a tab no longer shown could still activate this pane. On the first call the
    // connection is empty and nothing happens.
    disconnect(watch_);
    tab_ = tab;
    if (tab)
        watch_ = connect(&tab->selectionState(), &TabSelection::selectionChanged, this,
                         &ListSelectionChrome::selectionChanged);
}

void ListSelectionChrome::selectionChanged()
{
    if (!tab_)
        return;
    app_.setActiveSide(side_);
    tellFollower(app_, *tab_);
}

void ListSelectionChrome::tellFollower(AppState& app, const TabModel& tab)
{
    const ViewHandlers::QuickLookHandler& follow = app.handlers().quickLookFollowHandler();
    if (!follow)
        return;
    QList<QUrl> urls;
    for (const FileItem& item : tab.selectedItems())
        urls.append(item.url);
    // An empty selection is passed on as an empty list, so the follower also learns that nothing
    // is selected.
    follow(urls);
}

} // namespace tarnwick
