#pragma once

#include <QDateTime>
#include <QUrl>

#include <optional>

// When the user last opened a file, as the desktop's recently-used list
// records it: $XDG_DATA_HOME/recently-used.xbel, where each application
// that opens a file notes it. Unlike the file's access time this is not
// touched by our own previews and size checks.
//
// The list is read again only when its modification time (or place)
// changed; one lock guards what was read. Any thread.
namespace tarnwick::RecentlyUsed {

// The newest "visited" or "modified" time of the bookmark whose href is the
// file's URL; none when there is no such bookmark or the list cannot be read.
std::optional<QDateTime> lastOpened(const QUrl& file);

} // namespace tarnwick::RecentlyUsed
