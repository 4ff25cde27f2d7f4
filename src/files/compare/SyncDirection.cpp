/*
 * Gives each synchronisation direction its translated label; the switch names all the enumerators,
 * so the code after it counts as unreachable.
 */
#include "files/compare/SyncDirection.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString title(SyncDirection direction)
{
    switch (direction) {
    case SyncDirection::leftToRight:
        return localized(QStringLiteral("Left to right"));
    case SyncDirection::rightToLeft:
        return localized(QStringLiteral("Right to left"));
    case SyncDirection::bidirectional:
        return localized(QStringLiteral("Both ways (newer wins)"));
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
