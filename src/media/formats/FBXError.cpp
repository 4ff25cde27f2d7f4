/*
 * Makes each kind of FBXError through its private constructor, pairing the raw detail with a
 * finished message; only the fixed wording passes through localized, and the detail is joined on
 * afterwards as it came.
 */
#include "media/formats/FBXError.h"

#include "platform/text/Localization.h"

namespace tarnwick {

FBXError FBXError::corrupt(const QString& detail)
{
    return {Kind::corrupt, detail, localized(QStringLiteral("FBX file is damaged (")) + detail + QStringLiteral(")")};
}

FBXError FBXError::notFBX()
{
    return {Kind::notFBX, {}, localized(QStringLiteral("Not an FBX file"))};
}

FBXError FBXError::noGeometry()
{
    return {Kind::noGeometry, {}, localized(QStringLiteral("FBX file has no meshes"))};
}

FBXError FBXError::tooLarge(const QString& detail)
{
    return {Kind::tooLarge, detail,
            localized(QStringLiteral("FBX file is too large for the preview (")) + detail + QStringLiteral(")")};
}

} // namespace tarnwick
