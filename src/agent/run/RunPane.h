#pragma once

#include "agent/planner/OpenTarget.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// The pane a running plan acts on, as the run sees it: the application
// state behind it is held weakly and may be gone, and then every operation
// does nothing. The application state's command target implements it; the
// run does not know the application state itself. Main thread.
class RunPane {
public:
    virtual ~RunPane() = default;

    // The application state is still there.
    virtual bool isAttached() const = 0;
    // Reloads every tab of every pane and the shelf.
    virtual void refreshAll() const = 0;
    // Selects the files where the active tab shows them, or lists them as
    // "Selected by command", all selected.
    virtual void showFiles(const QList<QUrl>& urls) const = 0;
    // Selects those files that lie in the active tab's folder.
    virtual void selectFiles(const QList<QUrl>& urls) const = 0;
    // Takes the active tab to the folder, out of any virtual listing.
    virtual void openFolder(const QUrl& folder) const = 0;
    // Opens the tool on the files or folder, making the pane active.
    virtual void openTool(OpenTarget tool, const QList<QUrl>& files, const std::optional<QUrl>& folder) const = 0;
    // The active tab lists exactly the files under the title, none selected.
    virtual void showList(const QString& title, const QList<QUrl>& urls) const = 0;
};

} // namespace tarnwick::Agent
