#include "core/fileops/merge/FolderMergeRun.h"

#include "core/fileops/BatchSteps.h"
#include "core/fileops/FileCopier.h"
#include "core/fileops/FileOpsConflicts.h"
#include "core/fileops/ItemCopyTask.h"
#include "core/fileops/merge/EmptyFolderSweep.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/NativePath.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QtConcurrent>

#include <utility>

namespace tarnwick::FileOps {
namespace {

using FolderMerge::Mode;

// What to do with a step whose item exists on both sides, in mode askEach.
enum class Decision { replace, keepBoth, skip, stop };

Decision decide(const FolderMerge::Step& step, std::optional<ConflictChoice>& answer)
{
    const bool folders = FolderMerge::isRealFolder(step.from) && FolderMerge::isRealFolder(step.to);
    switch (askConflict(localConflict(step.from, step.to, folders), answer)) {
    case ConflictChoice::replace:
    case ConflictChoice::askEach: return Decision::replace;
    case ConflictChoice::keepBoth: return Decision::keepBoth;
    case ConflictChoice::stop: return Decision::stop;
    case ConflictChoice::update:
        return FolderMerge::isNewer(step.from, step.to) ? Decision::replace : Decision::skip;
    case ConflictChoice::skip:
    case ConflictChoice::merge:
    case ConflictChoice::resume: return Decision::skip;
    }
    return Decision::skip;
}

// Futures and tasks are awaited as named locals: g++ 12 frees a temporary
// inside a co_await expression while the coroutine still waits on it.
QCoro::Task<qint64> sizeOf(QUrl item)
{
    QFuture<qint64> measuring = QtConcurrent::run([item] { return FileCopier::itemSize(item); });
    const qint64 size = co_await measuring;
    co_return size;
}

} // namespace

QCoro::Task<bool> mergeFolder(QUrl source, QUrl target, FolderMerge::Mode mode, bool move,
                              OperationProgress& progress, qint64 before, qint64 total,
                              std::chrono::steady_clock::time_point start, QString counter,
                              std::optional<ConflictChoice>& answer, BatchRecord& record)
{
    QFuture<FolderMerge::Plan> planning = QtConcurrent::run([source, target, mode] {
        FolderMerge::Plan collected;
        FolderMerge::collect(source, target, mode, collected);
        return collected;
    });
    const FolderMerge::Plan plan = co_await planning;
    for (const QUrl& folder : plan.folders)
        QDir().mkpath(localPath(folder));

    qint64 done = before;
    for (const FolderMerge::Step& step : plan.steps) {
        if (isCancelled(progress))
            break;
        QUrl to = step.to;
        bool replace = step.replaces && mode != Mode::askEach;
        if (step.replaces && mode == Mode::askEach) {
            switch (decide(step, answer)) {
            case Decision::stop: co_return false;
            case Decision::skip: {
                QCoro::Task<qint64> measuring = sizeOf(step.from);
                done += co_await measuring;
                continue;
            }
            case Decision::keepBoth: to = numberedURL(to, !FolderMerge::isRealFolder(step.from)); break;
            case Decision::replace: replace = true; break;
            }
        }

        const QString name = lastPathComponent(step.from);
        showItem(progress, done, total, name, counter);
        std::optional<Displaced> displaced;
        std::optional<QString> refusal;
        if (replace) {
            try {
                displaced = moveOutOfTheWay(to);
            } catch (const ReplaceRefused& refused) {
                refusal = refused.message();
            }
        }
        if (refusal) {
            if (!askToContinue(*refusal))
                co_return false;
            QCoro::Task<qint64> measuring = sizeOf(step.from);
            done += co_await measuring;
            continue;
        }

        QCoro::Task<std::optional<QString>> copying = copyStepInBackground(
            step.from, to, move, ItemReport{&progress, done, total, start, name, counter});
        const std::optional<QString> message = co_await copying;
        const bool cancelled = isCancelled(progress);
        const QUrl from = step.from;
        QFuture<std::pair<qint64, Settlement>> settling = QtConcurrent::run([=] {
            const qint64 size = FileCopier::itemSize(move ? to : from);
            return std::pair(size, settle(from, to, move, CopyOutcome{message}, cancelled, displaced));
        });
        const auto [size, settlement] = co_await settling;
        done += size;
        record.add(settlement, from, to);
        if (message && !askToContinue(name + QStringLiteral(": ") + *message
                                      + (settlement.note ? u' ' + *settlement.note : QString())))
            co_return false;
    }

    if (move && !isCancelled(progress)) {
        QFuture<void> sweeping = QtConcurrent::run([source] { removeEmptyFolders(source); });
        co_await sweeping;
    }
    co_return true;
}

} // namespace tarnwick::FileOps
