#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The desktop applications that can open a file, by GIO's association rules
// (the user's and the system's mimeapps.list and the desktop entries' MIME
// types) for the file's type as QMimeDatabase names it from its name.
//
// Contract: blocking (GIO reads the desktop entries), so called off the main
// thread; any thread. The answer for an extension is worked out once per
// process and kept, keyed by the lower-cased extension (files without one
// share a key). Nothing fails: a type no application claims answers none.
namespace tarnwick {

struct DesktopApplication {
    QUrl entry;    // the desktop entry file, which `gio launch` takes
    QString name;  // its Name, in the program's language where the entry has it
    QString icon;  // its Icon: a theme icon name or an absolute picture path; may be empty

    friend bool operator==(const DesktopApplication&, const DesktopApplication&) = default;
};

// The default application first, then every other one that claims the type,
// each entry once.
QList<DesktopApplication> applicationsToOpen(const QUrl& file);

} // namespace tarnwick
