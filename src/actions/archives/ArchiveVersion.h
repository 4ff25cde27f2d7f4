#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

// What an archive file is now, as the caches of its listing and of its
// extracted members know it. Two archives of one name (in two folders, or
// "photos.zip" beside "photos.7z"), or one archive rewritten within the
// same clock tick or copied with its dates, never share a version: it is
// made of the full path, the device and inode, the size and the
// modification time to the nanosecond.
namespace tarnwick::Archive {

// Sixteen hexadecimal digits standing for the archive's version; none when
// the archive cannot be looked at. Follows a final link, as reading the
// archive does. Touches only the entry's status; any thread.
std::optional<QByteArray> versionKey(const QUrl& archive);

// Sixteen hexadecimal digits standing for `bytes`: short, stable names for
// folders of a cache.
QByteArray shortKey(const QByteArray& bytes);

} // namespace tarnwick::Archive
