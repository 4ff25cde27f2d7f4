/*
 * Builds the two errors by translating a message pattern first and filling in the upper-cased
 * extension afterwards, so one translation serves all extensions.
 */
#include "media/scene/SceneLoadError.h"

#include "platform/text/Localization.h"

namespace tarnwick {

SceneLoadError SceneLoadError::unreadableFormat(const QString& extension)
{
    return {Kind::unreadableFormat,
            localized(QStringLiteral("%1 files can't be read in the preview")).arg(extension.toUpper())};
}

SceneLoadError SceneLoadError::unreadableFile(const QString& extension, const QString& detail)
{
    // Both values go in with one call, so a "%1" inside the detail is not taken for a placeholder.
    return {Kind::unreadableFile, localized(QStringLiteral("This %1 file can't be read in the preview (%2)"))
                                      .arg(extension.toUpper(), detail)};
}

} // namespace tarnwick
