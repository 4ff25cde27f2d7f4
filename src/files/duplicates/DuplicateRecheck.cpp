/*
 * Decides which copy of each duplicate group is kept, derives the set of copies to mark, and
 * checks a marked set against the disk before anything is moved. Choosing works purely on the
 * scan's recorded dates and paths; the recheck alone touches files, comparing size and date first
 * and hashing only an unmarked copy that passed.
 */
#include "files/duplicates/DuplicateFinder.h"

#include "core/files/FolderPaths.h"
#include "files/checksum/ChecksumDigest.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QTextBoundaryFinder>

#include <cstdlib>

namespace tarnwick::DuplicateFinder {
namespace {

constexpr qint64 kDateTolerance = 1'500'000'000; // nanoseconds
// A kept copy up to this size is read once more before its group's other
// copies go: an edit that put the old date back leaves size and date as
// they were.
constexpr qint64 kHashedSurvivor = 16 * 1024 * 1024;

// Whether the copy still holds the group's contents, as far as reading it
// again is affordable; a file that cannot be read holds none.
bool holdsContents(const DuplicateFile& file, const DuplicateGroup& group)
{
    // For larger groups the size and date check that recheck() makes first has to suffice.
    if (group.size > kHashedSurvivor)
        return true;
    try {
        // The empty progress and the constant false let the digest run to its end, so a PosixError
        // here means a failed read, not a stop.
        return Checksum::digest(file.url, Checksum::Algorithm::sha256, [](double) {}, [] { return false; }) == group.id;
    } catch (const PosixError&) {
        return false;
    }
}

// User-perceived characters, not bytes nor UTF-16 units.
qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step lands on the end of one character and gives -1 past the last: "abc" stops at 1, 2
    // and 3, so the count is 3.
    while (boundaries.toNextBoundary() >= 0)
        ++count;
    return count;
}

// A strict comparison: a file is never better than itself. Equal dates or lengths leave the switch
// and are settled by path.
bool betterKeeper(const DuplicateFile& file, const DuplicateFile& best, KeepRule rule)
{
    switch (rule) {
    case KeepRule::oldest:
        if (file.created != best.created)
            return file.created < best.created;
        break;
    case KeepRule::newest:
        if (file.created != best.created)
            return file.created > best.created;
        break;
    case KeepRule::shortestPath:
        if (const qsizetype length = characterCount(localPath(file.url)), bestLength = characterCount(localPath(best.url));
            length != bestLength)
            return length < bestLength;
        break;
    }
    return pathPrecedes(file.url, best.url);
}

} // namespace

std::optional<DuplicateFile> keeper(const QList<DuplicateFile>& files, KeepRule rule)
{
    if (files.isEmpty())
        return std::nullopt;
    // Starts from the first file, so the list must not be empty. The pointer refers into `files`,
    // which outlives the loop.
    const DuplicateFile* best = &files.front();
    for (const DuplicateFile& file : files) {
        if (betterKeeper(file, *best, rule))
            best = &file;
    }
    return *best;
}

QSet<QUrl> marks(const QList<DuplicateGroup>& groups, KeepRule rule)
{
    QSet<QUrl> marked;
    for (const DuplicateGroup& group : groups) {
        const std::optional<DuplicateFile> kept = keeper(group.files, rule);
        for (const DuplicateFile& file : group.files) {
            // For a group without files `kept` is none, but this loop then has no turns, so it is
            // not dereferenced.
            if (file.url != kept->url)
                marked.insert(file.url);
        }
    }
    return marked;
}

Recheck recheck(const QList<DuplicateGroup>& groups, const QSet<QUrl>& marked)
{
    Recheck result;
    for (const DuplicateGroup& group : groups) {
        QList<const DuplicateFile*> markedCopies;
        bool survivor = false;
        for (const DuplicateFile& file : group.files) {
            if (marked.contains(file.url))
                markedCopies.append(&file);
            else if (!survivor)
                survivor = isUnchanged(file, group.size) && holdsContents(file, group);
        }
        if (markedCopies.isEmpty())
            continue;
        if (!survivor) {
            result.unprotected.append(displayName(group.files.front().url));
            continue;
        }
        // Each marked copy is judged alone: with one survivor, two unchanged copies and one edited
        // since, two go to toTrash and one to changed.
        for (const DuplicateFile* file : markedCopies)
            (isUnchanged(*file, group.size) ? result.toTrash : result.changed).append(file->url);
    }
    return result;
}

bool isUnchanged(const DuplicateFile& file, qint64 size)
{
    const std::optional<EntryStatus> status = entryStatus(nativePath(file.url));
    if (!status || status->type != EntryStatus::Type::file || status->size != size || !status->modified)
        return false;
    // The recorded date has milliseconds while the disk's is in nanoseconds, so 2,000 ms becomes
    // 2,000,000,000 before comparing. The tolerance absorbs the lost fraction; a difference of
    // exactly 1.5 seconds already counts as changed.
    const qint64 recorded = file.modified.toMSecsSinceEpoch() * 1'000'000;
    return std::llabs(*status->modified - recorded) < kDateTolerance;
}

} // namespace tarnwick::DuplicateFinder
