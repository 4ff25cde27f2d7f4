// The menus of a folder's empty space, and those behind a saved server.

#include "ui/fileviews/FileContextMenu.h"

#include "core/fileops/FileOpsLinks.h"
#include "core/files/ServerLocation.h"
#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "files/clipboard/Clipboard.h"
#include "files/clipboard/ClipboardReaders.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/files/FileCommands.h"
#include "state/opening/OpeningCommands.h"
#include "state/rename/RenameCommands.h"
#include "state/selection/SelectionCommands.h"
#include "state/servers/Servers.h"
#include "state/transfers/TransferCommands.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tarnwick::FileContextMenu {
namespace {

// Shown hidden files are hidden again in every tab, and the other way round.
void toggleHiddenFiles(MenuModel& menu, QPointer<AppState> state, bool shown)
{
    // `shown` only picks the title while the menu is built. The action reads the setting again
    // when it runs and flips that value.
    menu.item(shown ? QStringLiteral("Hide Hidden Files") : QStringLiteral("Show Hidden Files"), true, [state] {
        if (!state)
            return;
        // The new setting has to be in place before the tabs are told to apply the view options,
        // and the save comes last so that it follows both.
        state->setShowHidden(!state->showHidden());
        state->applyViewOptionsToTabs();
        state->save();
    });
}

} // namespace

// Builds the menu for the empty space of the tab's folder. Entries are fixed here from the tab and
// the settings, while their actions run later and look up the current tab or selection through
// AppState.
std::shared_ptr<MenuModel> backgroundMenu(AppState& app, TabModel& tab, QPointer<QWidget>)
{
    // A server folder is handed over before anything local is asked, so the reveal and terminal
    // entries below are only built for other locations.
    if (ServerBrowser::serverLocation(tab.url()))
        return serverBackgroundMenu(app, tab);
    auto menu = std::make_shared<MenuModel>();
    menu->setIcons(true);
    // The actions can outlive the call that builds them, so they hold a QPointer, which turns null
    // once AppState is destroyed, instead of a bare reference.
    QPointer<AppState> state(&app);
    // Read once: the entries stay as they were when the menu opened.
    const bool writable = tab.plainFolderURL().has_value();
    // The clipboard is only asked when the folder is a plain one. Otherwise both paste entries are
    // disabled without that call.
    const bool canPaste = writable && Clipboard::canPaste();
    // A copy of the address: the reveal and terminal entries act on the folder the menu was built
    // for, even if the tab has moved on since.
    const QUrl folder = tab.url();
    // Wraps an action so that it runs only while AppState is alive. The wrapper owns both the
    // guard and the action, so nothing in it refers to this function's locals.
    const auto run = [state](std::function<void(AppState&)> act) {
        return [state, act = std::move(act)] {
            if (state)
                act(*state);
        };
    };
    menu->item(QStringLiteral("New Folder…"), writable, run([](AppState& on) { on.setSheet(SheetKind::newFolder); }));
    menu->item(QStringLiteral("New Text File"), writable, run([](AppState& on) { on.files().newTextFile(); }));
    menu->separator();
    menu->item(QStringLiteral("Paste"), canPaste, run([](AppState& on) { on.clipboard().paste(false); }));
    menu->item(QStringLiteral("Move Items Here"), canPaste, run([](AppState& on) { on.clipboard().paste(true); }));
    menu->separator();
    menu->item(QStringLiteral("Select All"), true, run([](AppState& on) { on.selection().selectAll(); }));
    menu->item(QStringLiteral("Advanced Selection…"), true,
               run([](AppState& on) { on.setSheet(SheetKind::advancedSelect); }));
    menu->separator();
    toggleHiddenFiles(*menu, state, app.showHidden());
    // The reference is kept only to set the check mark below, before another entry is added. This
    // entry shows its setting by the mark and keeps its title, unlike the hidden files entry
    // above.
    MenuEntry& packages = menu->item(QStringLiteral("Show Package Contents"), true, run([](AppState& on) {
        on.setShowPackageContents(!on.showPackageContents());
        on.save();
    }));
    packages.state = app.showPackageContents() ? Qt::Checked : Qt::Unchecked;
    menu->item(QStringLiteral("Calculate Folder Sizes"), true,
               run([](AppState& on) { on.selection().calculateFolderSizes(); }));
    menu->item(QStringLiteral("Refresh"), true, run([](AppState& on) { on.refreshAll(); }));
    menu->separator();
    menu->item(QString::fromUtf8(kRevealInFileManagerTitle), true, [folder] { FileManagerReveal::showItems({folder}); });
    menu->item(QStringLiteral("Open in Terminal"), true, [folder] { FileOps::openInTerminal(folder); });
    return menu;
}

// Builds the menu for the empty space of a server folder. New Folder is always enabled here, as no
// writable test is made.
std::shared_ptr<MenuModel> serverBackgroundMenu(AppState& app, TabModel& tab)
{
    auto menu = std::make_shared<MenuModel>();
    menu->setIcons(true);
    QPointer<AppState> state(&app);
    // Refresh goes to the tab itself and not through AppState, so the tab needs its own guard: if
    // it is closed first, the action does nothing.
    QPointer<TabModel> shown(&tab);
    // A server takes files, not text or pictures.
    const bool serverPaste = !Clipboard::pasteboardFileURLs().isEmpty();
    menu->item(QStringLiteral("New Folder…"), true, [state] {
        if (state)
            state->setSheet(SheetKind::newFolder);
    });
    menu->item(QStringLiteral("Paste"), serverPaste, [state] {
        if (state)
            state->clipboard().paste(false);
    });
    menu->separator();
    menu->item(QStringLiteral("Select All"), true, [state] {
        if (state)
            state->selection().selectAll();
    });
    toggleHiddenFiles(*menu, state, app.showHidden());
    // Only this tab: the server is asked again, no other folder.
    menu->item(QStringLiteral("Refresh"), true, [shown] {
        if (shown)
            shown->reload();
    });
    menu->separator();
    // The address is copied into the action now, so a tab that moves on before the click does not
    // change what is copied.
    menu->item(QStringLiteral("Copy Address"), true, [state, folder = tab.url()] {
        if (state)
            copyServerAddress(folder, *state);
    });
    return menu;
}

// Builds the menu for items selected on a server. Each action that works on the items carries its
// own copy of `urls`, so a later change of selection does not alter what it acts on.
std::shared_ptr<MenuModel> serverItemMenu(AppState& app, const QList<QUrl>& urls)
{
    auto menu = std::make_shared<MenuModel>();
    menu->setIcons(true);
    QPointer<AppState> state(&app);
    menu->item(QStringLiteral("Open"), true, [state, urls] {
        if (state)
            state->opening().openSelection(urls, false);
    });
    // This dereference comes before the dual pane test, so the other side must have an active tab
    // even when a single pane is shown.
    const TabModel& other = *app.pane(app.otherSide()).activeTab();
    // The other pane's folder is tried as a plain folder first, then as a server folder. If it is
    // neither, the copy entry is left out rather than disabled.
    std::optional<QUrl> destination = other.plainFolderURL();
    if (!destination)
        destination = other.serverFolderURL();
    if (app.dualPane() && destination) {
        // The title follows the destination: a plain folder makes it a download, another server
        // folder a copy. The transfer call is the same for both.
        const bool toServer = ServerBrowser::serverLocation(*destination).has_value();
        menu->item(toServer ? QStringLiteral("Copy to Other Pane") : QStringLiteral("Download to Other Pane"), true,
                   [state, urls, folder = *destination] {
                       if (state)
                           state->transfers().transfer(urls, folder, false);
                   });
    }
    menu->separator();
    // Rename is offered for exactly one item. With none or several the entry is missing.
    if (urls.size() == 1)
        menu->item(QStringLiteral("Rename"), true, [state, urls] {
            if (state)
                state->renaming().beginRename(urls);
        });
    menu->item(QStringLiteral("New Folder…"), true, [state] {
        if (state)
            state->setSheet(SheetKind::newFolder);
    });
    menu->separator();
    // The test protects `first()`, which must not be called on an empty list. With three items
    // selected, only the first one's address is copied.
    if (!urls.isEmpty())
        menu->item(QStringLiteral("Copy Address"), true, [state, first = urls.first()] {
            if (state)
                copyServerAddress(first, *state);
        });
    menu->separator();
    // The server actions ask before anything is deleted: a server has no Trash.
    menu->item(QStringLiteral("Delete from Server…"), true, [state, urls] {
        if (state)
            state->servers().serverActions().remove(*state, urls);
    });
    return menu;
}

// Puts the address of a server item on the clipboard and shows a notice with it. Both server menus
// end up here.
void copyServerAddress(const QUrl& url, AppState& app)
{
    // Without an address the function returns before the clipboard is cleared, so what the user
    // had copied stays there and no notice appears.
    const std::optional<QString> address = ServerBrowser::address(url);
    if (!address)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(*address);
    // Each notice gets a fresh id. Only the title is localized; the address is shown exactly as it
    // was copied.
    app.showNotice({QUuid::createUuid(), localized(QStringLiteral("Address copied")), *address, std::nullopt, false},
                   kAddressNoticeSeconds);
}

} // namespace tarnwick::FileContextMenu
