#pragma once

#include <QList>
#include <QUrl>

// Starts an application file of the desktop, alone or with files to open:
// a desktop entry through `gio launch` with the entry and the files' paths
// (Workspace::openWith), an AppImage as a program of its own with the
// files' paths as its arguments. Never through a shell.
//
// Contract: main thread or any; returns at once, the launch running off the
// calling thread and reporting nothing back. Only what TrustedLauncher
// allows is started; for anything else nothing runs and the answer is
// false.
namespace tarnwick::ApplicationLaunch {

bool start(const QUrl& application, const QList<QUrl>& files = {});

} // namespace tarnwick::ApplicationLaunch
