/*
 * Turns the comparison of two folder trees into actions, listed as copies, then trashes, then
 * skips. The Planner first gathers sets of paths: file and folder mismatches, folders that have
 * entries below them, and unreadable folders. It then plans folders, trashes when mirroring one
 * way, and files, consulting those sets. Copies go through guardedCopy, which turns one into a
 * skip, or drops it, when a mismatch or a link stands in the way. The link test looks at the disk;
 * the rest works on the comparison alone.
 */
#include "files/compare/SyncPlan.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

namespace tarnwick::FolderCompare {
namespace {

using Status = CompareEntry::Status;
using Kind = Action::Kind;

// The path sets hold NFC, so "é" as one character and as "e" with a combining accent meet as one
// key. A path must pass through here before it is put into a set or looked up in one.
QString composed(const QString& path)
{
    return path.normalized(QString::NormalizationForm_C);
}

// "docs/a/b.txt" gives "docs/a", and "docs" gives an empty string, which ends the loops that climb
// with this.
QString parentOfRelative(const QString& relPath)
{
    const qsizetype cut = relPath.lastIndexOf(u'/');
    return cut < 0 ? QString() : relPath.left(cut);
}

QUrl below(const QUrl& root, const QString& relPath)
{
    return fileURL(childPath(standardizedPath(root), relPath));
}

// Whether `path` is `base` or lies below it; what follows `base` then.
std::optional<QByteArrayView> belowBase(const QByteArray& path, const QByteArray& base)
{
    if (base.isEmpty() || !path.startsWith(base))
        return std::nullopt;
    const QByteArrayView rest = QByteArrayView(path).sliced(base.size());
    // A base such as "/" already ends in the separator, so the rest needs none in front.
    if (rest.isEmpty() || base.endsWith('/'))
        return rest;
    // For base "/data/a", the path "/data/ab" leaves "b" and is no match, while "/data/a/x" leaves
    // "/x" and gives "x".
    if (!rest.startsWith('/'))
        return std::nullopt;
    return rest.sliced(1);
}

// Keeps a reference to the pair, which must outlive it, and serves one call of plan, since that
// call fills the lists and moves the copies out.
class Planner {
public:
    Planner(const ComparedPair& pair, SyncDirection direction, bool mirror)
        : pair_(pair), direction_(direction), mirror_(mirror)
    {
        for (const CompareEntry& entry : pair.entries) {
            if (entry.status == Status::differs && entry.rightIsDirectory
                && *entry.rightIsDirectory != entry.isDirectory)
                mismatched_.insert(composed(leftSpelling(entry)));
            // The entry "docs/a/b.txt" adds "docs/a" and "docs"; planFolder leaves such folders to
            // the copies inside them.
            for (QString above = parentOfRelative(composed(entry.relPath)); !above.isEmpty();
                 above = parentOfRelative(above))
                holdsEntries_.insert(above);
        }
        for (const QString& folder : pair.unreadable) {
            // An empty path is the root, which isInside never tests, so it needs a flag of its
            // own.
            unreadableRoot_ = unreadableRoot_ || folder.isEmpty();
            unreadable_.insert(composed(folder));
        }
    }

    QList<Action> plan()
    {
        for (const CompareEntry& entry : pair_.entries) {
            if (entry.isDirectory)
                planFolder(entry);
        }
        // Trashing needs a one-way direction, because only then does an entry on just one side
        // count as extra.
        if (mirror_ && direction_ != SyncDirection::bidirectional)
            planTrashes();
        for (const CompareEntry& entry : pair_.entries) {
            if (!entry.isDirectory)
                planFile(entry);
        }
        QList<Action> actions = std::move(copies_);
        actions.append(trashes_);
        actions.append(skips_);
        return actions;
    }

private:
    QUrl leftItem(const CompareEntry& entry) const { return below(pair_.left, entry.leftRelPath.value_or(entry.relPath)); }
    QUrl rightItem(const CompareEntry& entry) const
    {
        return below(pair_.right, entry.rightRelPath.value_or(entry.relPath));
    }
    // Both sides' entries meet the mismatch set under the left side's path.
    static const QString& leftSpelling(const CompareEntry& entry) { return entry.leftRelPath ? *entry.leftRelPath : entry.relPath; }

    bool isMismatch(const CompareEntry& entry) const { return mismatched_.contains(composed(leftSpelling(entry))); }
    // Also true for the mismatched entry itself, since isInside starts with the path it is given;
    // callers use isMismatch to tell the two apart.
    bool insideMismatch(const CompareEntry& entry) const { return isInside(leftSpelling(entry), mismatched_); }

    // Both sides' spellings are tried as well as relPath, as any of them may be the one recorded
    // as unreadable.
    bool hidesUnread(const CompareEntry& entry) const
    {
        return unreadableRoot_ || isInside(entry.relPath, unreadable_)
            || (entry.leftRelPath && isInside(*entry.leftRelPath, unreadable_))
            || (entry.rightRelPath && isInside(*entry.rightRelPath, unreadable_));
    }

    void skip(const CompareEntry& entry, const QUrl& from, const QUrl& to, const char* note)
    {
        skips_.append({.kind = Kind::skip, .relPath = entry.relPath, .from = from, .to = to,
                       .note = QString::fromUtf8(note)});
    }

    void guardedCopy(const CompareEntry& entry, Kind kind, bool overwritesNewer = false)
    {
        const bool rightward = kind == Kind::copyRight;
        const QUrl from = rightward ? leftItem(entry) : rightItem(entry);
        const QUrl to = rightward ? rightItem(entry) : leftItem(entry);
        // With a file "a" on the left and a folder "a" on the right, the entry "a" gets one skip,
        // and "a/x" is dropped without a note so the clash is shown once.
        if (insideMismatch(entry)) {
            if (isMismatch(entry))
                skip(entry, from, to, kFileAndFolderNote);
        } else if (passesThroughLink(to, rightward ? pair_.right : pair_.left)) {
            skip(entry, from, to, kLinkNote);
        } else {
            copies_.append({.kind = kind, .relPath = entry.relPath, .from = from, .to = to,
                            .overwritesNewer = overwritesNewer});
        }
    }

    void planFolder(const CompareEntry& entry)
    {
        if (entry.status == Status::differs && isMismatch(entry)) {
            // The left folder against a right file: shown like the left file
            // against a right folder (whose guarded copy goes right to left
            // unless the left is newer), so the user sees it in the preview.
            if (direction_ == SyncDirection::rightToLeft
                || (direction_ == SyncDirection::bidirectional && entry.newerSide() >= 0))
                skip(entry, rightItem(entry), leftItem(entry), kFileAndFolderNote);
            else
                skip(entry, leftItem(entry), rightItem(entry), kFileAndFolderNote);
            return;
        }
        // The copies of what lies inside create it.
        if (holdsEntries_.contains(composed(entry.relPath)))
            return;
        // Only a folder without entries below it gets this far, and no other copy would create it.
        // One present on both sides needs nothing.
        if (entry.status == Status::onlyLeft && direction_ != SyncDirection::rightToLeft)
            guardedCopy(entry, Kind::copyRight);
        else if (entry.status == Status::onlyRight && direction_ != SyncDirection::leftToRight)
            guardedCopy(entry, Kind::copyLeft);
    }

    void planTrashes()
    {
        const bool rightward = direction_ == SyncDirection::leftToRight;
        const Status extra = rightward ? Status::onlyRight : Status::onlyLeft;
        // Gathered in full before the second loop, so the result doesn't depend on whether a
        // folder comes before its contents.
        QSet<QString> extraFolders;
        for (const CompareEntry& entry : pair_.entries) {
            if (entry.status == extra && entry.isDirectory)
                extraFolders.insert(composed(entry.relPath));
        }
        for (const CompareEntry& entry : pair_.entries) {
            // Only the topmost extra item is handled: for "old" and "old/a" the one action is for
            // "old", which takes "old/a" along. If "old" is skipped, "old/a" is passed over too.
            if (entry.status != extra || extraFolders.contains(parentOfRelative(composed(entry.relPath))))
                continue;
            const QUrl target = rightward ? rightItem(entry) : leftItem(entry);
            if (insideMismatch(entry)) {
                if (isMismatch(entry))
                    skip(entry, target, target, kFileAndFolderNote);
            } else if (hidesUnread(entry)) {
                skip(entry, target, target, kUnreadableNote);
            } else {
                trashes_.append({.kind = Kind::trash, .relPath = entry.relPath, .from = target, .to = target});
            }
        }
    }

    void planFile(const CompareEntry& entry)
    {
        // Negative means the left is newer, positive the right, and 0 neither. A copy to the right
        // therefore overwrites a newer item when this is above 0, and a copy to the left when it
        // is below.
        const int newer = entry.newerSide();
        switch (direction_) {
        case SyncDirection::leftToRight:
            if (entry.status == Status::onlyLeft || entry.status == Status::differs)
                guardedCopy(entry, Kind::copyRight, newer > 0);
            break;
        case SyncDirection::rightToLeft:
            if (entry.status == Status::onlyRight || entry.status == Status::differs)
                guardedCopy(entry, Kind::copyLeft, newer < 0);
            break;
        case SyncDirection::bidirectional:
            if (entry.status == Status::onlyLeft)
                guardedCopy(entry, Kind::copyRight);
            else if (entry.status == Status::onlyRight)
                guardedCopy(entry, Kind::copyLeft);
            else if (entry.status == Status::differs && newer == 0 && !insideMismatch(entry))
                skip(entry, leftItem(entry), rightItem(entry), kSameDateNote);
            else if (entry.status == Status::differs)
                guardedCopy(entry, newer < 0 ? Kind::copyRight : Kind::copyLeft);
            break;
        }
    }

    const ComparedPair& pair_;
    SyncDirection direction_;
    bool mirror_;
    QSet<QString> mismatched_;   // composed paths with a file on one side, a folder on the other
    QSet<QString> holdsEntries_; // composed paths that some entry lies below
    QSet<QString> unreadable_;   // composed
    bool unreadableRoot_ = false;
    QList<Action> copies_;
    QList<Action> trashes_;
    QList<Action> skips_;
};

} // namespace

QList<Action> plan(const ComparedPair& pair, SyncDirection direction, bool mirror)
{
    return Planner(pair, direction, mirror).plan();
}

// Tests the path itself, then its parents: "docs/a/x", "docs/a", "docs". `folders` must hold
// composed paths, and an empty relPath is inside none.
bool isInside(const QString& relPath, const QSet<QString>& folders)
{
    if (folders.isEmpty())
        return false;
    for (QString path = composed(relPath); !path.isEmpty(); path = parentOfRelative(path)) {
        if (folders.contains(path))
            return true;
    }
    return false;
}

bool passesThroughLink(const QUrl& target, const QUrl& root)
{
    return passesThroughLink(nativePath(standardizedPath(target)), nativePath(standardizedPath(root)));
}

bool passesThroughLink(const QByteArray& targetPath, const QByteArray& root)
{
    QByteArray base = root;
    std::optional<QByteArrayView> relative = belowBase(targetPath, base);
    if (!relative) {
        // The target may be spelled with the root's links resolved, so the canonical root gets a
        // second try.
        base = canonicalPath(base);
        relative = belowBase(targetPath, base);
        if (!relative)
            return false;
    }
    // The last component is the target itself, never looked at.
    QList<QByteArray> components = relative->toByteArray().split('/');
    // Drops the empty pieces left by doubled slashes, and the single one left when the target is
    // the root.
    components.removeAll(QByteArray());
    if (!components.isEmpty())
        components.removeLast();
    // For root "/r" and target "/r/a/b/c" this looks at "/r/a" and "/r/a/b". The root is not
    // examined, so it may be a link itself.
    for (const QByteArray& component : std::as_const(components)) {
        if (!base.endsWith('/'))
            base += '/';
        base += component;
        const std::optional<EntryStatus> status = entryStatus(base);
        // A component without a status is not taken for a link, so folders that the copy has yet
        // to create don't stop it.
        if (status && status->type == EntryStatus::Type::link)
            return true;
    }
    return false;
}

} // namespace tarnwick::FolderCompare
