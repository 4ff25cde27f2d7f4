#pragma once

#include <QList>
#include <QUrl>

// The desktop's "open this file with its application": xdg-open, started
// detached with the file's URL as its one argument, as Qt's own desktop
// services do on Unix. The URL is percent-encoded, so a name that is not
// UTF-8 reaches xdg-open intact.
//
// Contract: main thread or any; returns at once and never waits for the
// application. Whether it starts is the desktop's business: a file the
// desktop cannot open is left to it, so the only answer is whether xdg-open
// itself could be started.
namespace tarnwick::Workspace {

bool open(const QUrl& url);

// Opens all the local files with the application of the desktop entry
// `application` (a `*.desktop` file) in one launch: `gio launch` with the
// entry and the files' paths as plain arguments, run through ProcessRunner
// off the calling thread. Returns at once; the launch reports nothing back.
void openWith(const QUrl& application, const QList<QUrl>& files);

} // namespace tarnwick::Workspace
