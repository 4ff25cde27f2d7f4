/*
 * Turns the stored weight into its localized label.
 */
#include "core/theme/TextWeight.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString TextWeight::label() const
{
    switch (value_) {
    case regular: return localized(QStringLiteral("Regular"));
    case light: return localized(QStringLiteral("Light"));
    case ultraLight: return localized(QStringLiteral("UltraLight"));
    case thin: return localized(QStringLiteral("Thin"));
    }
    // A new weight needs its own case above, since reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace tarnwick
