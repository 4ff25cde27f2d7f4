/*
 * Fills in the preview of an open-tool step on a pool thread while the calling coroutine waits.
 * The tool is resolved against the targets found so far, and what it resolves to replaces them and
 * is handed on.
 */
#include "agent/preview/OpenToolPreview.h"

#include "agent/planner/OpenTarget.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

void openTool(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const std::optional<OpenTarget> tool = OpenTarget::fromRawValue(stage.step.options.format);
    // Returning here leaves the targets untouched, so the files found earlier are still what the
    // step hands on.
    if (!tool) {
        preview.problem = localized(u"Which tool should open?"_s);
        return;
    }
    const OpenTarget::Resolution opened =
        tool->resolve(preview.targets, stage.step, stage.context, stage.run.simulation);
    preview.targets = opened.urls;
    preview.destination = opened.folder;
    // A problem already set when the tool is resolved wins over the tool's own.
    if (!preview.problem && opened.problem)
        preview.problem = localized(*opened.problem);
    preview.warning = opened.warning ? std::optional(localized(*opened.warning)) : std::nullopt;
    preview.summary = localized(u"Open %1%2 — you take it from there"_s).arg(tool->title(), opened.note);
}

} // namespace

QCoro::Task<HandedOn> previewOpenTool(ToolStage& stage)
{
    auto previewing = QtConcurrent::run(&workPool(), [&stage] { openTool(stage); });
    co_await previewing;
    co_return HandedOn{stage.preview.targets, false};
}

} // namespace tarnwick::Agent
