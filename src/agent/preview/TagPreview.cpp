#include "agent/preview/TagPreview.h"

#include "agent/services/Counted.h"
#include "agent/services/TagColourNames.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// How the summary names the step's files.
QString targetPhrase(const ToolStage& stage)
{
    if (!stage.preview.afterCheck)
        return counted(stage.preview.targets.size(), u"item"_s) + stage.step.sourcePhrase();
    return stage.run.checkFailures ? localized(u"the files that fail (known after the check)"_s)
                                   : localized(u"the files of the previous step (known once it has run)"_s);
}

} // namespace

QCoro::Task<HandedOn> previewTag(ToolStage& stage)
{
    Preview& preview = stage.preview;
    // The run writes the name that stands in the preview's step, so the
    // name shown is the name written.
    preview.step.tag = finderTagName(stage.step.tag);
    const QString files = targetPhrase(stage);
    preview.summary = stage.step.tool == Tool::untag
        ? localized(u"Remove tag “%1” from %2"_s).arg(preview.step.tag, files)
        : localized(u"Tag %1 “%2”"_s).arg(files, preview.step.tag);
    if (preview.afterCheck)
        co_return HandedOn{stage.run.previousOutputs, true};
    co_return HandedOn{preview.targets, false};
}

} // namespace tarnwick::Agent
