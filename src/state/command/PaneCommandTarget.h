#pragma once

#include "agent/planner/OpenTarget.h"
#include "core/panes/PaneSide.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;

// The pane a running plan acts on: the active tab of one side. Made fresh
// for each run from the session's side.
//
// Contract:
// - Main thread. Every operation answers the state it worked on, or none
//   when the state is gone (and then does nothing).
// - `showFiles` selects files of the shown folder in place (filter emptied)
//   and otherwise replaces the listing with "Selected by command", all
//   selected; it does not make the pane active.
// - `selectFiles` selects only files of the shown folder and then makes
//   the pane active; none of them, or a virtual listing, changes nothing.
// - `openTool` makes the side active and opens the tool when the files fit
//   it; tools this version has no window for are told in a failed notice.
class PaneCommandTarget {
public:
    PaneCommandTarget(AppState& app, PaneSide side);

    PaneSide side() const { return side_; }

    AppState* showFiles(const QList<QUrl>& urls) const;
    AppState* selectFiles(const QList<QUrl>& urls) const;
    AppState* openFolder(const QUrl& folder) const;
    AppState* openTool(Agent::OpenTarget target, const QList<QUrl>& files, const std::optional<QUrl>& folder) const;

private:
    QPointer<AppState> app_;
    PaneSide side_;
};

} // namespace tarnwick
