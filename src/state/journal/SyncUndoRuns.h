#pragma once

#include "core/journal/OperationJournal.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>

namespace tarnwick {

class AppState;

// Taking a synchronisation back from the journal, and which undos run now.
//
// The application state owns one for its whole life and hands it out as
// syncUndo(). Main thread.
class SyncUndoRuns : public QObject {
    Q_OBJECT
public:
    explicit SyncUndoRuns(AppState& state, QObject* parent = nullptr);

    // Takes a synchronisation back (JournalUndo::revertSync, moving to the
    // Trash with owner write) under the shared progress "Undoing the
    // synchronization…", whose Stop leaves the changes not reached in the
    // entry for a later undo. Then a notice for 6 seconds ("Undone",
    // "Undone, with exceptions" when something was left or failed, "Undo
    // stopped"; the summary's first line), the whole summary to
    // `completion` when given, else an alert "Undo Sync" with it when there
    // were exceptions, and every tab refreshed. Returns at once; main
    // thread. An entry that is no sync,
    // is undone or holds no changes is ignored, and so is an entry whose
    // undo is still running.
    void undoSync(const JournalEntry& entry, std::function<void(const QString&)> completion = {});
    // Whether an undo of the sync entry runs now.
    bool isUndoingSync(const QUuid& entry) const { return syncUndoing_.contains(entry); }
    static constexpr double kSyncUndoSeconds = 6;

Q_SIGNALS:
    // An undo of a sync entry started or ended (isUndoingSync).
    void syncUndoingChanged();

private:
    static QCoro::Task<> runSyncUndo(QPointer<AppState> app, JournalEntry entry,
                                     std::function<void(const QString&)> completion);

    AppState& state_;
    QSet<QUuid> syncUndoing_;
};

} // namespace tarnwick
