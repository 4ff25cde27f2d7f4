#pragma once

#include "platform/Error.h"

#include <QUrl>

// Moving items to the Trash, the freedesktop.org way, so that the desktop's
// file manager shows them and can put them back.
//
// Contract the callers rely on:
// - An item on the same file system as $XDG_DATA_HOME goes to the home trash,
//   $XDG_DATA_HOME/Trash; an item on another volume goes to that volume's
//   trash, $topdir/.Trash/$uid when the administrator made a sticky
//   $topdir/.Trash, else $topdir/.Trash-$uid. Trash folders are created on
//   demand. An item is never copied across volumes: a volume without a usable
//   trash refuses.
// - The item itself moves, by rename: a symbolic link is trashed as the link
//   (also when its target is missing), never its target.
// - Each trashed item gets its own name under files/ (the original name, or
//   the name with a number when that is taken, shortened where the info
//   file's name would be too long for the file system) and an info file
//   recording its original path and the deletion time, so nothing trashed
//   earlier is replaced.
// - A trashed folder is added to the trash's "directorysizes" cache, whose
//   other lines stay as they are.
// - The call runs on the calling thread and keeps no state.
namespace tarnwick {

class TrashError : public Error {
public:
    TrashError(const QString& message, int errorNumber) : Error(message), errorNumber_(errorNumber) {}

    // The errno that made the move fail (EACCES, ENOENT, EXDEV, ...).
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// Moves the item at the file URL to the Trash and returns the file URL of its
// place there. Throws TrashError, whose sentence names the item, when the item
// is missing or the move is refused; the item is then where it was.
QUrl trashItemReturningURL(const QUrl& url);

} // namespace tarnwick
