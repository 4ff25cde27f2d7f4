/*
 * Does the blocking work for one item: it picks a free target name, runs the transfer, then looks
 * at the disk to decide whether the item arrived. Exceptions of the copier become returned text,
 * so callers deal with a sentence and not with a throw. transferOne works through the engine it is
 * handed, while moveTask goes straight to transferTask with a target its caller has already
 * chosen.
 */
#include "agent/run/TransferTask.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/run/RunChecks.h"
#include "agent/services/AgentFolderItems.h"
#include "core/fileops/FileCopier.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

namespace tarnwick::Agent {
namespace {

void noProgress(qint64) {}
bool neverCancelled() { return false; }

} // namespace

std::optional<QString> transferTask(const TransferRequest& request)
{
    try {
        if (request.move)
            FileCopier::move(request.source, request.target, noProgress, neverCancelled);
        else
            FileCopier::copy(request.source, request.target, true, noProgress, neverCancelled);
        return std::nullopt;
    } catch (const Error& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}

std::optional<QString> moveTask(const QUrl& source, const QUrl& target)
{
    return transferTask({.move = true, .source = source, .target = target});
}

// A folder flag ("/") neither follows a final link nor hides a file.
bool isThere(const QUrl& url) { return entryStatus(entryPath(url)).has_value(); }

Arrival transferOne(const TransferEngine& engine, bool move, const QUrl& source, const QUrl& destination)
{
    Arrival arrival;
    try {
        arrival.target = childURL(destination, lastPathComponent(source));
        if (isThere(arrival.target)) {
            // True puts the number before the extension, as for files and package documents; a
            // plain folder named "site.v2" keeps its dot and becomes "site.v2 2".
            const bool split = !isExistingFolder(source) || isPackageDocument(source);
            arrival.target = FileOps::numberedURL(arrival.target, split);
        }
    } catch (const Error& failure) {
        arrival.failure = failure.message();
        return arrival;
    }
    arrival.failure = engine.transfer({.move = move, .source = source, .target = arrival.target});
    // No failure text is not enough to count as arrived: the target must be there, and a move must
    // also have emptied the source. A copy's source is not looked at.
    arrival.arrived = !arrival.failure && isThere(arrival.target) && !(move && isThere(source));
    return arrival;
}

} // namespace tarnwick::Agent
