/*
 * Answers questions about a step's folder and targets from entry statuses, folder listings and the
 * match's own fields. Link and lock checks look at an entry's own status; only linkRefusal goes on
 * to the target, once the entry is known to be a link. The font functions share one test for a
 * font file and differ in how they walk the folder. No state is kept between calls, so each answer
 * holds for the moment of reading.
 */
#include "agent/services/PreviewTargetGuards.h"

#include "agent/services/AgentFolderItems.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

std::optional<EntryStatus> statusOf(const QUrl& url)
{
    // Straight from the URL's bytes: a preview asks this of thousands of
    // targets, and a round trip through the path text would cost as much
    // as the lstat.
    return entryStatus(entryPath(url));
}

bool isRecent(const QDateTime& date, const QDateTime& now)
{
    // The difference is negative for a date after now, which therefore passes; exactly 86,400
    // seconds ago does not.
    return date.secsTo(now) < 86'400;
}

} // namespace

bool dropsSymlinks(Tool tool)
{
    switch (tool) {
    case Tool::tag:
    case Tool::untag:
    case Tool::comment:
    case Tool::setField:
    case Tool::autoTag:
        return true;
    default:
        return false;
    }
}

QString homeAbbreviated(const QString& path, const QUrl& home)
{
    const QString homePath = itemPath(home);
    // The added slash keeps "/Users/annabel" from being read as inside "/Users/anna", while
    // "/Users/anna/Work" becomes "~/Work". The size test leaves paths alone when home is empty or
    // just "/".
    if (homePath.size() > 1 && (path == homePath || path.startsWith(homePath + u'/')))
        return u'~' + path.mid(homePath.size());
    return path;
}

bool isSymbolicLink(const QUrl& url)
{
    const std::optional<EntryStatus> status = statusOf(url);
    return status && status->type == EntryStatus::Type::link;
}

KeptTargets droppingSymlinks(const QList<QUrl>& targets, Tool tool, const ListedStatuses& listed)
{
    if (!dropsSymlinks(tool))
        return {targets, 0};
    KeptTargets result;
    for (const QUrl& target : targets) {
        // A status already listed saves a disk read for that target; isSymbolicLink runs only for
        // targets missing from the list.
        const auto read = listed.constFind(target);
        if (read != listed.cend() ? read->type == EntryStatus::Type::link : isSymbolicLink(target))
            ++result.dropped;
        else
            result.kept.append(target);
    }
    return result;
}

LockedSplit partitionLocked(const QList<QUrl>& targets)
{
    LockedSplit split;
    // The conditional picks one of the two lists by reference, so each target is appended to
    // exactly one of them.
    for (const QUrl& target : targets)
        (isLocked(statusOf(target)) ? split.locked : split.unlocked).append(target);
    return split;
}

bool isLocked(const std::optional<EntryStatus>& entry)
{
    return entry && entry->immutable;
}

std::optional<QString> folderLinkRefusal(const Step& step, const std::optional<QUrl>& folder,
                                         const QUrl& home)
{
    // Only a step that names its folder is stopped. One with an empty `inside` goes on even when
    // the folder is a link.
    if (step.inside.isEmpty() || step.tool == Tool::open || !folder)
        return std::nullopt;
    return linkRefusal(*folder, home);
}

std::optional<QString> linkRefusal(const QUrl& folder, const QUrl& home)
{
    if (!isSymbolicLink(folder))
        return std::nullopt;
    // The link's target is examined here, not the link. A broken link has no status and gets no
    // refusal.
    const std::optional<EntryStatus> target = targetStatus(nativePath(itemPath(folder)));
    if (!target || !target->isFolder())
        return std::nullopt;
    // The resolved path is for the message only. Both texts go into one arg call, so a "%2" within
    // a folder's name is not taken for a placeholder.
    const QString resolved = pathText(canonicalPath(nativePath(itemPath(folder))));
    return localized(u"“%1” is a link to a folder elsewhere (%2). Open that folder in a pane and "
                     "ask again — I don't act through links."_s)
        .arg(itemName(folder), homeAbbreviated(resolved, home));
}

bool isBroad(const Match& match)
{
    // all_of is true for an empty list, so a match without kinds passes. A condition added to
    // Match has to be added below too, or a match narrowed only by it would count as broad.
    const bool broadKinds = std::all_of(match.kinds.begin(), match.kinds.end(), [](Kind kind) {
        return kind == Kind::file || kind == Kind::folder;
    });
    return match.names.isEmpty() && broadKinds && match.description.isEmpty()
           && match.modified == Age::any && !match.olderThanDays && !match.emptyOnly
           && match.text.isEmpty() && match.version == Version::any && !match.sizeMin
           && !match.sizeMax && match.colors.isEmpty() && match.tags.isEmpty();
}

std::optional<RecentVideo> recentVideo(const Context& context, const Simulation& simulation)
{
    if (simulation.here) {
        // The first recent video in the list wins, however many others there are; Downloads is
        // looked at only when this loop finds none.
        for (const DatedVideo& video : videosNewestFirst(*simulation.here, simulation))
            if (isRecent(video.date, context.now))
                return RecentVideo{video.url,
                                   localized(u"the newest video in “%1”"_s).arg(itemName(*simulation.here))};
    }
    QList<DatedVideo> recent = videosNewestFirst(fileURL(itemPath(context.home) + u"/Downloads"_s), simulation);
    recent.removeIf([&](const DatedVideo& video) { return !isRecent(video.date, context.now); });
    // With two or more recent videos in Downloads it is unclear which is meant, so none is chosen,
    // unlike in the open folder.
    if (recent.size() != 1)
        return std::nullopt;
    return RecentVideo{recent.first().url, localized(u"the only recent video in Downloads"_s)};
}

namespace {

// A font file a font tool takes from a folder: a font extension, and a face
// the font engine reads, or only in the cloud (read on its name alone).
bool isFontWithFace(const QUrl& item, const QString& name, const std::function<bool(const QUrl&)>& dataless)
{
    if (!FontLibrary::fontExtensions().contains(pathExtension(name).toLower()))
        return false;
    // `dataless` is asked first, so the font engine does not open a file that is only in the
    // cloud. An empty function is allowed and means that every file is read.
    return (dataless && dataless(item)) || !FontLibrary::faces(item).isEmpty();
}

} // namespace

QList<QUrl> fontFiles(const QUrl& folder, const std::function<bool(const QUrl&)>& dataless)
{
    QList<QUrl> fonts;
    for (const QUrl& item : folderItems(folder, true)) {
        if (isFontWithFace(item, itemName(item), dataless))
            fonts.append(item);
    }
    return fonts;
}

QList<QUrl> filesInside(const QUrl& folder, const std::function<bool(const QUrl&)>& dataless)
{
    QList<QUrl> fonts;
    // Folders still to read, the next one last; each listing is closed
    // before the next opens, so one descriptor is open at a time.
    QList<QUrl> waiting{folder};
    while (!waiting.isEmpty()) {
        const QList<ListedItem> items = listedItems(waiting.takeLast(), false);
        // Subfolders are pushed in reverse because takeLast reads from the end: for A and B the
        // list becomes B, A, so A and everything below it is read before B.
        for (auto item = items.crbegin(); item != items.crend(); ++item) {
            if (item->status.isFolder())
                waiting.append(item->url);
        }
        for (const ListedItem& item : items) {
            if (!item.status.isFolder() && isFontWithFace(item.url, item.name, dataless))
                fonts.append(item.url);
        }
    }
    return fonts;
}

} // namespace tarnwick::Agent
