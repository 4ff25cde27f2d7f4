#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// Members of browsed archives as real files, extracted on first use and
// reused while the archive stays the same. Each requested member gets a
// folder of its own under the cache: Archive::temporaryFolder, then "@" and
// a key of the archive's identity (its path, device, inode, size and
// modification time to the nanosecond), then a key of the member's path. A
// member is put there only once its whole extraction has finished, so a
// folder handed out holds everything below it, and two archives of one name
// never share a member. Blocking: a first request runs the archive's tool.
namespace tarnwick::ArchiveBrowser {

// The real file for a URL inside an archive; any other URL, the archive
// file's own included, comes back as it is. Throws UnsafeMember for an
// inner path with "..", "." or empty components, the extraction's failure
// as it is, ArchiveError::notReadable naming the URL's last component when
// the archive holds no such member (or the archive's name when it cannot be
// looked at), ArchiveError::toolFailed when the archive changed while the
// member was extracted, and PosixError when the cache folder cannot be made.
QUrl materialize(const QUrl& url);

struct Materialized {
    QList<QUrl> urls;       // the URLs that worked, in order
    QStringList failures;   // "<name>: <sentence>" on one line for each that did not
};
// `materialize` for each URL in turn; never fails as a whole.
Materialized materializeAll(const QList<QUrl>& urls);

} // namespace tarnwick::ArchiveBrowser
