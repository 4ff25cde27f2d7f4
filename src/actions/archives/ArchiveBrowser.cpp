/*
 * Presents an archive's members as folders that can be browsed like those on disk. A URL is split
 * into the archive and a path inside it, the flat member list becomes a tree of entries and child
 * lists, and the lookups and file items are answered from that tree. Trees are kept in one
 * process-wide cache behind a mutex, so opening a folder or asking whether a URL is a directory
 * need not read the archive again. Reading errors travel as exceptions up to the folder source and
 * the directory test, which turn them into a failed listing and false.
 */
#include "actions/archives/ArchiveBrowser.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveListing.h"
#include "actions/archives/ArchiveVersion.h"
#include "core/files/FileItemReader.h"
#include "platform/files/NativePath.h"

#include <QMutex>
#include <QMutexLocker>

namespace tarnwick::ArchiveBrowser {
namespace {

// A listing belongs to one version of its archive (ArchiveVersion.h): an
// archive replaced under its name, even with the same size and date, is
// listed anew.
struct CacheKey {
    QString path;
    QByteArray version;
    bool operator==(const CacheKey&) const = default;
};

// Must cover no field that operator== leaves out, or equal keys could land in different buckets
// and be missed.
size_t qHash(const CacheKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.path, key.version);
}

// `lock` guards `listings`; hold it for every access.
struct Cache {
    QMutex lock;
    QHash<CacheKey, Listing> listings;
};

Cache& cache()
{
    static Cache shared;
    return shared;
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
    tree.entries.reserve(members.size());
    // Every path in `entries` is linked into its folder's children, and so
    // is every folder above it, so a path met again needs no linking and a
    // climb stops at the first folder the tree already holds. Members come
    // folder by folder: the last folder's list, and whether the tree holds
    // that folder, serve the next member (only looking up another folder's
    // list changes `children`).
    QString lastFolder;
    QStringList* lastChildren = nullptr;
    bool lastFolderHeld = false;
    for (const Archive::Entry& member : members) {
        QStringView plain(member.path);
        while (plain.startsWith(u"./"))
            plain = plain.sliced(2);
        if (plain.isEmpty() || plain == u".")
            continue;
        const QString path = plain.size() == member.path.size() ? member.path : plain.toString();
        // The count tells whether the next step adds a path: an unchanged size means the path was
        // already there, and linking it again would show it twice in its folder.
        const qsizetype held = tree.entries.size();
        if (!member.isDirectory) {
            // A file replaces what is at its path.
            Archive::Entry& stored = tree.entries[path];
            stored = member;
            stored.path = path;
        } else if (!tree.entries.contains(path)) {
            // A folder already held, from its own member or implied by a path below it, keeps its
            // first record.
            Archive::Entry& stored = tree.entries[path];
            stored = member;
            stored.path = path;
        }
        if (tree.entries.size() == held)
            continue;   // linked when it was first met

        QString child = path;
        for (;;) {
            const qsizetype slash = child.lastIndexOf(u'/');
            const QStringView folder = slash < 0 ? QStringView() : QStringView(child).first(slash);
            // The null test is needed because `lastFolder` starts out empty, which is also the top
            // folder's path. Without it, a first member at the top level would match and append
            // through a null pointer.
            if (!lastChildren || folder != lastFolder) {
                lastFolder = folder.toString();
                // This lookup may insert a list and move the others, so the pointer is taken
                // afresh here and is good only until the next such lookup.
                lastChildren = &tree.children[lastFolder];
                lastFolderHeld = folder.isEmpty() || tree.entries.contains(lastFolder);
            }
            lastChildren->append(child);
            if (lastFolderHeld)
                break;
            // The archive has not named this folder so far, so it gets a record with size 0 and
            // the date of the member that led here. The climb then goes on to link the folder into
            // its own parent.
            tree.entries.insert(lastFolder, Archive::Entry{lastFolder, 0, true, member.date});
            lastFolderHeld = true;
            child = lastFolder;
        }
    }
    return tree;
}

Listing listing(const QUrl& archive, const ArchiveEngines::Locate& locate)
{
    // The version is taken before the members are read. If the archive is replaced in between, the
    // tree is filed under the earlier version and the next call lists again.
    const CacheKey key{localPath(archive), Archive::versionKey(archive).value_or(QByteArray())};
    Cache& shared = cache();
    {
        QMutexLocker locker(&shared.lock);
        if (const auto found = shared.listings.constFind(key); found != shared.listings.cend())
            return *found;
    }
    // Read without the lock, so a slow archive does not hold up lookups of others. Two threads may
    // both build the same tree, and the later insert simply replaces the earlier one. An exception
    // here leaves the cache as it was.
    Listing tree = buildListing(Archive::entries(archive, locate));
    QMutexLocker locker(&shared.lock);
    // Drops listings of this path's other versions, so an archive that keeps changing holds one
    // tree in the cache.
    shared.listings.removeIf([&](const auto& stored) { return stored.key().path == key.path; });
    shared.listings.insert(key, tree);
    return tree;
}

std::optional<Archive::Entry> entry(const QString& path, const Listing& listing)
{
    // The top folder has no record in `entries`, so one is made up for it.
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

// Adds up the files at every depth: files of 3 and 5 bytes beside a subfolder holding 2 bytes give
// 10. A folder's own recorded size is not counted. The recursion ends because a child's path is
// always longer than its folder's.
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
    // A path that is missing or names a file throws, while a URL that does not split into an
    // archive and a path gives an empty list above.
    if (!folder || !folder->isDirectory)
        throw Archive::ArchiveError::notReadable(lastComponent(url));
    const QList<Archive::Entry> children = childEntries(inner, tree);
    const QString archivePath = localPath(archive) + u'/';
    return FileItem::made(children.size(), [&](FileItemReader& reader, qsizetype index) {
        const Archive::Entry& child = children[index];
        // Only folders get a computed size, by walking the tree below them.
        const std::optional<qint64> size =
            child.isDirectory ? std::optional<qint64>(folderSize(child.path, tree)) : std::nullopt;
        return reader.member(child, fileURL(archivePath + child.path), size, false);
    });
}

bool isInsideArchive(const QUrl& url)
{
    const auto parts = split(url);
    // The archive's own URL has an empty inner path and does not count as inside.
    return parts && !parts->second.isEmpty();
}

bool isDirectory(const QUrl& url)
{
    const auto parts = split(url);
    if (!parts)
        return false;
    try {
        // `entry` returns a copy, so the result outlives the temporary listing.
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
