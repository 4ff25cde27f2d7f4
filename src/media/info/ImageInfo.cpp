/*
 * Formats a picture's pixel size and colour facts as short display texts.
 */
#include "media/info/ImageInfo.h"

#include "platform/text/Localization.h"

#include <QStringList>

namespace tarnwick {

QString ImageInfo::dimensionsText() const
{
    if (pixelWidth < 1)
        return QStringLiteral("—");
    return QString::number(pixelWidth) + QStringLiteral(" × ") + QString::number(pixelHeight);
}

QString ImageInfo::colorText() const
{
    // The colour model comes first and is never skipped; untranslated, an 8-bit RGB picture with
    // alpha gives "RGB · 8 bit · alpha".
    QStringList parts{colorModel};
    if (bitDepth)
        parts.append(localized(QStringLiteral("%1 bit")).arg(*bitDepth));
    if (hasAlpha)
        parts.append(localized(QStringLiteral("alpha")));
    return parts.join(QStringLiteral(" · "));
}

} // namespace tarnwick
