/*
 * Compares two folders on a pool thread and turns the result into targets, destination and
 * summary. compareFolders writes everything into the stage's preview; the coroutine only waits for
 * it and hands on the targets it finds there. When either folder is missing, the problem is set
 * and the targets stay as they came in.
 */
#include "agent/preview/ComparePreview.h"

#include "core/files/FolderPaths.h"
#include "files/compare/FolderCompare.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

void compareFolders(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const std::optional<QUrl>& here = stage.run.simulation.here;
    if (!here) {
        preview.problem = localized(u"Open a folder first."_s);
        return;
    }
    const std::optional<QUrl>& there = stage.context.other;
    if (!there) {
        preview.problem = localized(u"Open a folder in the other pane to compare with."_s);
        return;
    }
    // Both sides are listed with the same setting; hidden items listed on one side only would show
    // up as differences.
    const FolderCompare::Inventory left = FolderCompare::inventory(*here, false);
    const FolderCompare::Inventory right = FolderCompare::inventory(*there, false);
    FolderCompare::CompareOptions options;
    // One side that folds case is enough, since “A.txt” and “a.txt” can't both exist there.
    options.ignoresCase = FolderCompare::ignoresCase(*here) || FolderCompare::ignoresCase(*there);
    options.leftRoot = *here;
    options.rightRoot = *there;

    QList<QUrl> onlyHere;
    QList<QUrl> differing;
    // Only a number, because these items have no counterpart on this side that a later step could
    // take.
    qsizetype onlyThere = 0;
    for (const CompareEntry& entry : FolderCompare::compare(left, right, options)) {
        switch (entry.status) {
        case CompareEntry::Status::onlyLeft: onlyHere.append(childURL(*here, entry.relPath)); break;
        case CompareEntry::Status::onlyRight: ++onlyThere; break;
        case CompareEntry::Status::differs: differing.append(childURL(*here, entry.relPath)); break;
        case CompareEntry::Status::identical: break;
        }
    }
    // A differing item is handed on as the copy in the open folder. With 2 only here, 5 only there
    // and 1 differing, there are 3 targets.
    preview.targets = onlyHere + differing;
    preview.destination = there;
    const QString name = displayName(*there);
    preview.summary = localizedNumbers(u"Compare with “%1”: %lld only here, %lld only there, %lld differ"_s,
                                       {onlyHere.size(), onlyThere, differing.size()})
                          .arg(name);
    // No targets doesn't mean equal folders: items only on the other side leave the list empty
    // too, and the summary still counts them.
    if (preview.targets.isEmpty())
        preview.warning = localized(u"Nothing on this side differs from “%1”."_s).arg(name);
}

} // namespace

QCoro::Task<HandedOn> previewCompare(ToolStage& stage)
{
    auto previewing = QtConcurrent::run(&workPool(), [&stage] { compareFolders(stage); });
    co_await previewing;
    co_return HandedOn{stage.preview.targets, false};
}

} // namespace tarnwick::Agent
