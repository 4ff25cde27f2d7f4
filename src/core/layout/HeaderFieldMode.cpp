/*
 * Gives each header field mode its localized name; the switch has no default, so a new mode needs
 * a case.
 */
#include "core/layout/HeaderFieldMode.h"

#include "platform/text/Localization.h"

namespace tarnwick {

QString HeaderFieldMode::label() const
{
    switch (value_) {
    case assistant: return localized(QStringLiteral("AI agent"));
    case findFiles: return localized(QStringLiteral("Find files"));
    case visualSearch: return localized(QStringLiteral("Visual search"));
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
