/*
 * Builds the localized message for an unreadable theme key.
 */
#include "core/theme/ThemeDecodeError.h"

#include "platform/text/Localization.h"

namespace tarnwick {

// The base is initialised first, so the message reads both strings before they are moved.
ThemeDecodeError::ThemeDecodeError(QString key, QString description)
    : Error(localized(QStringLiteral("The theme could not be read because its “%1” is unusable: %2."))
                .arg(key, description)),
      key_(std::move(key)), description_(std::move(description))
{
}

} // namespace tarnwick
