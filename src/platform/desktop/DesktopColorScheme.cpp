/*
 * Reduces each answer of the portal's colour-scheme setting to a dark or light flag, stores it and
 * then signals it, so a slot that calls isDark() already sees the new value.
 */
#include "platform/desktop/DesktopColorScheme.h"

namespace tarnwick {

DesktopColorScheme& DesktopColorScheme::shared()
{
    static DesktopColorScheme* scheme = new DesktopColorScheme(QDBusConnection::sessionBus());
    return *scheme;
}

DesktopColorScheme::DesktopColorScheme(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , setting_(std::move(bus), QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"))
{
    connect(&setting_, &PortalSetting::answered, this, [this](const QVariant& value) {
        // A value that does not convert to a number leaves this false and counts as light.
        bool isNumber = false;
        const uint scheme = value.toUInt(&isNumber);
        dark_ = isNumber && scheme == 1;
        Q_EMIT changed(dark_);
    });
}

} // namespace tarnwick
