// The sidebar row's context menu.

#include "core/fileops/FileOpsLinks.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerDisk.h"
#include "core/files/ServerLocation.h"
#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/menus/MenuModel.h"
#include "ui/panes/CertificatePrompts.h"
#include "ui/sidebar/SidebarRow.h"

namespace tarnwick {

// Closes the font manager first, as open does, then navigates the other side's active tab. It does
// not itself change which side is active.
void SidebarRow::openInOtherPane()
{
    if (app_.bars().showFontManager())
        app_.bars().setShowFontManager(false);
    app_.pane(app_.otherSide()).activeTab()->navigate(spec_.url, true);
}

void SidebarRow::buildMenu(MenuModel& menu)
{
    // Actions run after the menu closes, by when the row may be gone.
    const QUrl url = spec_.url;
    // Actions that capture this reference refer to the application state, not to the row or to
    // this call's local variable, so they do not depend on either lasting.
    AppState& app = app_;
    if (spec_.isFolderRow()) {
        // The pointer turns null when the row is deleted, and the action then does nothing. A row
        // given a new spec meanwhile acts on its new URL, unlike the actions that hold a copy.
        menu.item(QStringLiteral("Open in Other Pane"), true, [row = QPointer<SidebarRow>(this)] {
            if (row)
                row->openInOtherPane();
        });
        // The active side is looked up when the action runs, not when the menu is built.
        menu.item(QStringLiteral("Open in New Tab"), true, [&app, url] { app.pane(app.activeSide()).openTab(url); });
    } else {
        menu.item(QStringLiteral("Open"), true, [url] { Workspace::open(url); });
        menu.item(QStringLiteral("Show in Pane"), true, [row = QPointer<SidebarRow>(this)] {
            if (row)
                row->open();
        });
    }
    if (ServerBrowser::isServerRoot(url)) {
        // The item appears only for a server root whose record loads and is marked trusted.
        if (const std::optional<ServerDisk> server = ServerDisk::load(url); server && server->trusted) {
            menu.separator();
            menu.item(QStringLiteral("Forget Trusted Certificate"), true,
                      [app = QPointer<AppState>(&app), url] { CertificatePrompts::forget(app, url); });
        }
    }
    menu.separator();
    // Inserting at the present count, read when the action runs, puts the URL last.
    menu.item(QStringLiteral("Add to Favorites"), true,
              [&app, url] { app.sidebar().insertFavorites({url}, app.sidebar().favorites().size()); });
    menu.item(QStringLiteral("Remove from Favorites"), true, [&app, url] { app.sidebar().removeFavorite(url); });
    menu.separator();
    menu.item(QString::fromUtf8(kRevealInFileManagerTitle), true, [url] { FileManagerReveal::showItems({url}); });
    // For a file /a/b.txt the terminal opens in /a.
    const QUrl terminalFolder = spec_.isFolderRow() ? url : fileURL(parentPath(url));
    menu.item(QStringLiteral("Open in Terminal"), true, [terminalFolder] { FileOps::openInTerminal(terminalFolder); });
}

} // namespace tarnwick
