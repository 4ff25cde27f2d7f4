/*
 * Shortens the home folder while the path is still unspaced, then spaces the slashes, and trims
 * last because a slash at either end gains an outer blank.
 */
#include "ui/kit/PrettyPath.h"

#include "agent/services/PreviewTargetGuards.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

QString prettyPath(const QString& path, const QString& home)
{
    QString shown = Agent::homeAbbreviated(path, fileURL(home));
    shown.replace(u'/', QStringLiteral(" / "));
    return shown.trimmed();
}

} // namespace tarnwick
