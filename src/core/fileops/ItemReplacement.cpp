#include "core/fileops/ItemReplacement.h"

#include "core/fileops/FileCopier.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/fileops/MoveBack.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/recordings/StudioTrack.h"
#include "platform/PosixError.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QFile>

namespace tarnwick::FileOps {
namespace {

bool removed(const QUrl& url)
{
    try {
        FileCopier::removeItem(url);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Moves what is at `target` to the Trash, or deletes it when the Trash
// refuses; true when nothing is left there.
bool clearAway(const QUrl& target)
{
    try {
        FileOps::trashWithOwnerWrite(target);
    } catch (const Error&) {
        removed(target);
    }
    return !entryExists(target);
}

// Takes an item that arrived back out of its target: a move returns to its
// source, a copy (or a move whose original stayed) is cleared away.
bool takeBack(const QUrl& source, const QUrl& target, bool returnToSource)
{
    if (!returnToSource)
        return clearAway(target);
    try {
        moveBack(target, source);
        return true;
    } catch (const Error&) {
        return false;
    }
}

QString keptAsideNote(const Displaced& displaced)
{
    return localized(QStringLiteral("“%1” couldn’t be put back: it is kept as “%2” in “%3”."))
        .arg(displayName(displaced.place), displayName(*displaced.now),
             displayText(nativePath(parentPath(displaced.place))));
}

// Returns the displaced item to its place, which must be free.
Settlement putBack(const Displaced& displaced)
{
    if (displaced.now && !entryExists(displaced.place)) {
        try {
            moveBack(*displaced.now, displaced.place);
            StudioTrack::followMove(*displaced.now, displaced.place);
            return {};
        } catch (const Error&) {
        }
    }
    // The Trash lists an item it keeps under its old place; one set aside
    // would stay hidden without a word.
    if (displaced.inTrash || !displaced.now)
        return {};
    return {.keptAside = displaced.record(), .note = keptAsideNote(displaced)};
}

Settlement arrival(const QUrl& source, const QUrl& target, bool followTracks, bool cancelled,
                   const std::optional<Displaced>& displaced)
{
    Settlement settlement{.done = true};
    if (followTracks)
        StudioTrack::followMove(source, target);
    if (!displaced)
        return settlement;
    // An item set aside goes for good only now that its successor has been
    // checked, and never when the job was stopped.
    if (displaced->inTrash || cancelled || !removed(*displaced->now))
        settlement.replaced = displaced->record();
    return settlement;
}

} // namespace

JournalEntry::Item Displaced::record() const
{
    return {.from = standardizedPath(place),
            .to = now ? std::optional(standardizedPath(*now)) : std::nullopt};
}

ReplaceRefused::ReplaceRefused(const QString& name, const QString& why)
    : Error(localized(QStringLiteral("“%1” wasn’t replaced: it could be moved neither to the Trash "
                                     "nor aside (%2). It is untouched."))
                .arg(name, why))
{
}

Displaced moveOutOfTheWay(const QUrl& target)
{
    // A replaced recording keeps its side tracks wherever it goes, so that
    // the new item's tracks never overwrite them and a put-back finds them.
    try {
        const std::optional<QUrl> trashed = FileOps::trashWithOwnerWrite(target);
        if (trashed)
            StudioTrack::followMove(target, *trashed);
        return {target, trashed, true};
    } catch (const Error&) {
    }
    const QUrl aside = FileCopier::asideURL(target, kReplacedPrefix);
    try {
        FileCopier::move(target, aside, {}, {});
    } catch (const Error& refused) {
        const auto* posix = dynamic_cast<const PosixError*>(&refused);
        throw ReplaceRefused(lastPathComponent(target),
                             posix ? errorReason(posix->code()) : refused.message());
    }
    StudioTrack::followMove(target, aside);
    return {target, aside, false};
}

Settlement settle(const QUrl& source, const QUrl& target, bool move, const CopyOutcome& outcome,
                  bool cancelled, const std::optional<Displaced>& displaced)
{
    // Whatever is at the target now may be someone else's: only the item
    // this copy made there counts, and only it is ever taken away.
    const auto madeByThisCopy = [&] {
        return outcome.made && entryIdentity(nativePath(target)) == outcome.made;
    };
    if (outcome.ending == CopyOutcome::Ending::arrived && madeByThisCopy()
        && !(cancelled && displaced && takeBack(source, target, move && !outcome.sourceStays)))
        return arrival(source, target, move && !outcome.sourceStays, cancelled, displaced);
    if (!displaced)
        return {};
    if (madeByThisCopy())
        clearAway(target);
    return putBack(*displaced);
}

void BatchRecord::add(const Settlement& settlement, const QUrl& source, const QUrl& target)
{
    if (settlement.done)
        items.append({.from = standardizedPath(source), .to = standardizedPath(target)});
    if (settlement.replaced)
        replaced.append(*settlement.replaced);
    if (settlement.keptAside)
        keptAside.append(*settlement.keptAside);
}

} // namespace tarnwick::FileOps
