#pragma once

#include "core/fileops/FileOpsTrash.h"
#include "core/journal/OperationJournal.h"
#include "media/compressor/CompressOutcome.h"

#include <QUrl>

namespace tarnwick::Compressor {

// Puts the lighter copy of `outcome` in the place of `source`: the source
// goes to the Trash through `trash`, recorded in `journal` so that undo
// brings it back, and the copy takes the source's name with the copy's
// extension. Never throws: a source that cannot go to the Trash leaves both
// files where they are, and a name held by any other entry is never
// replaced (the copy keeps its own); both are told in the note. On the
// main thread, as the journal is.
Outcome replaceSource(const QUrl& source, Outcome outcome, const FileOps::TrashAction& trash,
                      OperationJournal& journal = OperationJournal::shared());

} // namespace tarnwick::Compressor
