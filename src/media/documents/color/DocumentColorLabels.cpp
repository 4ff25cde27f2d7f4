/*
 * Turns the colour counts into two display texts, a short one that names the families and a longer
 * one with the counts. Both collect parts in a fixed order and join them, so an absent family
 * leaves no stray separator.
 */
#include "media/documents/color/DocumentColor.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString DocumentColor::shortLabel() const
{
    QStringList parts;
    if (cmyk > 0)
        parts.append(u"CMYK"_s);
    if (rgb > 0)
        parts.append(u"RGB"_s);
    // Gray is reached only with no other part: gray pages plus a spot read "Spot" alone.
    if (!spots.isEmpty()) {
        parts.append(localized(u"Spot"_s));
    } else if (parts.isEmpty()) {
        if (gray == 0)
            return u"—"_s;
        parts.append(localized(u"Gray"_s));
    }
    return parts.join(u" + "_s);
}

QString DocumentColor::detailLabel() const
{
    QStringList parts;
    if (cmyk > 0)
        parts.append(localizedNumbers(u"CMYK ×%lld"_s, {cmyk}));
    if (rgb > 0)
        parts.append(localizedNumbers(u"RGB ×%lld"_s, {rgb}));
    if (gray > 0)
        parts.append(localizedNumbers(u"Gray ×%lld"_s, {gray}));
    // The names go in after translation, at the translated text's placeholder.
    if (!spots.isEmpty())
        parts.append(localized(u"Spot: %@"_s).replace(u"%@"_s, spots.join(u", "_s)));
    return parts.join(u" · "_s);
}

} // namespace tarnwick
