/*
 * Carries out a merge plan as a coroutine, awaiting each step before the next begins. Within a
 * step the order is fixed: answer the clash, move the existing item away, copy, settle, record.
 * What was moved away and how the copy ended both go to settle, which needs them to finish or undo
 * the step. The record and the standing answer are the batch's own, reached through references, so
 * they outlast this merge.
 */
#include "core/fileops/merge/FolderMergeRun.h"

#include "core/fileops/BatchSteps.h"
#include "core/fileops/FileCopier.h"
#include "core/fileops/FileOpsConflicts.h"
#include "core/fileops/ItemCopyTask.h"
#include "core/fileops/merge/EmptyFolderSweep.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

#include <utility>

namespace tarnwick::FileOps {
namespace {

using FolderMerge::Mode;

// What to do with a step whose item exists on both sides, in mode askEach.
enum class Decision { replace, keepBoth, skip, stop };

// Futures and tasks are awaited as named locals: g++ 12 frees a temporary
// inside a co_await expression while the coroutine still waits on it.
QCoro::Task<Decision> decide(FolderMerge::Step step, MergeInBatch batch)
{
    // Looked up on disk at the moment of asking. collect enters two real folders instead of
    // planning a step for them, so this is normally false.
    const bool folders = FolderMerge::isRealFolder(step.from) && FolderMerge::isRealFolder(step.to);
    QCoro::Task<ConflictChoice> asking =
        askConflict(batch.prompter, localConflict(step.from, step.to, folders), batch.answer);
    const ConflictChoice choice = co_await asking;
    switch (choice) {
    // The step is a single item with no level below to ask about, so askEach acts as replace.
    case ConflictChoice::replace:
    case ConflictChoice::askEach: co_return Decision::replace;
    case ConflictChoice::keepBoth: co_return Decision::keepBoth;
    case ConflictChoice::stop: co_return Decision::stop;
    case ConflictChoice::update:
        co_return FolderMerge::isNewer(step.from, step.to) ? Decision::replace : Decision::skip;
    case ConflictChoice::skip:
    case ConflictChoice::merge:
    case ConflictChoice::resume: co_return Decision::skip;
    }
    co_return Decision::skip;
}

// The URL is taken by value, so the coroutine owns it while it waits, and the worker gets a
// further copy.
QCoro::Task<qint64> sizeOf(QUrl item)
{
    QFuture<qint64> measuring = QtConcurrent::run(&workPool(), [item] { return FileCopier::itemSize(item); });
    const qint64 size = co_await measuring;
    co_return size;
}

} // namespace

QCoro::Task<bool> mergeFolder(QUrl source, QUrl target, FolderMerge::Mode mode, bool move, MergeInBatch batch)
{
    QFuture<FolderMerge::Plan> planning = QtConcurrent::run(&workPool(), [source, target, mode] {
        FolderMerge::Plan collected;
        FolderMerge::collect(source, target, mode, collected);
        return collected;
    });
    const FolderMerge::Plan plan = co_await planning;
    // The whole list is created before the first copy, because steps may lie inside these folders.
    // Parents come first in it.
    for (const QUrl& folder : plan.folders)
        makeFolders(nativePath(folder));

    // The batch's progress is const here; this copy counts on from where it stands.
    BatchProgress progress = batch.progress;
    for (const FolderMerge::Step& step : plan.steps) {
        if (isCancelled(progress.operation()))
            break;
        QUrl to = step.to;
        // In mode askEach `replaces` only means that a question is due, and `replace` waits for
        // the answer. In mode merge collect plans no replacing steps, so this is true for update
        // alone.
        bool replace = step.replaces && mode != Mode::askEach;
        std::optional<QString> refusal;
        if (step.replaces && mode == Mode::askEach) {
            QCoro::Task<Decision> deciding = decide(step, batch);
            switch (co_await deciding) {
            case Decision::stop: co_return false;
            case Decision::skip: {
                // A skipped item is still measured and added, so the progress covers the steps
                // passed over as well as those copied.
                QCoro::Task<qint64> measuring = sizeOf(step.from);
                progress.add(co_await measuring);
                continue;
            }
            // `replace` stays false, so the existing item is not moved. When no free name is left,
            // the refusal takes the same way as an item that cannot be moved aside.
            case Decision::keepBoth:
                try {
                    to = numberedURL(to, !FolderMerge::isRealFolder(step.from));
                } catch (const NoFreeName& none) {
                    refusal = none.message();
                }
                break;
            case Decision::replace: replace = true; break;
            }
        }

        const QString name = lastPathComponent(step.from);
        progress.showItem(name);
        std::optional<Displaced> displaced;
        if (replace) {
            try {
                displaced = moveOutOfTheWay(to);
            } catch (const ReplaceRefused& refused) {
                refusal = refused.message();
            }
        }
        // A coroutine may not co_await inside a catch handler, so the handlers above only store
        // the message and the question is asked here.
        if (refusal) {
            QCoro::Task<bool> asking = askToContinue(batch.prompter, *refusal);
            if (!co_await asking)
                co_return false;
            QCoro::Task<qint64> measuring = sizeOf(step.from);
            progress.add(co_await measuring);
            continue;
        }

        QCoro::Task<CopyOutcome> copying = copyStepInBackground(step.from, to, move, progress.report(name));
        const CopyOutcome outcome = co_await copying;
        const bool cancelled = isCancelled(progress.operation());
        const QUrl from = step.from;
        QFuture<std::pair<qint64, Settlement>> settling = QtConcurrent::run(&workPool(), [=] {
            // After a move the item is expected at `to`, no longer at `from`. It is measured
            // before settle runs, as settling may change what is there.
            const qint64 size = FileCopier::itemSize(move ? to : from);
            return std::pair(size, settle(from, to, move, outcome, cancelled, displaced));
        });
        const auto [size, settlement] = co_await settling;
        progress.add(size);
        // Recorded before the question below, so a step that is followed by a stop is still in the
        // batch's record.
        batch.record.add(settlement, from, to);
        if (outcome.message) {
            QCoro::Task<bool> asking = askToContinue(
                batch.prompter,
                name + QStringLiteral(": ") + *outcome.message + (settlement.note ? u' ' + *settlement.note : QString()));
            if (!co_await asking)
                co_return false;
        }
    }

    // Skipped and failed items keep their folders, since the sweep takes only folders holding
    // nothing but ".DS_Store". A stop has already returned above and never gets here.
    if (move && !isCancelled(progress.operation())) {
        QFuture<void> sweeping = QtConcurrent::run(&workPool(), [source] { removeEmptyFolders(source); });
        co_await sweeping;
    }
    co_return true;
}

} // namespace tarnwick::FileOps
