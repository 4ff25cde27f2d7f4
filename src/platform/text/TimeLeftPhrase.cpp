/*
 * Picks the unit by size; negative values also read as under a minute.
 */
#include "platform/text/TimeLeftPhrase.h"

#include "platform/text/Localization.h"

#include <cmath>

namespace tarnwick {

QString timeLeftPhrase(double seconds)
{
    if (seconds < 60)
        return localized(QStringLiteral("under a minute left"));
    // Truncating keeps 3599 seconds at 59 minutes, where rounding would say 60.
    if (seconds < 3600)
        return localizedNumbers(QStringLiteral("about %lld min left"), {qint64(std::trunc(seconds / 60))});
    return localized(QStringLiteral("about %1 h left")).arg(QString::number(seconds / 3600, 'f', 1));
}

} // namespace tarnwick
