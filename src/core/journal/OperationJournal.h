#pragma once

#include "core/journal/JournalEntry.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUuid>

#include <optional>

namespace tarnwick {

// The record of the file operations the user may take back, newest first, at
// most `capacity` entries. It lives on the main thread and is kept in a JSON
// file: the first change after a save schedules one write half a second
// later, and every write runs on the journal's own single writer thread, one
// after another, so the main thread never waits for the disk. The journal of
// the default file writes once more, synchronously, when the application
// is about to quit.
//
// A file that cannot be read is never emptied or overwritten: it is kept
// aside next to the journal ("journal.json.bad-<time>") and a new journal
// starts. When it cannot even be kept aside it stays where it is and nothing
// is saved over it; saving resumes once nothing is at the journal's path any
// more (the user moved the file away). loadProblem() holds the sentence that
// tells the user, from the load until that file has gone; it is logged too.
class OperationJournal : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype capacity = 2000;

    // journal.json in the application-data folder.
    static QString defaultFile();
    // The application's one journal, on the default file, created on first
    // use; when the default file has moved since (HOME points elsewhere), the
    // same journal is loaded afresh from the new one.
    static OperationJournal& shared();

    // Loads `file` on the spot (an absent file gives an empty journal).
    explicit OperationJournal(QString file, QObject* parent = nullptr);
    // Waits for writes already handed to the writer; a save still scheduled
    // is dropped.
    ~OperationJournal() override;

    const QList<JournalEntry>& entries() const { return entries_; }
    const QString& file() const { return file_; }
    bool saveScheduled() const { return saveScheduled_; }

    // Puts the entry first and drops the oldest beyond `capacity`. Code off
    // the main thread hands its entry to the main thread and adds it there.
    void add(const JournalEntry& entry);
    // Sets `undone` on the entry with this id; an unknown id changes nothing.
    void markUndone(const QUuid& id);
    // Replaces the synchronisation changes kept in the entry with this id
    // (what is left to undo); an unknown id changes nothing.
    void replaceSyncOps(const QUuid& id, const QList<SyncOp>& syncOps);
    // Empties the journal.
    void clear();

    // Writes the current entries now: with `sync`, returns once they and
    // every write queued before them are on disk.
    void save(bool sync);
    // The quit-time write.
    void flush() { save(true); }

    // The sentence telling the user the journal file could not be read and
    // where it was kept, or that it was left in place; nothing when the file
    // was read or has gone since.
    const std::optional<QString>& loadProblem() const { return loadProblem_; }

Q_SIGNALS:
    void entriesChanged();
    // loadProblem() changed.
    void loadProblemChanged();
    // A write reached the disk (delivered on the main thread).
    void saved();

private:
    void load();
    // Leaves the current file as the destructor would and loads `file`.
    void reopen(QString file);
    void scheduleSave();
    // Whether a save may write the file now.
    bool mayWrite();

    QList<JournalEntry> entries_;
    QString file_;
    bool saveScheduled_ = false;
    // False while a damaged file that could not be set aside may still stand
    // at `file_`: it is not overwritten.
    bool writable_ = true;
    std::optional<QString> loadProblem_;
    QThreadPool writer_; // one thread: writes reach the disk in order
};

} // namespace tarnwick
