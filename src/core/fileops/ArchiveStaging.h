#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The folder an archiver is run in. Archivers take the items to pack as
// names relative to one working folder; items from several folders, or
// whose names would clash inside an archive, are first gathered into a
// private temporary folder under names that no longer clash.
//
// Two names clash when they are equal after canonical composition (NFC) and
// case folding, so an archive never holds two members that a disk which
// folds case would unpack onto one another.
//
// Everything here blocks its caller while it copies and may run on any
// thread; staging belongs on a background worker.
namespace tarnwick::Archive {

struct Staging {
    // The folder the archiver works in.
    QUrl cwd;
    // The items' names relative to `cwd`, one per item, in the order of the
    // items.
    QStringList names;
    // The temporary folder made for the items; none when they are used where
    // they are.
    std::optional<QUrl> temp;

    // Deletes `temp` with everything in it, ignoring failures; does nothing
    // without one, so the user's own items are never touched.
    void cleanUp() const;
};

// When all items share one parent folder and no two names clash, answers
// that folder and the items' names and creates nothing. Otherwise makes a
// new folder "Tarnwick-arc-" and a UUID inside the user's temporary folder
// and places every item in it under its unique name (uniqueNames): a
// symbolic link to the item with `link`, a full copy without. Throws the
// file-system failure (an Error) when the folder cannot be made or an item
// cannot be placed, after deleting the folder. A unique name that fails the
// one check of new names (nameFault: a numbered name longer than the disk
// keeps) throws a PosixError naming the item before anything is made.
Staging stage(const QList<QUrl>& items, bool link);

// One name per item, in order, no two clashing: the first item keeps its
// name and later ones are numbered, "photo.jpg" then "photo 2.jpg". Only
// the last extension stands apart ("a.tar 2.gz").
QStringList uniqueNames(const QList<QUrl>& items);

// The item's name, or the first numbered form of it whose clash key is not
// in `taken`; adds the key of the answer to `taken`.
QString uniqueName(const QUrl& item, QSet<QString>& taken);

} // namespace tarnwick::Archive
