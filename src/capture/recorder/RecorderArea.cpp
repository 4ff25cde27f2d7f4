/*
 * Builds the user-facing name of a recorded area; a region's sides lose their fraction, so 800.9
 * points wide reads 800.
 */
#include "capture/recorder/RecorderArea.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString RecorderArea::label() const
{
    switch (kind) {
    case region:
        return localized(QStringLiteral("Region %1×%2")).arg(qint64(rect.width())).arg(qint64(rect.height()));
    case window: return title;
    case fullScreen: break;
    }
    return localized(QStringLiteral("Full screen"));
}

} // namespace tarnwick
