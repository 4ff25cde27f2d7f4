/*
 * Words the summary of a select or show step and hands its targets on unchanged; any tool other
 * than select reads as “Show”, and nothing here suspends.
 */
#include "agent/preview/SelectionPreview.h"

#include "agent/services/Counted.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewSelection(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const QString verb = stage.step.tool == Tool::select ? localized(u"Select %1"_s) : localized(u"Show %1"_s);
    preview.summary = verb.arg(counted(preview.targets.size(), u"item"_s) + stage.step.sourcePhrase());
    co_return HandedOn{preview.targets, false};
}

} // namespace tarnwick::Agent
