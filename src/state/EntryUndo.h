#pragma once

#include "core/journal/JournalEntry.h"

#include <QPointer>

#include <QCoro/QCoroTask>

namespace tarnwick {

class AppState;

// Undoes one journal entry where a notice or the journal offers it: a
// failure shows "Couldn't undo" with its reason; success refreshes every
// pane and, when `announce`, shows "Undone" with the entry's summary. True
// when it was undone and the state is still there.
QCoro::Task<bool> undoEntry(QPointer<AppState> app, JournalEntry entry, bool announce);

} // namespace tarnwick
