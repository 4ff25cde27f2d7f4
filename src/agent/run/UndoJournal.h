#pragma once

#include "agent/run/AgentEntry.h"

#include <QCoro/QCoroTask>

#include <QStringList>

namespace tarnwick {
class FontLibrary;
}

namespace tarnwick::Agent {

// Turns a run's journal back, newest change first, each entry as
// UndoChanges.h says, and answers the lines of the changes that had to
// stay, in the order they arose (later changes first). Nothing stops the
// pass early. Works from the run journal alone: the operation journal is
// neither read nor written.
//
// Started on the main thread. The file changes run on a worker thread,
// one stretch of consecutive file entries per task, awaited before the
// next; the font entries between them run on the main thread, where the
// library lives. So the order of the journal is kept exactly.
QCoro::Task<QStringList> undoJournal(Journal journal, FontLibrary& fonts);

} // namespace tarnwick::Agent
