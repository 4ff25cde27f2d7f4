/*
 * Relays the signals of whichever tab is active now. The constructor connects once to the state
 * and to each side's pane; those signals run follow, which moves the per-tab connections to the
 * present tab and then emits changed.
 */
#include "state/ActiveTabWatch.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"

namespace tarnwick {

ActiveTabWatch::ActiveTabWatch(AppState& app, QObject* parent) : QObject(parent), app_(app)
{
    connect(&app_, &AppState::activeSideChanged, this, [this] { follow(); });
    for (const PaneSide::Value side : PaneSide::allCases) {
        PaneModel& pane = app_.pane(side);
        connect(&pane, &PaneModel::activeIndexChanged, this, [this] { follow(); });
        connect(&pane, &PaneModel::tabsChanged, this, [this] { follow(); });
    }
    follow();
}

void ActiveTabWatch::follow()
{
    // Without this the tab left behind would still cause changed, and a second run for the same
    // tab would make it come twice.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    // With no active tab this is null: nothing is connected, yet changed is still emitted.
    tab_ = app_.pane(app_.activeSide()).activeTab();
    if (TabModel* tab = tab_) {
        const auto tell = [this] { Q_EMIT changed(); };
        tabWatch_ = {
            connect(tab, &TabModel::urlChanged, this, tell),
            connect(tab, &TabModel::virtualTitleChanged, this, tell),
            connect(tab, &TabModel::toolTabChanged, this, tell),
        };
    }
    Q_EMIT changed();
}

} // namespace tarnwick
