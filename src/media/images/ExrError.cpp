/*
 * Builds each kind of refusal; only the prefix is localized, while the detail is appended as given
 * and also kept apart for callers that need it alone.
 */
#include "media/images/ExrError.h"

#include "platform/text/Localization.h"

namespace tarnwick::EXR {

EXRError EXRError::unsupported(const QString& detail)
{
    return {Kind::unsupported, detail, localized(QStringLiteral("Unsupported EXR: ")) + detail};
}

EXRError EXRError::corrupt(const QString& detail)
{
    return {Kind::corrupt, detail, localized(QStringLiteral("Damaged EXR: ")) + detail};
}

EXRError EXRError::notEXR()
{
    return {Kind::notEXR, {}, localized(QStringLiteral("Not an OpenEXR file"))};
}

} // namespace tarnwick::EXR
