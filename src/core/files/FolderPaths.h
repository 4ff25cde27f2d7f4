#pragma once

#include <QString>
#include <QUrl>

// The path arithmetic of tabs and their listings, on the text of file URLs
// only: nothing here looks at the disk.
namespace tarnwick {

// The file URL of the standardized path: ".", ".." and repeated or
// trailing "/" folded away.
QUrl standardizedFileURL(const QUrl& url);

// The last component of the standardized path; "/" for the root. Path
// text: it names the entry even when its name is not UTF-8.
QString lastPathComponent(const QUrl& url);
// The last path component less its last extension and that dot, as
// pathExtension finds it: "cut.mov" gives "cut", "Spring.2024" "Spring",
// "Photos.tar.gz" "Photos.tar"; "Photos" and ".profile" stay whole.
QString nameWithoutExtension(const QUrl& url);
// The last path component as text to show, where bytes of the name that are
// not UTF-8 appear as U+FFFD.
QString displayName(const QUrl& url);

// The standardized path less its last component; "/" for the root and for
// a folder right below it.
QString parentPath(const QUrl& url);
// The same for a path that is standardized already.
QString parentOfPath(const QString& path);

// The path without the "/" at its end, however many; "/" stays.
QString withoutTrailingSlashes(QString path);

// `name` inside the folder at `folder` (a standardized path).
QString childPath(const QString& folder, const QString& name);
// `name` inside the folder at `folder`.
QUrl childURL(const QUrl& folder, const QString& name);

} // namespace tarnwick
