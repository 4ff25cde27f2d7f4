/*
 * Asks three sources in turn for a name to show and returns the first that is not blank.
 */
#include "platform/system/ComputerName.h"

#include "platform/text/Localization.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QSysInfo>

namespace tarnwick::ComputerName {

QString current(QDBusConnection bus, int timeoutMs)
{
    // The name is a D-Bus property, so it is read through the standard Properties interface, whose
    // Get wraps the value in a variant; hence the unwrapping below.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.hostname1"), QStringLiteral("/org/freedesktop/hostname1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.hostname1") << QStringLiteral("PrettyHostname");
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    // A missing service or a timeout yields an error message instead of a reply and falls through
    // to the host name.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const QString pretty = reply.arguments().constFirst().value<QDBusVariant>().variant().toString().trimmed();
        if (!pretty.isEmpty())
            return pretty;
    }
    const QString host = QSysInfo::machineHostName().trimmed();
    if (!host.isEmpty())
        return host;
    return localized(QStringLiteral("Computer"));
}

} // namespace tarnwick::ComputerName
