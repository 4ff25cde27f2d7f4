/*
 * Plans a move to the Trash without touching a file: on a pool thread it sets locked targets
 * aside, records the rest as gone in the simulated state, then words the summary and the undo
 * warning.
 */
#include "agent/preview/TrashPreview.h"

#include "agent/preview/ObjectPhrase.h"
#include "agent/services/PreviewTargetGuards.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

HandedOn trash(ToolStage& stage)
{
    Preview& preview = stage.preview;
    if (!preview.afterCheck) {
        LockedSplit split = partitionLocked(preview.targets);
        preview.targets = std::move(split.unlocked);
        preview.locked = std::move(split.locked);
    }
    // Runs after the split, so locked items that stay in place are not recorded as gone.
    for (const QUrl& target : std::as_const(preview.targets))
        stage.run.simulation.noteGone(target);

    preview.summary = localized(u"Move %1 to the Trash"_s).arg(objectPhrase(stage, preview.targets.size()));

    // With afterCheck set, an empty list does not mean nothing goes, so the undo warning is still
    // added.
    if (preview.targets.isEmpty() && !preview.afterCheck) {
        if (!preview.locked.isEmpty())
            preview.summary = localized(u"Nothing goes to the Trash — the locked items stay in place"_s);
        return {};
    }
    const QString undo = localized(u"Undo puts them back."_s);
    preview.warning = preview.warning ? *preview.warning + u' ' + undo : undo;
    return {};
}

} // namespace

QCoro::Task<HandedOn> previewTrash(ToolStage& stage)
{
    auto previewing = QtConcurrent::run(&workPool(), [&stage] { return trash(stage); });
    co_return co_await previewing;
}

} // namespace tarnwick::Agent
