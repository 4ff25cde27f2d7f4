#pragma once

#include "files/compare/CompareEntry.h"
#include "files/compare/SyncAction.h"

#include <QList>
#include <QString>

// The sentences a compare view shows about a synchronisation plan.
namespace tarnwick::FolderCompare {

// What the plan does, in parts joined by " · ": "Copy 3 files (3.5 KB) to
// the right + 2 empty folders", then the same to the left, "Replace 1 (old
// versions go to the Trash)", "Move 1 extra item to the Trash", "Leave 2
// conflicting as they are"; each part only when it counts something. Sizes
// and statuses come from `entries` by relPath (the first of a repeated
// path); an action without its entry counts as a file of 0 bytes.
QString actionSummary(const QList<Action>& actions, const QList<CompareEntry>& entries);

// One line of the confirmation: the kind's symbol, the relPath and, for an
// action with a note, " — " and the note translated.
QString actionLine(const Action& action);

} // namespace tarnwick::FolderCompare
