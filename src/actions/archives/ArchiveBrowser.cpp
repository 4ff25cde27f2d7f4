#include "actions/archives/ArchiveBrowser.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveListing.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace tarnwick::ArchiveBrowser {
namespace {

struct CacheKey {
    QString path;
    double mtime = 0;
    bool operator==(const CacheKey&) const = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.path, key.mtime == 0 ? 0.0 : key.mtime);
}

struct Cache {
    QMutex lock;
    QHash<CacheKey, Listing> listings;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString lastComponent(const QUrl& url)
{
    const QString path = localPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

Listing buildListing(const QList<Archive::Entry>& members)
{
    Listing tree;
    // A path has one parent, so a path linked once is in its folder's list;
    // the set keeps large folders from being searched for every member.
    QSet<QString> linked;
    for (const Archive::Entry& member : members) {
        QString path = member.path;
        while (path.startsWith(u"./"))
            path.remove(0, 2);
        if (path.isEmpty() || path == u".")
            continue;
        if (!(member.isDirectory && tree.entries.contains(path))) {
            Archive::Entry stored = member;
            stored.path = path;
            tree.entries.insert(path, stored);
        }
        QString child = path;
        QString parent = parentOf(child);
        for (;;) {
            if (!linked.contains(child)) {
                linked.insert(child);
                tree.children[parent].append(child);
            }
            if (parent.isEmpty())
                break;
            if (!tree.entries.contains(parent))
                tree.entries.insert(parent, Archive::Entry{parent, 0, true, member.date});
            child = parent;
            parent = parentOf(child);
        }
    }
    return tree;
}

double mtime(const QUrl& archive)
{
    const auto status = entryStatus(nativePath(archive));
    if (!status || !status->modified)
        return 0;
    return double(*status->modified) / 1e9;
}

Listing listing(const QUrl& archive, const ArchiveEngines::Locate& locate)
{
    const CacheKey key{localPath(archive), mtime(archive)};
    Cache& shared = cache();
    {
        QMutexLocker locker(&shared.lock);
        if (const auto found = shared.listings.constFind(key); found != shared.listings.cend())
            return *found;
    }
    Listing tree = buildListing(Archive::entries(archive, locate));
    QMutexLocker locker(&shared.lock);
    shared.listings.removeIf([&](const auto& stored) { return stored.key().path == key.path; });
    shared.listings.insert(key, tree);
    return tree;
}

std::optional<Archive::Entry> entry(const QString& path, const Listing& listing)
{
    if (path.isEmpty())
        return Archive::Entry{QString(), 0, true, std::nullopt};
    const auto found = listing.entries.constFind(path);
    if (found == listing.entries.cend())
        return std::nullopt;
    return *found;
}

QList<Archive::Entry> childEntries(const QString& folder, const Listing& listing)
{
    QList<Archive::Entry> found;
    for (const QString& path : listing.children.value(folder)) {
        if (const auto child = listing.entries.constFind(path); child != listing.entries.cend())
            found.append(*child);
    }
    return found;
}

qint64 folderSize(const QString& folder, const Listing& listing)
{
    qint64 total = 0;
    for (const Archive::Entry& child : childEntries(folder, listing))
        total += child.isDirectory ? folderSize(child.path, listing) : child.size;
    return total;
}

QList<FileItem> items(const QUrl& url)
{
    const auto parts = split(url);
    if (!parts)
        return {};
    const auto& [archive, inner] = *parts;
    const Listing tree = listing(archive);
    const auto folder = entry(inner, tree);
    if (!folder || !folder->isDirectory)
        throw Archive::ArchiveError::notReadable(lastComponent(url));
    QList<FileItem> found;
    for (const Archive::Entry& child : childEntries(inner, tree)) {
        const QUrl childURL = fileURL(localPath(archive) + u'/' + child.path);
        const std::optional<qint64> size =
            child.isDirectory ? std::optional<qint64>(folderSize(child.path, tree)) : std::nullopt;
        found.append(FileItem(child, childURL, size, false));
    }
    return found;
}

bool isInsideArchive(const QUrl& url)
{
    const auto parts = split(url);
    return parts && !parts->second.isEmpty();
}

bool isDirectory(const QUrl& url)
{
    const auto parts = split(url);
    if (!parts)
        return false;
    try {
        const auto found = entry(parts->second, listing(parts->first));
        return found && found->isDirectory;
    } catch (const Error&) {
        return false;
    }
}

FolderListing FolderSourceWithArchives::list(const QUrl& folder, FolderPlace place) const
{
    if (place != FolderPlace::archive)
        return FolderSource::list(folder, place);
    try {
        return FolderListing{items(folder), std::nullopt, std::nullopt};
    } catch (const Error& error) {
        return FolderListing::failed(error.message());
    }
}

} // namespace tarnwick::ArchiveBrowser
