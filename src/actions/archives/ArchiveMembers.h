#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

// Members of browsed archives as real files, extracted on first use into
// the archive's folder under the cache (Archive::temporaryFolder, then "@"
// and the archive's modification time in whole seconds) and reused while
// the archive stays unchanged; and the check that a copy looks complete.
// Blocking: a first request runs the archive's tool.
namespace tarnwick::ArchiveBrowser {

// The real file for a URL inside an archive; any other URL, the archive
// file's own included, comes back as it is. Throws UnsafeMember for an
// inner path with "..", "." or empty components, the extraction's failure
// as it is, and ArchiveError::notReadable naming the URL's last component
// when the archive holds no such member.
QUrl materialize(const QUrl& url);

struct Materialized {
    QList<QUrl> urls;       // the URLs that worked, in order
    QStringList failures;   // "<name>: <sentence>" on one line for each that did not
};
// `materialize` for each URL in turn; never fails as a whole.
Materialized materializeAll(const QList<QUrl>& urls);

// What a copy is compared by: files, their bytes, and for a lone file its
// modification time.
struct Footprint {
    qint64 files = 0;
    qint64 bytes = 0;
    std::optional<qint64> modifiedNanoseconds;
};
// None when the item cannot be read. A folder counts every file below it.
std::optional<Footprint> footprint(const QUrl& url);
// Same counts and bytes and, where both have dates, less than 2 s apart.
bool looksSame(const QUrl& original, const QUrl& copy);

} // namespace tarnwick::ArchiveBrowser
