#pragma once

#include <QDBusConnection>
#include <QObject>

namespace tarnwick::test {

// logind's manager as far as sleep goes: it says when the machine is about
// to sleep and when it woke.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Serves logind's name on `bus`.
    bool serve(QDBusConnection bus)
    {
        return bus.registerObject(QStringLiteral("/org/freedesktop/login1"), this, QDBusConnection::ExportAllSignals)
               && bus.registerService(QStringLiteral("org.freedesktop.login1"));
    }

Q_SIGNALS:
    void PrepareForSleep(bool start);
};

} // namespace tarnwick::test
