#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>

namespace tarnwick {

class AppState;

// The commands that act on the active tab's files themselves: moving them
// to the Trash, deleting and shredding them, a new text file, duplicates,
// the hidden flag and editing as text.
//
// The application state owns one for its whole life and hands it out as
// files(). Main thread.
class FileCommands : public QObject {
    Q_OBJECT
public:
    explicit FileCommands(AppState& state, QObject* parent = nullptr);

    // Removing the selection. Behind a saved server both go to the server
    // actions' remove, which asks its own question. Otherwise nothing
    // selected, or a tab inside an archive, does nothing at all. Move to
    // Trash leaves selected exactly what is still in place afterwards;
    // Delete Immediately empties the selection whatever was answered. Both
    // refresh every tab.
    QCoro::Task<> trashSelection();
    QCoro::Task<> deleteSelectionImmediately();
    // Moves the items to the Trash, recorded as one journal entry. Refused
    // items that are still there (archive entries aside) are offered for
    // deletion for good in one critical question, where Return cancels;
    // deletions that fail are told in a failed "Couldn’t delete" notice.
    // Answers the items still in place. Does not refresh.
    QCoro::Task<QList<QUrl>> trash(QList<QUrl> urls);
    // Deletes the items for good after FileOps::deletePermanently's question
    // and tells the failures in a failed "Couldn’t delete" notice. Does not
    // refresh.
    QCoro::Task<> deletePermanently(QList<QUrl> urls);
    static constexpr double kRemovalNoticeSeconds = 6;

    // Shreds the selection (none, or a tab inside an archive: nothing)
    // after a critical question whose first button, "Shred", Return
    // answers: three passes under the shared progress, then every tab is
    // refreshed. What the shredder could not overwrite or remove is told in
    // a failed notice, so nothing is taken for gone that is not.
    QCoro::Task<> shredSelection();
    // An empty "untitled.txt" (or its free " copy" name) in the active
    // tab's plain folder, selected once listed; a tab without a plain
    // folder, or a failure, beeps.
    void newTextFile();
    // Copies each of `urls` next to itself ("Report copy.pdf", a folder with
    // all it holds) on a pool thread, as a folder or a large file takes its
    // time, then refreshes every tab; the copies are one undo entry.
    QCoro::Task<> duplicate(QList<QUrl> urls);
    // Flips the hidden flag of each of `urls` on a pool thread (a network
    // volume may keep the flag waiting), then refreshes every tab.
    QCoro::Task<> toggleHidden(QList<QUrl> urls);
    // Opens the selected files (folders left out, packages kept) with the
    // desktop's plain-text application (DefaultApplication of text/plain),
    // else with each file's own; nothing to open beeps.
    QCoro::Task<> editSelection();

    static constexpr int kShredPasses = 3;

private:
    // What Move to Trash and Delete Immediately act on (the selection outside
    // an archive); behind a saved server the server actions take the
    // selection and nothing is answered.
    QList<QUrl> selectionToRemove();

    AppState& state_;

};

} // namespace tarnwick
