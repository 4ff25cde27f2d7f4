/*
 * Words what a comment step will do, choosing the sentence by the step's mode, and passes the
 * targets through untouched. It waits on nothing, so it runs to its end in one go.
 */
#include "agent/preview/CommentPreview.h"

#include "agent/services/Counted.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewComment(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const StepOptions& options = stage.step.options;
    const QString items = counted(preview.targets.size(), u"item"_s) + stage.step.sourcePhrase();
    // Tested before the text, because clearing needs none; the other way round, a clear step would
    // be asked what to say.
    if (options.mode == u"clear") {
        preview.summary = localized(u"Clear the comments of %1"_s).arg(items);
    } else if (options.text.isEmpty()) {
        preview.problem = localized(u"What should the comment say? Put it in quotes — «approved»."_s);
        co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};
    } else if (options.mode == u"append") {
        // Both texts go in through one arg call, so a “%2” typed in the comment stays as it is.
        preview.summary = localized(u"Add “%1” to the comments of %2"_s).arg(options.text, items);
    } else {
        preview.summary = localized(u"Comment “%1” on %2"_s).arg(options.text, items);
    }
    co_return HandedOn{preview.targets, false};
}

} // namespace tarnwick::Agent
