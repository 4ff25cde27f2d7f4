#pragma once

#include "core/files/FileItem.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;
class TabModel;
struct AppliedRenames;
struct RenameRule;

// Renaming: the inline editor of one row, the batch rename of several, and
// the undo of the last rename.
//
// The application state owns one for its whole life and hands it out as
// renaming(). Main thread.
class RenameCommands : public QObject {
    Q_OBJECT
public:
    explicit RenameCommands(AppState& state, QObject* parent = nullptr);

    // Renaming: F2 calls it (Return opens, through openSelection).
    // One listed row (none given: the active tab's selection) gets the
    // inline editor, its name as the draft; several rows go to the batch
    // rename sheet, selected. Inside an archive, with nothing chosen, or
    // with several rows behind a saved server: a beep and nothing else.
    void beginRename(const std::optional<QList<QUrl>>& urls = std::nullopt);
    // Ends the tab's inline editor (it closes whatever follows) and renames
    // its row to the draft: behind a saved server through the server
    // actions; elsewhere by SingleRename, whose problem is a beep and a
    // failed "Rename" notice. A new name becomes the last rename, is
    // journaled after the current event, and is selected once listed.
    void commitRename(TabModel& tab);
    // Renames the items by the rule (performBatchRename on the state's
    // journal); its records become the last rename, also when there are
    // none, and a notice with "Undo" tells how many were renamed where.
    void applyBatchRename(const QList<FileItem>& items, const RenameRule& rule);
    // Gives the last renamed items their old names back (undoBatchRename)
    // and tells how many; with nothing to undo, a beep. Not journaled.
    void undoLastRename();
    static constexpr double kRenameSeconds = 6;

private:
    // The failed notice naming the items whose new name a rename refused
    // and those it left under their temporary names; the undo is offered
    // on it when `undoable`.
    void showRenameFailures(const AppliedRenames& applied, bool undoable);

    AppState& state_;

};

} // namespace tarnwick
