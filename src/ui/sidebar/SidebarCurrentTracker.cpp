/*
 * Carries the active tab's folder over to the shared row flags. Changes of side, tab or tab list
 * go to rewatch, which moves the tab connections and then recomputes; changes within the tab go
 * straight to recompute. current_ remembers which folder is flagged, so it must change together
 * with the flags.
 */
#include "ui/sidebar/SidebarCurrentTracker.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "ui/sidebar/SidebarRow.h"

namespace tarnwick {
namespace {

QSet<QUrl> setOf(const std::optional<QUrl>& url)
{
    return url ? QSet<QUrl>{*url} : QSet<QUrl>{};
}

} // namespace

SidebarCurrentTracker::SidebarCurrentTracker(AppState& app, QObject* parent) : QObject(parent), app_(app)
{
    connect(&app_, &AppState::activeSideChanged, this, &SidebarCurrentTracker::rewatch);
    // Both panes are watched throughout; a change in the inactive one recomputes the same folder
    // and ends there.
    for (const PaneSide side : PaneSide::allCases) {
        PaneModel& pane = app_.pane(side);
        connect(&pane, &PaneModel::activeIndexChanged, this, &SidebarCurrentTracker::rewatch);
        connect(&pane, &PaneModel::tabsChanged, this, &SidebarCurrentTracker::rewatch);
    }
    // Rows made before the tracker hold their flags already: the first
    // folder switches them on like any later move.
    current_ = computed();
    SidebarRow::currentFlags().update({}, setOf(current_));
    rewatch();
}

// Passes the flagged folder as the old set with no new one, which puts its flag out.
SidebarCurrentTracker::~SidebarCurrentTracker()
{
    SidebarRow::currentFlags().update(setOf(current_), {});
}

void SidebarCurrentTracker::rewatch()
{
    // Without this, tabs watched earlier would go on triggering recomputes, and repeated calls
    // would stack up connections to the same tab.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    if (TabModel* tab = app_.pane(app_.activeSide()).activeTab()) {
        tabWatch_.append(connect(tab, &TabModel::urlChanged, this, &SidebarCurrentTracker::recompute));
        tabWatch_.append(connect(tab, &TabModel::virtualTitleChanged, this, &SidebarCurrentTracker::recompute));
    }
    recompute();
}

std::optional<QUrl> SidebarCurrentTracker::computed() const
{
    const TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    // No active tab counts like a virtual listing: nothing is flagged.
    if (!tab || tab->virtualTitle())
        return std::nullopt;
    return SidebarRow::flagKey(tab->url());
}

void SidebarCurrentTracker::recompute()
{
    std::optional<QUrl> folder = computed();
    if (folder == current_)
        return;
    const std::optional<QUrl> old = std::exchange(current_, std::move(folder));
    SidebarRow::currentFlags().update(setOf(old), setOf(current_));
}

} // namespace tarnwick
