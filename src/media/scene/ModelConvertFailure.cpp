/*
 * Builds the one message shown when a model cannot be written.
 */
#include "media/scene/ModelConvertFailure.h"

#include "platform/text/Localization.h"

namespace tarnwick::ModelConvert {

Failure Failure::cantWrite(const QString& sourceName, const QString& formatTitle)
{
    // Both values go in through one arg call, so a source name that contains "%2" is left as it
    // is.
    return Failure(localized(QStringLiteral("%1: Tarnwick couldn't write %2 from this model."))
                       .arg(sourceName, formatTitle));
}

} // namespace tarnwick::ModelConvert
