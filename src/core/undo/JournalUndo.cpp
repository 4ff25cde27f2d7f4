#include "core/undo/JournalUndo.h"

#include "core/fileops/FileCopier.h"
#include "core/fileops/ItemCopyTask.h"
#include "core/fileops/MoveBack.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/jobs/OperationProgress.h"
#include "core/jobs/ProgressThrottle.h"
#include "core/jobs/StepThrottle.h"
#include "core/journal/JournalSummary.h"
#include "core/journal/OperationJournal.h"
#include "platform/Error.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "platform/trash/Trash.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <memory>
#include <map>

namespace tarnwick::JournalUndo {
namespace {

// Progress of a sync undo reaches the window about 15 times a second.
constexpr Clock::Duration kStepInterval = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(1.0 / 15));

using Kind = JournalEntry::Kind;
using Item = JournalEntry::Item;

QString cantUndo() { return localized(QStringLiteral("This operation can't be undone.")); }

// True when `target` names the entry at `current` itself: the same path, or
// another spelling of its name on a volume that folds letter case, where
// the folder lists no entry of exactly the target's name. A second hard
// link is another entry, and so is anything in a folder that can't be
// listed.
bool isSameEntry(const QUrl& current, const EntryIdentity& currentIdentity, const QUrl& target,
                 const EntryIdentity& targetIdentity)
{
    if (currentIdentity != targetIdentity)
        return false;
    if (standardizedPath(current) == standardizedPath(target))
        return true;
    const DirectoryContents folder = directoryContents(parentPath(target));
    return folder.error == 0 && !folder.names.contains(lastPathComponent(target));
}

// The first problem of the plan, before anything changes. An item an
// earlier step takes away from its place (by trashing or moving it) frees
// that place, so a later step may move something onto it; a second name of
// the same item (a hard link) stays where it is and keeps its place taken.
std::optional<QString> check(const QList<UndoStep>& steps)
{
    std::multimap<EntryIdentity, QUrl> takenAway;
    const auto isFreed = [&](const EntryIdentity& there, const QUrl& place) {
        const auto [first, last] = takenAway.equal_range(there);
        return std::any_of(first, last, [&](const auto& taken) {
            return isSameEntry(taken.second, there, place, there);
        });
    };
    for (const UndoStep& step : steps) {
        const std::optional<EntryIdentity> item = entryIdentity(nativePath(step.url));
        if (!item)
            return localized(QStringLiteral("“%1” is no longer there.")).arg(displayName(step.url));
        if (step.kind == UndoStep::Kind::move) {
            const std::optional<EntryIdentity> there = entryIdentity(nativePath(step.target));
            if (there && !isFreed(*there, step.target) && !isSameEntry(step.url, *item, step.target, *there))
                return localized(QStringLiteral("“%1” already exists in %2."))
                    .arg(displayName(step.target), displayName(fileURL(parentPath(step.target))));
        }
        takenAway.emplace(*item, step.url);
    }
    return std::nullopt;
}

// The volume the nearest existing folder at or above `path` lies on.
std::optional<dev_t> volumeAt(QString path)
{
    for (;;) {
        if (const auto volume = volumeOf(nativePath(path)))
            return volume;
        if (path == u'/')
            return std::nullopt;
        path = parentPath(fileURL(path));
    }
}

// Shows what the worker does in the OperationProgress of the main thread:
// each step's item and counter, and the bytes of a move across volumes
// through a ProgressThrottle. Everything is queued, so the worker never
// waits for the display.
class ProgressRelay {
public:
    explicit ProgressRelay(OperationProgress* progress) : progress_(progress) {}

    void step(qsizetype index, qsizetype count, const QString& name)
    {
        name_ = name;
        counter_ = progressCounterText(index + 1, count);
        if (!progress_)
            return;
        QMetaObject::invokeMethod(
            progress_,
            [progress = progress_, name, counter = counter_] {
                progress->setItem(name);
                progress->setCounter(counter);
                progress->setDetail(QString());
                progress->setFraction(0);
            },
            Qt::QueuedConnection);
    }

    // The byte counts of the current step's copy of `total` bytes.
    FileCopier::Progress bytes(qint64 total)
    {
        if (!progress_)
            return {};
        throttle_ = std::make_unique<ProgressThrottle>(
            [progress = progress_, total = std::max<qint64>(total, 1), start = std::chrono::steady_clock::now(),
             name = name_, counter = counter_](qint64 done) {
                QMetaObject::invokeMethod(
                    progress,
                    [=] { FileOps::showProgress({progress, 0, total, start, name, counter}, done); },
                    Qt::QueuedConnection);
            });
        return [throttle = throttle_.get()](qint64 done) { throttle->report(done); };
    }

private:
    OperationProgress* progress_;
    QString name_;
    QString counter_;
    std::unique_ptr<ProgressThrottle> throttle_;
};

Item moveStep(const UndoStep& step, ProgressRelay& relay, const FileCopier::CancelProbe& isCancelled,
              const AfterMove& afterMove)
{
    const QByteArray current = nativePath(step.url);
    const std::optional<EntryIdentity> item = entryIdentity(current);
    const std::optional<EntryIdentity> there = entryIdentity(nativePath(step.target));
    if (item && there && isSameEntry(step.url, *item, step.target, *there)) {
        // Only letter case changes, on a volume that folds it: the name
        // is the item's own, so nothing else can be replaced.
        if (const int error = renameItem(current, nativePath(step.target), false))
            throw FileCopier::posixError(error, lastPathComponent(step.url), true);
    } else {
        const bool acrossVolumes = item && volumeAt(parentPath(step.target)) != item->device;
        moveBack(step.url, step.target,
                 acrossVolumes ? relay.bytes(FileCopier::itemSize(step.url)) : FileCopier::Progress(),
                 isCancelled);
    }
    if (afterMove)
        afterMove(step.url, step.target);
    return {.from = localPath(step.url), .to = localPath(step.target)};
}

Item trashStep(const UndoStep& step, const TrashOperation& trash)
{
    const std::optional<QUrl> place = trash(step.url);
    return {.from = localPath(step.url),
            .to = place ? std::optional(localPath(*place)) : std::nullopt};
}

// What running a plan did: the steps performed, and what ended it early:
// the text of a problem or failure, or the user's stop.
struct Run {
    QList<Item> performed;
    std::optional<QString> failure;
    bool stopped = false;

    bool complete() const { return !failure && !stopped; }
};

// Checks the plan, then performs it until a step fails. Blocks.
Run run(const QList<UndoStep>& steps, const TrashOperation& trash, OperationProgress* progress,
        const std::shared_ptr<CancelFlag>& cancelFlag, const AfterMove& afterMove)
{
    Run result;
    result.failure = check(steps);
    if (result.failure)
        return result;
    ProgressRelay relay(progress);
    FileCopier::CancelProbe isCancelled;
    if (cancelFlag)
        isCancelled = [cancelFlag] { return cancelFlag->isCancelled(); };
    for (qsizetype index = 0; index < steps.size(); ++index) {
        const UndoStep& step = steps[index];
        relay.step(index, steps.size(), lastPathComponent(step.url));
        try {
            result.performed.append(step.kind == UndoStep::Kind::move
                                        ? moveStep(step, relay, isCancelled, afterMove)
                                        : trashStep(step, trash));
        } catch (const FileCopier::Cancelled&) {
            result.stopped = true;
            break;
        } catch (const Error& failure) {
            result.failure = failure.message();
            break;
        }
    }
    return result;
}

JournalEntry undoEntry(const JournalEntry& undone, bool partial, const QList<Item>& items)
{
    const QString note = partial ? localized(QStringLiteral("Undo (partial): %1"))
                                 : localized(QStringLiteral("Undo: %1"));
    return {.kind = Kind::undo, .items = items, .note = note.arg(summary(undone))};
}

} // namespace

std::optional<QList<UndoStep>> undoSteps(const JournalEntry& entry)
{
    if (entry.undone)
        return std::nullopt;
    QList<UndoStep> steps;
    switch (entry.kind) {
    case Kind::move:
    case Kind::rename:
    case Kind::trash:
        for (const Item& item : entry.items)
            if (item.from && item.to)
                steps.append(UndoStep::moving(fileURL(*item.to), fileURL(*item.from)));
        break;
    case Kind::copy:
    case Kind::newFolder:
    case Kind::duplicate:
        for (const Item& item : entry.items)
            if (item.to)
                steps.append(UndoStep::trashing(fileURL(*item.to)));
        break;
    case Kind::sync:
    case Kind::undo:
        return std::nullopt;
    }
    for (const Item& item : entry.replaced.value_or(QList<Item>()))
        if (item.from && item.to)
            steps.append(UndoStep::moving(fileURL(*item.to), fileURL(*item.from)));
    if (steps.isEmpty())
        return std::nullopt;
    return steps;
}

bool canUndo(const JournalEntry& entry)
{
    if (entry.kind == Kind::sync)
        return !entry.undone && entry.syncOps && !entry.syncOps->isEmpty();
    return undoSteps(entry).has_value();
}

QCoro::Task<std::optional<QString>> undo(OperationJournal& journal, JournalEntry entry,
                                         TrashOperation trash, OperationProgress* progress,
                                         AfterMove afterMove)
{
    QPointer<OperationJournal> guard(&journal);
    if (entry.kind == Kind::sync) {
        if (!canUndo(entry))
            co_return cantUndo();
        // Named for the reason given in revertSync.
        QCoro::Task<std::optional<SyncUndo::Outcome>> reverting =
            revertSync(journal, std::move(entry), std::move(trash), progress);
        const std::optional<SyncUndo::Outcome> outcome = co_await reverting;
        if (!outcome || (outcome->leftLines.isEmpty() && outcome->errorLines.isEmpty()))
            co_return std::nullopt;
        co_return SyncUndo::summary(*outcome);
    }
    const std::optional<QList<UndoStep>> steps = undoSteps(entry);
    if (!steps)
        co_return cantUndo();

    std::shared_ptr<CancelFlag> cancelFlag;
    if (progress) {
        progress->start(localized(QStringLiteral("Undo: %1")).arg(summary(entry)));
        cancelFlag = progress->cancelFlag();
    }
    // Named for the reason given in undoSync.
    QFuture<Run> running = QtConcurrent::run(&workPool(), [steps = *steps, trash, progress, cancelFlag, afterMove] {
        return run(steps, trash, progress, cancelFlag, afterMove);
    });
    const Run result = co_await running;
    if (progress)
        progress->finish();

    if (guard) {
        if (result.complete())
            guard->markUndone(entry.id);
        if (!result.performed.isEmpty())
            guard->add(undoEntry(entry, !result.complete(), result.performed));
    }
    co_return result.failure;
}

QCoro::Task<std::optional<SyncUndo::Outcome>> revertSync(OperationJournal& journal, JournalEntry entry,
                                                          TrashOperation trash, OperationProgress* progress,
                                                          std::shared_ptr<const Clock> clock)
{
    if (entry.kind != Kind::sync || !canUndo(entry))
        co_return std::nullopt;
    QPointer<OperationJournal> guard(&journal);
    QPointer<OperationProgress> shown(progress);
    const std::shared_ptr<CancelFlag> cancelFlag = progress ? progress->cancelFlag() : nullptr;
    auto throttle = std::make_shared<StepThrottle>(std::move(clock), kStepInterval, true);
    SyncUndo::Progress report;
    if (progress)
        report = [shown, throttle](qint64 handled, qint64 total, const QString& name) {
            if (!throttle->pass(handled, total))
                return;
            QMetaObject::invokeMethod(
                shown.data(),
                [shown, name, fraction = double(handled) / double(std::max<qint64>(total, 1))] {
                    if (!shown)
                        return;
                    shown->setDetail(name);
                    shown->setFraction(fraction);
                },
                Qt::QueuedConnection);
        };
    const SyncUndo::CancelProbe isCancelled = [cancelFlag] { return cancelFlag && cancelFlag->isCancelled(); };
    // The future is a named local: g++ 12 frees a temporary one inside the
    // co_await expression while the coroutine still waits on it.
    QFuture<SyncUndo::Outcome> running = QtConcurrent::run(
        &workPool(), [changes = *entry.syncOps, trash, report, isCancelled] {
            return SyncUndo::undo(changes, trash, report, isCancelled);
        });
    const SyncUndo::Outcome outcome = co_await running;
    if (guard)
        recordSyncUndo(*guard, entry, outcome.stopped, outcome.remaining, outcome.journalItems);
    co_return outcome;
}

void recordSyncUndo(OperationJournal& journal, const JournalEntry& entry, bool stopped,
                    const QList<SyncOp>& remaining, const QList<JournalEntry::Item>& done)
{
    if (stopped)
        journal.replaceSyncOps(entry.id, remaining);
    else
        journal.markUndone(entry.id);
    if (!done.isEmpty())
        journal.add(undoEntry(entry, stopped, done));
}

} // namespace tarnwick::JournalUndo
