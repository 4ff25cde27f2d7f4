/*
 * Carries out the context menu commands for folders, collections and single files in a font
 * manager's sidebar. The menu builders only add items whose closures call the action methods, and
 * those change the library, the manager's section or the active pane. Nothing is stored here but
 * two references, so the menus and their closures must not outlive this object.
 */
#include "ui/fonts/FolderActions.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "fonts/library/FontLibrary.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/menus/MenuModel.h"

namespace tarnwick {

FolderActions::FolderActions(FontManagerState& state, AppState& app) : state_(state), app_(app) {}

void FolderActions::showInPanes(const QUrl& folder) const
{
    // With no active tab there is nothing to send to the folder, but the font manager is hidden
    // all the same.
    if (TabModel* tab = app_.pane(app_.activeSide()).activeTab())
        tab->navigate(folder, true);
    app_.bars().setShowFontManager(false);
}

void FolderActions::removeFolder(const QUrl& folder, const FontLibrarySection& section) const
{
    state_.library().removeFolder(folder);
    if (state_.section() == section)
        state_.setSection(FontLibrarySection::of(FontLibrarySection::Kind::all));
}

// Collects the faces of all the section's families first, so the library gets one request with the
// whole list and not one per family.
void FolderActions::setAllActive(bool active, const FontLibrarySection& section) const
{
    FontLibrary& library = state_.library();
    QList<FontFace> faces;
    for (const FontFamily& family : library.families(section))
        faces.append(family.faces);
    library.setActive(active, faces);
}

void FolderActions::deleteCollection(const QString& name) const
{
    state_.library().deleteCollection(name);
    if (state_.section() == FontLibrarySection::ofCollection(name))
        state_.setSection(FontLibrarySection::of(FontLibrarySection::Kind::all));
}

void FolderActions::removeAllSingleFiles() const
{
    FontLibrary& library = state_.library();
    // The library's own forget rescans after each file; one rescan for
    // the lot is enough.
    const QStringList files = library.state().files;
    // The list is a copy taken beforehand, because each pass replaces the state it came from.
    // Three files mean three state changes but one save and one rescan. A path listed twice goes
    // entirely in its first pass, and the second finds nothing left.
    for (const QString& file : files) {
        FontLibraryState next = library.state();
        next.files.removeAll(file);
        library.setState(next);
    }
    library.save();
    library.rescan();
}

void FolderActions::folderMenu(MenuModel& menu, const QUrl& folder, int depth) const
{
    const FontLibrarySection section = FontLibrarySection::ofFolder(folder);
    // The closures copy the folder and the section, as the references passed in may be gone by the
    // time an item is chosen.
    menu.item(QStringLiteral("Show in Panes"), true, [this, folder] { showInPanes(folder); });
    if (depth == 0)
        menu.item(QStringLiteral("Remove Folder"), true, [this, folder, section] { removeFolder(folder, section); });
    menu.item(QStringLiteral("Activate All"), true, [this, section] { setAllActive(true, section); });
    menu.item(QStringLiteral("Deactivate All"), true, [this, section] { setAllActive(false, section); });
}

void FolderActions::collectionMenu(MenuModel& menu, const QString& name) const
{
    menu.item(QStringLiteral("Delete Collection"), true, [this, name] { deleteCollection(name); });
}

void FolderActions::singleFilesMenu(MenuModel& menu) const
{
    menu.item(QStringLiteral("Remove All Single Files"), true, [this] { removeAllSingleFiles(); });
}

} // namespace tarnwick
