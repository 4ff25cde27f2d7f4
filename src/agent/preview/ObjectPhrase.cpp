/*
 * Words the object of a step's summary, giving a number only when the files are already known.
 */
#include "agent/preview/ObjectPhrase.h"

#include "agent/services/Counted.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QString objectPhrase(const ToolStage& stage, qsizetype count)
{
    if (!stage.preview.afterCheck)
        return counted(count, u"item"_s) + stage.step.sourcePhrase();
    // From here on the count goes unused, as the files are not known yet.
    if (stage.run.checkFailures)
        return localized(u"the files that fail (known after the check)"_s);
    return localized(u"the files of the previous step (known once it has run)"_s);
}

} // namespace tarnwick::Agent
