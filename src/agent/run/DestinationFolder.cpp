/*
 * Makes sure a step's destination folder is there before the step goes on. Two pool tasks run in
 * order: the first may refuse the destination because of a link, the second looks for the folder
 * and creates it when missing. True tells the caller to go on; false means that a failure line was
 * written and an empty list carried forward.
 */
#include "agent/run/DestinationFolder.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/run/AgentRun.h"
#include "agent/run/RunChecks.h"
#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

// The URL is taken by value because the coroutine suspends, and a reference could outlast the
// caller's object.
QCoro::Task<bool> madeDestination(AgentRun& run, QUrl destination, bool previewedLink)
{
    auto looking = QtConcurrent::run(&workPool(), [destination, previewedLink] {
        return destinationLinkRefusal(destination, previewedLink);
    });
    if (const std::optional<QString> refusal = co_await looking) {
        run.report().failures.append(*refusal);
        run.carried().previous = QList<QUrl>{};
        co_return false;
    }
    // None: a folder was there; 0: made now; else the error number.
    auto making = QtConcurrent::run(&workPool(), [destination]() -> std::optional<int> {
        if (isExistingFolder(destination))
            return std::nullopt;
        // A non-zero code from creating the parents ends the work here and becomes the reported
        // reason.
        if (const int code = makeFolders(nativePath(parentPath(destination))))
            return code;
        // The folder itself exclusively: one that appeared meanwhile is the
        // user's, and undo must not take it for the run's.
        const int code = makeFolder(entryPath(destination));
        // If something other than a folder holds the name, the second test fails and EEXIST is
        // returned as the error.
        if (code == EEXIST && isExistingFolder(destination))
            return std::nullopt;
        return code;
    });
    const std::optional<int> made = co_await making;
    if (!made)
        co_return true;
    Report& report = run.report();
    if (*made != 0) {
        report.failures.append(localized(u"Couldn't create “%1”: %2"_s)
                                   .arg(displayName(destination), errorReason(*made)));
        run.carried().previous = QList<QUrl>{};
        co_return false;
    }
    // Reached with code 0 alone, so a folder that was already there gets no journal entry.
    report.journal.append(Entry::createdFolder(destination));
    co_return true;
}

} // namespace tarnwick::Agent
