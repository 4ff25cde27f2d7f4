#include "actions/archives/ArchiveMembers.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTemporaryFolders.h"
#include "actions/archives/Extraction.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <cmath>
#include <cstdlib>

namespace tarnwick::ArchiveBrowser {
namespace {

QString lastComponent(const QUrl& url)
{
    const QString path = localPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QUrl materialize(const QUrl& url)
{
    const auto parts = split(url);
    if (!parts || parts->second.isEmpty())
        return url;
    const auto& [archive, inner] = *parts;
    for (const QString& part : inner.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            throw Archive::UnsafeMember(lastComponent(archive), inner);
    }
    Archive::prepareTemporaryFolders();
    const QString version = localPath(Archive::temporaryFolder(archive)) + QStringLiteral("/@")
        + QString::number(qint64(std::trunc(mtime(archive))));
    const QUrl target = fileURL(version + u'/' + inner);
    if (entryExists(target))
        return target;
    Archive::extract(archive, QStringList{inner}, fileURL(version));
    if (entryExists(target))
        return target;
    throw Archive::ArchiveError::notReadable(lastComponent(url));
}

Materialized materializeAll(const QList<QUrl>& urls)
{
    Materialized result;
    for (const QUrl& url : urls) {
        try {
            result.urls.append(materialize(url));
        } catch (const Error& error) {
            // A tool's own output spans lines; each failure stays one line
            // of the alert that lists them.
            result.failures.append(lastComponent(url) + QStringLiteral(": ") + error.message().simplified());
        }
    }
    return result;
}

std::optional<Footprint> footprint(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    const auto status = targetStatus(path);
    if (!status)
        return std::nullopt;
    if (!status->isFolder())
        return Footprint{1, status->size, status->modified};
    Footprint total;
    const bool read = walkTree(path, [&](const TreeEntry& entry) {
        if (!entry.isFolder) {
            if (const auto child = entryStatus(entry.path)) {
                ++total.files;
                total.bytes += child->size;
            }
        }
        return true;
    });
    if (!read)
        return std::nullopt;
    return total;
}

bool looksSame(const QUrl& original, const QUrl& copy)
{
    const auto a = footprint(original);
    const auto b = footprint(copy);
    if (!a || !b || a->files != b->files || a->bytes != b->bytes)
        return false;
    if (a->modifiedNanoseconds && b->modifiedNanoseconds)
        return std::llabs(*a->modifiedNanoseconds - *b->modifiedNanoseconds) < 2'000'000'000LL;
    return true;
}

} // namespace tarnwick::ArchiveBrowser
