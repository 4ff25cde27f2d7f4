#pragma once

#include "core/files/FileItem.h"
#include "core/panes/TextRange.h"
#include "ui/filelist/FileListEditor.h"

#include <QPointer>

namespace tarnwick {

class AppState;
class TabModel;

// The field a file's name is edited in, laid over its cell in the tables
// and the grid while its tab renames the item: the list's editor
// (FileListEditor: a double click takes one word, Return commits, Escape
// cancels, leaving it commits, the edit ends once), bound to the tab's
// rename state.
//
// Contract:
// - Its text is the tab's `renameDraft`, in the content font at `fontSize`,
//   centred in the grid and left-aligned in the tables; every change goes
//   to the draft while the tab lives. Later font changes leave it alone.
// - On the next turn after it shows in its window it takes the focus and
//   selects `firstSelection`, clamped to its text.
// - Committing calls RenameCommands::commitRename with the tab (which reads the
//   tab's rename state at that moment); cancelling clears `renaming` and
//   the draft. Either hands the focus back to the active pane's list on
//   the next turn (FunctionKeyBar::focusActivePane). With the tab or the
//   application state gone, nothing happens.
// - It goes (deleteLater) as soon as the tab renames another item or none.
// Main thread.
class InlineRenameField : public FileListEditor {
    Q_OBJECT
public:
    InlineRenameField(AppState& app, TabModel& tab, const FileItem& item, double fontSize, bool centered,
                      QWidget* parent = nullptr);

    // What a rename selects first in `text`: the whole name of a folder or
    // a package, else the name up to its last extension (".profile" and
    // "README" have none), never past the end of `text`.
    static TextRange firstSelection(const FileItem& item, const QString& text);

private:
    void end(bool commit);

    QPointer<AppState> app_;
    QPointer<TabModel> tab_;
};

} // namespace tarnwick
