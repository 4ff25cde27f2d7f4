/*
 * Turns logind's PrepareForSleep into woke(): logind sends true before sleeping and false after
 * resuming, and only false is passed on.
 */
#include "platform/power/WakeSignal.h"

#include "platform/bus/BusSignal.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

WakeSignal& WakeSignal::shared()
{
    // Never deleted, so the returned reference stays valid even while other statics are destroyed
    // at exit.
    static WakeSignal* signal = new WakeSignal(QDBusConnection::systemBus());
    return *signal;
}

WakeSignal::WakeSignal(QDBusConnection bus, QObject* parent) : QObject(parent)
{
    connectBusSignal(bus, u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                     u"org.freedesktop.login1.Manager"_s, u"PrepareForSleep"_s, this, SLOT(prepareForSleep(bool)));
}

void WakeSignal::prepareForSleep(bool sleeping)
{
    if (!sleeping)
        Q_EMIT woke();
}

} // namespace tarnwick
