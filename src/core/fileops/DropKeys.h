#pragma once

#include <QList>
#include <QUrl>
#include <Qt>

class QMimeData;

namespace tarnwick {

// What a drop says about the user's wish besides its URLs: the modifier keys
// held when it landed and whether the drag began in one of our own lists.
// Ctrl asks for a copy and Shift for a move, as Linux file managers use them;
// other keys play no part.
struct DropKeys {
    bool copyHeld = false;
    bool moveHeld = false;
    bool internal = false;

    // The keys as `modifiers` has them, the marker as `data` carries it.
    static DropKeys from(Qt::KeyboardModifiers modifiers, const QMimeData& data);
    // The keyboard's state at this moment (main thread), for a drop landing now.
    static DropKeys current(const QMimeData& data);
};

// Whether a drop of `sources` (local files and archive entries) on the local
// folder `destination` moves rather than copies. Ctrl copies, then Shift
// moves; with the destination's volume unreadable it copies. An internal
// drag moves as long as every source's volume can be read, whichever volume
// that is, so a drag between two panes on different disks moves; a drag
// from elsewhere moves only when every source shares the destination's
// volume. An entry's volume is its archive file's.
bool dropMoves(const DropKeys& keys, const QList<QUrl>& sources, const QUrl& destination);

// Whether a drop of `sources` into the ZIP archive `archive` moves them: a
// drag from elsewhere always copies; an internal one copies with Ctrl, moves
// with Shift, copies when the archive's volume is unreadable, and otherwise
// moves when every source's volume can be read.
bool archiveDropMoves(const DropKeys& keys, const QList<QUrl>& sources, const QUrl& archive);

} // namespace tarnwick
