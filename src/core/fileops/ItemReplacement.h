#pragma once

#include "core/fileops/ItemCopyTask.h"
#include "core/journal/JournalEntry.h"
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// How the copy and move batch and its folder merges replace an item without
// ever losing it: the item in the way is moved to the Trash, or aside under
// a hidden name in its own folder, and only what was set aside is removed
// for good, once the new item is in place and checked. When the new item
// does not arrive, the old one is put back; when it cannot be put back, the
// user is told where it is and the journal records it there.
//
// The functions block their caller on file-system work and keep no state;
// they may run on any thread.
namespace tarnwick::FileOps {

// The prefix of the hidden name an item gets while it is set aside.
inline constexpr QLatin1StringView kReplacedPrefix{".vl-replaced-"};

// Where the item that stood at a target went to make room.
struct Displaced {
    QUrl place;               // where it stood
    std::optional<QUrl> now;  // where it lies: in the Trash, or under its aside name
    bool inTrash = false;

    bool operator==(const Displaced&) const = default;
    // (place, its place now) as the journal keeps replaced items.
    JournalEntry::Item record() const;
};

// The item in the way could be moved neither to the Trash nor aside; it is
// untouched.
class ReplaceRefused : public Error {
public:
    ReplaceRefused(const QString& name, const QString& why);
};

// Moves the item at `target` to the Trash (giving a folder of the user's
// owner write permission for that when it lacks it) or, when the Trash
// refuses, aside to ".vl-replaced-" and eight upper-case hexadecimal digits
// in the same folder. Throws ReplaceRefused when both fail.
Displaced moveOutOfTheWay(const QUrl& target);

// What one item's copy amounts to once its target has been seen to.
struct Settlement {
    // The item is at its target and belongs in the journal.
    bool done = false;
    // The item that made room for it, for the journal's replaced items:
    // its place in the Trash, or its aside name when that had to stay.
    std::optional<JournalEntry::Item> replaced{};
    // An item that made room and could not be put back, still under its
    // aside name: (its place, its aside path).
    std::optional<JournalEntry::Item> keptAside{};
    // The sentence that tells the user where that item is.
    std::optional<QString> note{};

    bool operator==(const Settlement&) const = default;
};

// Sees to the target after the copy or move of `source` to `target` ended
// with `outcome` (`cancelled`: the job was stopped meanwhile), where
// `displaced` made room for it. Only the item the copy made (its identity
// in `outcome`) is ever taken back or cleared away; anything else at the
// target belongs to someone else and stays.
// - The item is done when it arrived and is still at the target. A move's
//   recording side tracks follow it unless its original stayed whole. What
//   made room and lies aside is removed for good; when that fails it stays
//   recorded as replaced.
// - When it did not arrive (failed or stopped), the displaced item is put
//   back when its place is free, after clearing away a checked copy the
//   merge counts as failed. One that cannot be put back stays where it is:
//   in the Trash, which lists it, or aside, which `keptAside` and `note`
//   tell.
// - When the job was stopped just after the item arrived and something made
//   room for it, the item is taken back (a move returns to its source, a
//   copy goes to the Trash or is deleted) and the displaced item is put
//   back as above; when the item cannot be taken back it is done, and what
//   lies aside is kept and recorded as replaced, never removed.
Settlement settle(const QUrl& source, const QUrl& target, bool move, const CopyOutcome& outcome,
                  bool cancelled, const std::optional<Displaced>& displaced);

// What a copy or move batch has done, for its journal entries. The batch's
// folder merges add to the same record.
struct BatchRecord {
    QList<JournalEntry::Item> items;     // (source, destination) of each item that arrived
    QList<JournalEntry::Item> replaced;  // what made room for them
    QList<JournalEntry::Item> keptAside; // displaced items that could not be put back

    // Adds what settling the copy of `source` to `target` amounts to.
    void add(const Settlement& settlement, const QUrl& source, const QUrl& target);
};

} // namespace tarnwick::FileOps
