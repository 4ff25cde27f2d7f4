#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick {

// The URL's path with ".", ".." and repeated or trailing "/" folded away,
// without looking at the disk; for a local file URL as path text (see
// platform/files/NativePath.h), so it still names a file whose name is not
// UTF-8.
QString standardizedPath(const QUrl& url);

// The standardized path with every symbolic link in it resolved, as far as
// the path exists; the part that does not exist is kept as written. Two
// spellings of one existing place give the same text.
QString resolvedPath(const QUrl& url);

} // namespace tarnwick
