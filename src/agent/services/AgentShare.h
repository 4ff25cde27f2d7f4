#pragma once

#include "agent/run/StepResult.h"
#include "platform/mounts/MountTable.h"
#include "remote/sharing/ShareDestination.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The two agent services that reach outside the plan: handing files to the
// application's share shelf (the tools' `sharer`) and asking the LucidLink
// client for the links of files (`lucidLinks`).
namespace tarnwick::Agent {

// What the share service reads of the share shelf and asks of it, as the
// shelf is at the moment of asking.
struct ShareShelf {
    bool sharing = false;          // the shelf is sending something
    ShareDestination destination;  // the user's default destination
    // Starts the transfer on the shelf and returns at once; the shelf puts
    // the link on the clipboard when it is ready and reports failures itself.
    std::function<void(const QList<QUrl>&, ShareDestination)> share;
};

// The shelf of the application state, or none once that state is gone: the
// service holds the state weakly and never keeps it alive.
using ShelfLookup = std::function<std::optional<ShareShelf>()>;

// Hands `files` to the shelf through `via`, the shelf's own destination when
// none is given. Refuses, changing nothing, when the state is gone ("Sharing
// isn't available here."), when there are no files or when the shelf is
// still sending; otherwise the sentence saying what is being sent where.
// Main thread.
QCoro::Task<StepResult<QString>> share(QList<QUrl> files, std::optional<ShareDestination> via, ShelfLookup shelf);

// Where the LucidLink service looks for filespaces: the process's own mount
// table unless a caller hands it another.
using MountTableReader = std::function<QList<MountEntry>()>;

// The links the LucidLink client gives for `files`; files without one are
// absent, and a client that cannot answer gives none. `mounts` is called and
// the client asked off the main thread, which never waits on either.
QCoro::Task<QHash<QUrl, QString>> lucidLinks(QList<QUrl> files, MountTableReader mounts = [] { return readMountTable(); });

} // namespace tarnwick::Agent
