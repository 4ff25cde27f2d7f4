#pragma once

#include "core/fileops/FileOpsTrash.h"
#include "core/journal/OperationJournal.h"
#include "media/compressor/CompressOutcome.h"

#include <QUrl>

namespace tarnwick::Compressor {

// What putting a lighter copy in its source's place did on disk, before the
// journal has heard of it.
struct SourceSwap {
    Outcome outcome;             // its url the copy's name now
    FileOps::TrashMoves trashed; // the source's move to the Trash
};

// The disk half of replaceSource, on any thread but the main one: the
// source goes to the Trash only when the copy is there and is another file
// than the source (device and inode), and then the copy takes the source's
// name with the copy's extension unless any other entry holds it. Never
// throws: what did not happen is told in the note.
SourceSwap swapInCopy(const QUrl& source, Outcome outcome, const FileOps::TrashAction& trash);

// The main-thread half: the source's move is recorded in `journal` so that
// undo brings it back, and a source that could not go to the Trash is told
// in the note.
Outcome settleSwap(SourceSwap swap, OperationJournal& journal = OperationJournal::shared());

// Both halves in one go, on the main thread, for a caller whose files are
// at hand.
Outcome replaceSource(const QUrl& source, Outcome outcome, const FileOps::TrashAction& trash,
                      OperationJournal& journal = OperationJournal::shared());

} // namespace tarnwick::Compressor
