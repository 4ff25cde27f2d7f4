/*
 * Sorts files into group folders by moving them one at a time. runOrganize takes the preview's
 * groups, or has regroup build them anew from the files an earlier step left, then prepares each
 * folder and has placeOne put the files in it. Grouping, looking and moving run as work pool jobs
 * on captured copies, while the report, the journal and the carried state are touched by the
 * coroutine between its awaits. Each job is awaited before the next starts, so results come in
 * group and file order.
 */
#include "agent/run/OrganizeSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/DestinationFolder.h"
#include "agent/run/RunChecks.h"
#include "agent/run/TransferTask.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "agent/services/FolderNames.h"
#include "agent/services/GroupKeys.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The group name of one target as the run can tell it, blocking; none for
// a target that stays.
std::optional<QString> regroupedName(const QUrl& target, Grouping grouping, const QList<SizeBucket>& buckets)
{
    if (isExistingFolder(target) && !isPackageDocument(target))
        return std::nullopt;
    const std::optional<QString> name =
        grouping == Grouping::fileSize && !buckets.isEmpty()
            ? SizeBucket::matching(target, buckets)
            : groupName(target, grouping, *CloudSync::CloudPlaceholders::system());
    // safeFolderName can turn a name down; the target then stays, just as one without a name.
    return name ? VoiceCommand::safeFolderName(*name) : std::nullopt;
}

// The groups of the previous step's files, blocking.
QList<Group> regroup(const QList<QUrl>& targets, const QUrl& destination, Grouping grouping,
                     const QList<SizeBucket>& buckets)
{
    // groups and keys grow together, so an index found in keys is the index of that folder's
    // group. For a.jpg, b.png, c.jpg by extension, c.jpg finds index 0 and joins a.jpg; groups
    // stand in the order first met.
    QList<Group> groups;
    QStringList keys;
    for (const QUrl& target : targets) {
        const std::optional<QString> name = regroupedName(target, grouping, buckets);
        if (!name)
            continue;
        const QUrl folder = childURL(destination, *name);
        const QString key = pathKey(folder);
        const qsizetype found = keys.indexOf(key);
        if (found >= 0) {
            groups[found].files.append(target);
            continue;
        }
        keys.append(key);
        groups.append({folder, {target}, isExistingFolder(folder)});
    }
    return groups;
}

// What became of one file: gone and alreadyThere exclude each other, and arrival has meaning only
// when both are false.
struct Placing {
    bool alreadyThere = false;
    bool gone = false;
    Arrival arrival;
};

Placing placeOne(const TransferEngine& engine, const QUrl& file, const QUrl& folder)
{
    Placing placing;
    if (!isThere(file)) {
        placing.gone = true;
        return placing;
    }
    // Without this check a file would be moved into the folder it is already in and meet its own
    // name as taken.
    if (pathKey(fileURL(parentPath(file))) == pathKey(folder)) {
        placing.alreadyThere = true;
        return placing;
    }
    placing.arrival = transferOne(engine, true, file, folder);
    return placing;
}

QCoro::Task<> runOrganize(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    if (!in.preview.destination)
        co_return;
    const QUrl destination = *in.preview.destination;
    const Grouping grouping = in.step.by.value_or(Grouping::extension);
    QList<Group> groups = in.preview.groups;
    // With nothing carried over, even a `previous` step keeps the preview's groups.
    if (in.step.source == Source::previous && run.carried().previous) {
        if (grouping == Grouping::documentType || grouping == Grouping::content) {
            report.failures.append(localized(u"Sorting by %1 can't follow an earlier step — nothing was sorted."_s)
                                       .arg(groupingTitle(grouping)));
            // With no groups the loop below is skipped, but the empty result is still handed on
            // and a summary with 0 files is written.
            groups.clear();
        } else {
            const QList<QUrl> targets = in.inputs;
            const QList<SizeBucket> buckets = in.step.options.buckets;
            auto grouping_ = QtConcurrent::run(&workPool(), [=] { return regroup(targets, destination, grouping, buckets); });
            groups = co_await grouping_;
        }
    }

    const TransferEngine engine = run.engines().get<TransferEngine>();
    QList<QUrl> placed;
    int moved = 0;
    int folders = 0;
    for (const Group& group : groups) {
        if (run.shouldStop())
            break;
        // A group folder is named by the step: never one reached through a link.
        if (!co_await madeDestination(run, group.folder, false))
            continue;
        ++folders;
        const QString folderName = displayName(group.folder);
        const QString total = QString::number(group.files.size());
        for (qsizetype index = 0; index < group.files.size(); ++index) {
            // Leaves only this group; the check at the head of the outer loop ends the rest. What
            // was moved so far is still reported and handed on.
            if (run.shouldStop())
                break;
            const QUrl file = group.files[index];
            const QUrl folder = group.folder;
            // A file gone is passed over before a word is said of it.
            auto looking = QtConcurrent::run(&workPool(), [file] { return isThere(file); });
            if (!co_await looking)
                continue;
            run.progress(localized(u"Sorting %1: %2 of %3"_s).arg(folderName, QString::number(index + 1), total));
            auto placing_ = QtConcurrent::run(&workPool(), [=] { return placeOne(engine, file, folder); });
            const Placing placing = co_await placing_;
            // The file can vanish between the first look and this job, so placeOne looks again.
            if (placing.gone)
                continue;
            if (placing.alreadyThere) {
                placed.append(file);
                continue;
            }
            const QString name = displayName(file);
            if (placing.arrival.failure) {
                report.failures.append(name + u": "_s + *placing.arrival.failure);
            } else if (!placing.arrival.arrived) {
                report.failures.append(name + u": "_s + localized(u"didn't arrive in “%1”."_s).arg(folderName));
            } else {
                // The journal takes the target the transfer reports, since its name differs from
                // the source's when that one was taken.
                report.journal.append(Entry::moved(file, placing.arrival.target));
                placed.append(placing.arrival.target);
                ++moved;
            }
        }
    }
    // placed holds moved files and those already in place: of 4 files with 1 gone, 1 in place and
    // 2 moved, 3 are handed on and the line says 2.
    report.result = placed;
    run.carried().previous = placed;
    run.carried().lastTool = in.step.tool;
    report.lines.append(localized(u"Sorted %1 into %2 by %3"_s)
                            .arg(counted(moved, u"file"_s), counted(folders, u"folder"_s), groupingTitle(grouping)));
}

} // namespace

void addOrganizeBranches(StepBranches& table) { table.set(Tool::organize, runOrganize); }

} // namespace tarnwick::Agent
