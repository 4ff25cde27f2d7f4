/*
 * Carries out rename and trash steps one item at a time. Each disk operation runs on the work pool
 * while the coroutine waits for it, and the report and carried state are written by the coroutine
 * itself, not by the pool's tasks. Both loops ask shouldStop before starting an item, so a stopped
 * run still reports and hands on what was done up to then. An item that fails adds a failure line
 * and the loop goes on to the next.
 */
#include "agent/run/RenameTrashSteps.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/preview/RenameTemplates.h"
#include "agent/run/AgentRun.h"
#include "agent/run/RenameLookup.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "files/rename/SingleRename.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<> runRename(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    // Must be read before the end of this function overwrites carried().previous. A carried list
    // that is empty still counts as handed on; only an unset one falls back to the preview's plan.
    const bool fromEarlierStep = in.step.source == Source::previous && run.carried().previous.has_value();
    // Named futures: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    auto choosing = QtConcurrent::run(
        &workPool(), [fromEarlierStep, inputs = in.inputs, nameTemplate = in.step.newName, planned = in.preview.renames] {
            // Items an earlier step of this run made were never previewed:
            // their names are planned now, against the disk alone.
            if (fromEarlierStep)
                return plannedRenames(inputs, nameTemplate, Simulation{}, {});
            // problem and stoppedAt stay unset on this path, so only names planned just now can
            // lead to the stop line below.
            return PlannedRenames{renamesMatching(inputs, renameLookup(renameLookupPairs(planned))), {}, {}};
        });
    const PlannedRenames chosen = co_await choosing;

    QList<QUrl> renamed;
    for (const Rename& rename : chosen.renames) {
        if (run.shouldStop())
            break;
        // The task keeps its own copy of the pair rather than a reference into the list.
        auto renaming = QtConcurrent::run(&workPool(), [rename] { return SingleRename::rename(rename.from, rename.to); });
        const SingleRename::Result outcome = co_await renaming;
        if (const auto* problem = std::get_if<SingleRename::Problem>(&outcome)) {
            report.failures.append(displayName(rename.from) + u": "_s + problem->message());
            continue;
        }
        // The URL that the rename returned, not the one asked for, goes into the journal and on to
        // the next step.
        const QUrl& now = std::get<QUrl>(outcome);
        report.journal.append(Entry::renamed(rename.from, now));
        renamed.append(now);
    }
    // Planning that stopped part-way leaves files unrenamed: the user must
    // learn which, and why.
    if (chosen.problem && chosen.stoppedAt)
        report.failures.append(displayName(*chosen.stoppedAt) + u": "_s + *chosen.problem);
    report.result = renamed;
    // Replaces the earlier step's list even when nothing was renamed, so a following step can't
    // pick up URLs from before this one.
    run.carried().previous = renamed;
    run.carried().lastTool = Tool::rename;
    report.lines.append(localized(u"Renamed %1"_s).arg(counted(renamed.size(), u"item"_s)));
}

// What the pool's task tells the coroutine about one item. place and failure may both be unset,
// when the move gave neither an error nor a destination; runTrash then reports the item as still
// in place.
struct Trashing {
    std::optional<QUrl> place;      // in the Trash
    std::optional<QString> failure; // the Trash's sentence
    // Set only together with failure: the move failed and the item at the old path is immutable.
    bool locked = false;
    bool stillThere = false;        // something is at the old path afterwards
};

Trashing trashOne(const TrashEngine& engine, const QUrl& item)
{
    Trashing trashing;
    const FileOps::TrashMoves moves = FileOps::trashEach({item}, engine.trash);
    // Read after the move, so that one status answers both questions: whether something is left at
    // the old path, and whether an item that failed to move is immutable.
    const std::optional<EntryStatus> status = entryStatus(entryPath(item));
    trashing.stillThere = status.has_value();
    if (!moves.failures.isEmpty()) {
        trashing.failure = moves.failures.front().message;
        trashing.locked = status && status->immutable;
    } else if (!moves.moved.isEmpty() && moves.moved.front().to) {
        trashing.place = fileURL(*moves.moved.front().to);
    }
    return trashing;
}

QCoro::Task<> runTrash(RunStep& in)
{
    AgentRun& run = in.run;
    Report& report = run.report();
    const TrashEngine engine = run.engines().get<TrashEngine>();
    qsizetype trashed = 0;
    for (const QUrl& item : in.inputs) {
        if (run.shouldStop())
            break;
        auto trashing = QtConcurrent::run(&workPool(), [engine, item] { return trashOne(engine, item); });
        const Trashing outcome = co_await trashing;
        const QString name = displayName(item);
        if (outcome.failure) {
            report.failures.append(
                name + u": "_s
                + (outcome.locked ? localized(u"It is locked. Unlock it (sudo chattr -i), then delete it again."_s)
                                  : *outcome.failure));
        } else if (outcome.place && !outcome.stillThere) {
            report.journal.append(Entry::trashed(item, *outcome.place));
            // Counts journalled items only: of three inputs, one locked and one still in place,
            // the closing line reports 1.
            ++trashed;
        } else {
            report.failures.append(name + u": "_s + localized(u"still in place."_s));
        }
    }
    report.result = {};
    // A set but empty list, not an unset one: runRename's has_value test then still sees that an
    // earlier step handed something on.
    run.carried().previous = QList<QUrl>{};
    run.carried().lastTool = Tool::trash;
    report.lines.append(localized(u"Moved %1 to the Trash"_s).arg(counted(trashed, u"item"_s)));
}

} // namespace

void addRenameTrashBranches(StepBranches& table)
{
    table.set(Tool::rename, runRename);
    table.set(Tool::trash, runTrash);
}

} // namespace tarnwick::Agent
