/*
 * Checks the connection before subscribing: `&&` stops at an ended one, so bus.connect() is not
 * reached then.
 */
#include "platform/bus/BusSignal.h"

namespace tarnwick {

bool connectBusSignal(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                      const QString& name, QObject* receiver, const char* slot)
{
    return bus.isConnected() && bus.connect(service, path, interface, name, receiver, slot);
}

} // namespace tarnwick
