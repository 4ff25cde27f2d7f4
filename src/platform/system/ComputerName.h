#pragma once

#include <QDBusConnection>
#include <QString>

// The name this computer goes by for the people around it: the "pretty"
// host name the system's host-name service keeps (what the desktop's
// settings call the device name), else the network host name, else
// "Computer".
//
// Contract: blocks on a D-Bus call of at most `timeoutMs` and so runs off
// the main thread; never fails. Surrounding white space is dropped.
namespace tarnwick::ComputerName {

inline constexpr int kLookupTimeoutMs = 2000;

QString current(QDBusConnection bus = QDBusConnection::systemBus(), int timeoutMs = kLookupTimeoutMs);

} // namespace tarnwick::ComputerName
