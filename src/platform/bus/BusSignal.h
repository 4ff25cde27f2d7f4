#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace tarnwick {

// Subscribes `receiver`'s `slot` to a signal on the bus as
// QDBusConnection::connect does, unless the connection has ended (the
// desktop's bus restarted, or never there): QtDBus then still asks the bus
// for the match rule, and libdbus aborts the whole process. False when
// nothing was subscribed.
bool connectBusSignal(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                      const QString& name, QObject* receiver, const char* slot);

} // namespace tarnwick
