#pragma once

#include "core/files/RemoteEntry.h"

#include <QByteArray>
#include <QUrl>

// The part a failed download leaves under the file's name, marked with an
// attribute that names the server file it came from and the size and date
// the listing gave. Only a file carrying that mark is ever continued, so a
// user's own file of the same name is never appended to. Any thread.
namespace tarnwick::ServerBrowser {

// Marks the file at the native `path` as the part of `source`, listed as
// `entry`. False when the file system keeps no such attribute.
bool markDownloadPart(const QByteArray& path, const QUrl& source, const RemoteEntry& entry);

// Whether the file at the native `path` is a plain file (not a link)
// marked as the part of `source` as `entry` lists it now, and shorter than
// it: a download that can be continued.
bool isDownloadPart(const QByteArray& path, const QUrl& source, const RemoteEntry& entry);

// Takes the mark off a part that is now whole.
void unmarkDownloadPart(const QByteArray& path);

} // namespace tarnwick::ServerBrowser
