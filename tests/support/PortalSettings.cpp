#include "support/PortalSettings.h"

#include <QDBusError>

namespace tarnwick::test {

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : std::as_const(names_))
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

bool PrivateSessionBus::start()
{
    daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000))
        return false;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    names_.append(name);
    return QDBusConnection::connectToBus(address_, name);
}

void PortalSettings::change(const QString& group, const QString& key, const QVariant& value)
{
    set(group, key, value);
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
