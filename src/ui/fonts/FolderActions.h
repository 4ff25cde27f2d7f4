#pragma once

#include "fonts/library/FontLibrarySection.h"

#include <QUrl>

namespace tarnwick {

class AppState;
class FontManagerState;
class MenuModel;

// What the font manager's left column does to its rows: a watched folder
// or subfolder shown in the panes, a watched folder removed, a folder's
// families activated or deactivated, a collection deleted and the single
// files let go.
//
// Contract:
// - Show in Panes sends the active pane's active tab to the folder with
//   history and hides the font manager.
// - Removing a folder, or deleting a collection, that is the current
//   section makes the section All by a plain write: the selected family
//   stays. Another one leaves the section alone.
// - Activate or deactivate all asks the library once with the faces of
//   every family of the folder's section, in family order.
// - Letting the single files go takes the list as it is now, drops each
//   file's entries in one state change apiece, then saves once and
//   rescans once; the section stays.
// Main thread.
class FolderActions {
public:
    FolderActions(FontManagerState& state, AppState& app);

    void showInPanes(const QUrl& folder) const;
    void removeFolder(const QUrl& folder, const FontLibrarySection& section) const;
    void setAllActive(bool active, const FontLibrarySection& section) const;
    void deleteCollection(const QString& name) const;
    void removeAllSingleFiles() const;

    // The row menus: a folder's ("Remove Folder" only at depth 0), a
    // collection's, the single files'.
    void folderMenu(MenuModel& menu, const QUrl& folder, int depth) const;
    void collectionMenu(MenuModel& menu, const QString& name) const;
    void singleFilesMenu(MenuModel& menu) const;

private:
    FontManagerState& state_;
    AppState& app_;
};

} // namespace tarnwick
