#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tarnwick::test {

// A private session bus: a dbus-daemon of its own for one test (or one test
// program), ended with it. It runs on a configuration of its own that names
// no service folders, so no service is ever started on demand: a call to a
// name nobody on the bus holds fails at once, whatever desktop programs the
// machine has installed. `start` is false (and the test should skip) when it
// cannot run.
class PrivateSessionBus {
public:
    ~PrivateSessionBus();
    bool start();
    const QString& address() const { return address_; }
    // A named connection to the bus: the same name on this bus is the same
    // connection, on another bus another one. The bus's end drops every one
    // made.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace tarnwick::test
