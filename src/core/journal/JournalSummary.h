#pragma once

#include "core/journal/JournalEntry.h"

#include <QString>

namespace tarnwick {

// The one line the journal view shows for an entry, and that the notes of
// undo entries quote: "Copied 3 items to Out", "Renamed a.txt → b.txt",
// "Moved report.pdf to the Trash", "Synced 12 files: Left", ... A missing
// name reads "?".
QString summary(const JournalEntry& entry);

} // namespace tarnwick
