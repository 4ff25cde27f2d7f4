/*
 * Builds the list of files to offer from the chosen paths, and checks relative paths that come in.
 * `offerEntries` looks at each choice once: a file becomes one item, and a folder goes to
 * `listFolder`, which adds an item for each regular file it can read the status of. Folders
 * themselves are not listed, so an empty one leaves no trace.
 */
#include "remote/transfers/OfferListing.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/NativePath.h"

namespace tarnwick::DirectTransfer {

namespace {

constexpr qsizetype kLongestName = 255;

// An unknown time becomes 0; 1,500,000,000 nanoseconds become 1.5.
double secondsOf(const std::optional<qint64>& nanoseconds)
{
    return nanoseconds ? double(*nanoseconds) / 1e9 : 0;
}

// "/a/b//" is cut to "/a/b" and gives "b". A path without "/" comes back whole, as `lastIndexOf`
// then gives -1 and `mid` starts at 0.
QByteArray lastComponent(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path.mid(path.lastIndexOf('/') + 1);
}

void listFolder(const QByteArray& folder, const QByteArray& name, QList<OfferItem>& into)
{
    walkFolders(folder, [&](const WalkEntry& entry) {
        if (entry.name() == ".DS_Store" || !entry.isRegularFile())
            return TreeStep::goOn;
        const EntryStatus* status = entry.status();
        if (!status || status->type != EntryStatus::Type::file)
            return TreeStep::goOn;
        // With the folder "/x/photos", the entry "/x/photos/a/b.jpg" leaves "a/b.jpg"; the 1 skips
        // the "/" between them.
        const QByteArray inside = entry.path().mid(folder.size() + 1);
        into.append({{pathText(name + '/' + inside), status->size, secondsOf(status->modified)}, entry.path()});
        return TreeStep::goOn;
    });
}

} // namespace

QList<OfferItem> offerEntries(const QList<QByteArray>& chosen)
{
    QList<OfferItem> items;
    for (const QByteArray& path : chosen) {
        // The chosen item itself is followed when it is a link.
        const std::optional<EntryStatus> target = targetStatus(path);
        if (!target)
            continue;
        const QByteArray name = lastComponent(path);
        // The walk starts at the resolved folder, but the name is the chosen one: a link "pics" to
        // "/x/photos" lists "pics/a/b.jpg".
        if (target->type == EntryStatus::Type::folder)
            listFolder(canonicalPath(path), name, items);
        else if (target->type == EntryStatus::Type::file)
            items.append({{pathText(name), target->size, secondsOf(target->modified)}, path});
    }
    return items;
}

std::optional<QString> safeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(QChar(u'\0')))
        return std::nullopt;
    // `split` keeps empty parts, so "a//b" and "a/" are both refused. The length is taken from the
    // native form because the limit counts bytes, not characters.
    for (const QString& component : path.split(u'/')) {
        if (component.isEmpty() || component == u"." || component == u".."
            || nativePath(component).size() > kLongestName)
            return std::nullopt;
    }
    return path;
}

} // namespace tarnwick::DirectTransfer
