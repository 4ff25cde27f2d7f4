#pragma once

#include "media/images/ImageFormat.h"

#include <QByteArray>
#include <QUrl>

// Putting an edited photo's bytes on disk without ever losing the photo.
// Blocking; any thread but the main one.
namespace tarnwick::PhotoFileWriting {

// Where the bytes of `format` for the photo at `url` go: over the photo
// when not `asCopy` and its extension (any letter case) is one of the
// format's; else a new file in its folder, "<name> edited.<ext>" for a
// copy or "<name>.<ext>" for a save in another format, <ext> the format's
// first extension, numbered " 2", " 3" … while any entry (a dangling link
// too) holds the name.
//
// Over the photo: the bytes go first into a hidden file beside it, with
// the photo's owner, permissions and user attributes, flushed; only then
// does the photo go to the desktop Trash, and the hidden file takes its
// name by a rename that never replaces anything. A new file is published
// by the same rename, at the next number when its name is taken meanwhile.
//
// Answers the written file's URL. Throws a tarnwick::Error whose sentence
// says why when the bytes cannot be written (nothing is left beside the
// photo) or the photo cannot go to the Trash (it stays in place, nothing
// written). Should the photo's name be taken between its move to the Trash
// and the rename, the bytes go to the next free number instead.
QUrl writeEdited(const QUrl& url, bool asCopy, const QByteArray& bytes, ImageFormat format);

} // namespace tarnwick::PhotoFileWriting
