/*
 * Serves a table of settings over D-Bus, so code that reads the desktop's settings can be tested
 * against known values. `publish` exports the slots and the signal; each incoming read is noted in
 * `calls` and looked up through `value`. A failed read is answered by an error reply.
 */
#include "support/PortalSettings.h"

#include <QDBusError>

namespace tarnwick::test {

void PortalSettings::change(const QString& group, const QString& key, const QVariant& value)
{
    set(group, key, value);
    // Sent after the value is stored, so a listener that reads back at once gets the new one.
    Q_EMIT SettingChanged(group, key, QDBusVariant(value));
}

bool PortalSettings::publish(PrivateSessionBus& bus)
{
    QDBusConnection connection = bus.connect(QStringLiteral("portal"));
    return connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))
           && connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
}

QDBusVariant PortalSettings::Read(const QString& group, const QString& key)
{
    calls << QStringLiteral("Read");
    return QDBusVariant(QVariant::fromValue(QDBusVariant(value(group, key))));
}

QDBusVariant PortalSettings::ReadOne(const QString& group, const QString& key)
{
    calls << QStringLiteral("ReadOne");
    if (!hasReadOne) {
        // The error reply replaces the normal one, so the returned "unknown" is never sent; the
        // same holds in `value`.
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return QDBusVariant(QStringLiteral("unknown"));
    }
    return QDBusVariant(value(group, key));
}

QVariant PortalSettings::value(const QString& group, const QString& key)
{
    const auto found = values_.constFind({group, key});
    if (found != values_.cend())
        return *found;
    sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
    return QStringLiteral("unknown");
}

} // namespace tarnwick::test
