#pragma once

#include "agent/run/RunPane.h"
#include "state/command/PaneCommandTarget.h"

namespace tarnwick {

// The command's pane handed to a plan run: the pane command target of the
// session's side, seen through the run's own view of a pane.
class PaneRunTarget : public Agent::RunPane {
public:
    PaneRunTarget(AppState& app, PaneSide side);

    bool isAttached() const override;
    void refreshAll() const override;
    void showFiles(const QList<QUrl>& urls) const override;
    void selectFiles(const QList<QUrl>& urls) const override;
    void openFolder(const QUrl& folder) const override;
    void openTool(Agent::OpenTarget tool, const QList<QUrl>& files, const std::optional<QUrl>& folder) const override;
    void showList(const QString& title, const QList<QUrl>& urls) const override;

private:
    QPointer<AppState> app_;
    PaneCommandTarget target_;
};

} // namespace tarnwick
