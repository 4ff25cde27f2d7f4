/*
 * Reports a problem instead of planning work, and passes the targets on with the after-check flag
 * cleared.
 */
#include "agent/preview/AskPreview.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewAsk(ToolStage& stage)
{
    stage.preview.problem = localized(u"The command needs clarifying."_s);
    co_return HandedOn{stage.preview.targets, false};
}

} // namespace tarnwick::Agent
