#pragma once

#include <QDBusConnection>
#include <QList>
#include <QUrl>

// Shows items selected in the desktop's file manager: the freedesktop
// FileManager1 service's ShowItems over the session bus, and where no
// service answers, the folder of the first item opened with its
// application (Workspace::open).
//
// Contract: main thread; returns at once. The call is asynchronous, with a
// deadline of kTimeout, so a bus or a file manager that does not answer
// never holds the caller; the fallback runs when the call fails (no such
// service, an error, the deadline).
namespace tarnwick::FileManagerReveal {

inline constexpr int kTimeoutMilliseconds = 3000;

void showItems(const QList<QUrl>& urls, const QDBusConnection& bus = QDBusConnection::sessionBus());

} // namespace tarnwick::FileManagerReveal
