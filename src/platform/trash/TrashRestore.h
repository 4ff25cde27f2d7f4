#pragma once

#include <QUrl>

// Putting items back from the freedesktop.org Trash that Trash.h fills.
//
// Contract the callers rely on:
// - The caller moves the item out of the Trash itself (with whatever move
//   it trusts), then calls forgetTrashedItem with the place the item had
//   there, so the Trash no longer lists an entry whose item is gone.
// - Only a direct entry of the files folder of the home trash or of one of
//   this user's volume trashes ($topdir/.Trash/$uid, $topdir/.Trash-$uid)
//   counts; its info file is info/<name>.trashinfo of the same trash.
// - Nothing is removed while something still stands at the trashed place.
// - It never fails: an info file that cannot be removed is left behind.
namespace tarnwick {

void forgetTrashedItem(const QUrl& trashedPlace);

} // namespace tarnwick
