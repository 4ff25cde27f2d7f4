/*
 * Adapts the command's pane to the interface a plan run works with, passing most calls to
 * PaneCommandTarget and dropping the state it answers. Its own weak pointer serves the calls that
 * need the state itself, and turns null when the state is destroyed during a run.
 */
#include "state/command/PaneRunTarget.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"

namespace tarnwick {

PaneRunTarget::PaneRunTarget(AppState& app, PaneSide side) : app_(&app), target_(app, side) {}

bool PaneRunTarget::isAttached() const { return app_ != nullptr; }

void PaneRunTarget::refreshAll() const
{
    if (app_)
        app_->refreshAll();
}

void PaneRunTarget::showFiles(const QList<QUrl>& urls) const { target_.showFiles(urls); }

void PaneRunTarget::selectFiles(const QList<QUrl>& urls) const { target_.selectFiles(urls); }

void PaneRunTarget::openFolder(const QUrl& folder) const { target_.openFolder(folder); }

void PaneRunTarget::openTool(Agent::OpenTarget tool, const QList<QUrl>& files,
                             const std::optional<QUrl>& folder) const
{
    target_.openTool(tool, files, folder);
}

void PaneRunTarget::showList(const QString& title, const QList<QUrl>& urls) const
{
    if (!app_)
        return;
    // Goes to the tab directly, since PaneCommandTarget::showFiles() chooses its own title and may
    // select in place.
    if (TabModel* tab = app_->pane(target_.side()).activeTab())
        tab->showList(title, urls);
}

} // namespace tarnwick
