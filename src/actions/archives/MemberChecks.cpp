/*
 * Compares an archive listing with the disk or with another listing. Two of the checks start from
 * a listing and let everyMember walk it, handing a visitor that looks up the counterpart of each
 * member by its relative path. The third starts from the disk, walks it with walkTree and looks
 * each entry up in the listing. The first mismatch settles the answer as false, and nothing is
 * kept between calls.
 */
#include "actions/archives/MemberChecks.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <fcntl.h>

#include <functional>

namespace tarnwick::ArchiveBrowser {
namespace {

// Either side may be empty, and then no slash is added: "a" and "b/c" give "a/b/c", "" and "b"
// give "b", "a" and "" give "a".
QString joined(const QString& path, const QString& relative)
{
    if (relative.isEmpty())
        return path;
    return path.isEmpty() ? relative : path + u'/' + relative;
}

// Visits the member at `path` and every member below it, with its path
// relative to `path` ("" for the member itself), while `visit` says to go
// on. False when the listing holds nothing at `path` or a visit said no.
bool everyMember(const Listing& listing, const QString& path,
                 const std::function<bool(const QString& relative, const Archive::Entry& member)>& visit)
{
    const auto top = entry(path, listing);
    if (!top || !visit(QString(), *top))
        return false;
    if (!top->isDirectory)
        return true;
    // A list of folders still to open takes the place of recursion, so deep nesting does not use
    // up the call stack.
    QList<QString> folders{path};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeLast();
        for (const QString& child : listing.children.value(folder)) {
            const auto member = listing.entries.constFind(child);
            if (member == listing.entries.cend())
                continue;
            // The extra 1 drops the slash: below "a/b" the child "a/b/c.txt" is visited as
            // "c.txt". At the root there is no prefix to cut.
            if (!visit(path.isEmpty() ? child : child.sliced(path.size() + 1), *member))
                return false;
            if (member->isDirectory)
                folders.append(child);
        }
    }
    return true;
}

bool sameKind(const Archive::Entry& held, const Archive::Entry& member)
{
    // This must come before the folder test, since what stands in for a link may be a file or a
    // folder of any size.
    if (member.isLink)
        return true;
    if (member.isDirectory)
        return held.isDirectory;
    return !held.isDirectory && held.size == member.size;
}

// Whether the entry that `status` tells of is held by the listing's member
// at `path`.
bool holds(const Listing& listing, const QString& path, const EntryStatus& status)
{
    const auto held = entry(path, listing);
    if (!held)
        return false;
    switch (status.type) {
    case EntryStatus::Type::folder:
        return held->isDirectory;
    case EntryStatus::Type::file:
        return !held->isDirectory && held->size == status.size;
    case EntryStatus::Type::link:
        return true;
    case EntryStatus::Type::other:
        return false;
    }
    return false;
}

bool isReadableFolder(const QByteArray& path)
{
    return FileDescriptor(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)).isOpen();
}

} // namespace

bool copyHolds(const QByteArray& copy, const Listing& listing, const QString& path)
{
    return everyMember(listing, path, [&](const QString& relative, const Archive::Entry& member) {
        // The top member gets no trailing slash, because a path ending in one makes the system
        // follow a link at its end.
        const auto status = entryStatus(relative.isEmpty() ? copy : copy + '/' + nativePath(relative));
        if (!status)
            return false;
        if (member.isLink)
            return status->type == EntryStatus::Type::link;
        if (member.isDirectory)
            return status->isFolder();
        return status->type == EntryStatus::Type::file && status->size == member.size;
    });
}

bool listingHolds(const Listing& target, const QString& targetPath, const Listing& source,
                  const QString& sourcePath)
{
    return everyMember(source, sourcePath, [&](const QString& relative, const Archive::Entry& member) {
        const auto held = entry(joined(targetPath, relative), target);
        return held && sameKind(*held, member);
    });
}

bool listingHoldsItem(const Listing& listing, const QString& path, const QByteArray& item)
{
    const auto status = entryStatus(item);
    if (!status || !holds(listing, path, *status))
        return false;
    if (!status->isFolder())
        return true;
    // What lies below an unreadable folder cannot be compared, so the folder counts as not held.
    if (!isReadableFolder(item))
        return false;
    // Starts true so that a walk that visits nothing passes; afterwards it keeps the visitor's
    // last verdict.
    bool held = true;
    const bool walked = walkTree(item, [&](const TreeEntry& found) {
        const auto inside = entryStatus(found.path);
        held = inside && holds(listing, joined(path, pathText(found.relative)), *inside)
            && (!inside->isFolder() || isReadableFolder(found.path));
        return held;
    });
    return walked && held;
}

} // namespace tarnwick::ArchiveBrowser
