/*
 * Decides what a launcher shortcut does, as free functions that keep no state and get the URL and
 * kind from the caller. Clicks, drops and the menu's open entry lead to the same few routes:
 * starting an application, navigating a pane, opening a file with the desktop, or transferring
 * files into a folder. Whether something can be started is asked of TrustedLauncher on each call,
 * apart from the kind.
 */
#include "ui/chrome/LauncherShortcut.h"

#include "core/files/FolderPaths.h"
#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/desktop/ApplicationLaunch.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/desktop/TrustedLauncher.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"
#include "state/transfers/TransferCommands.h"
#include "ui/menus/MenuModel.h"

namespace tarnwick::LauncherShortcut {
namespace {

// An application file the desktop starts (an entry or an AppImage), as
// against a bundle that is an application by its name only.
bool isStartable(const QUrl& url) { return TrustedLauncher::kind(localPath(url)) != TrustedLauncher::Kind::other; }

// Starts the application, or tells why it did not.
bool start(AppState& app, const QUrl& url, const QList<QUrl>& files)
{
    // Both clicks and drops come through here, so a refused start shows the same notice for
    // either. The false result also makes a drop count as not taken.
    if (ApplicationLaunch::start(url, files))
        return true;
    AppNotice notice;
    notice.title = localized(QStringLiteral("Shortcut Bar"));
    notice.text = localized(QStringLiteral("“%1” is not a trusted launcher, so it was not started."))
                      .arg(displayName(url));
    notice.failed = true;
    app.showNotice(notice, kNoticeSeconds);
    return false;
}

void openInPane(AppState& app, const QUrl& url)
{
    app.pane(app.activeSide()).activeTab()->navigate(url, true);
    app.save();
}

} // namespace

ShortcutKind kind(const QUrl& url) { return shortcutKind(url); }

QString toolTip(const QUrl& url, ShortcutKind kind)
{
    const QString path = displayText(nativePath(url));
    switch (kind) {
    case ShortcutKind::folder:
        return localized(QStringLiteral("%1 — click to open in the active pane, drop files to copy them here")).arg(path);
    case ShortcutKind::application:
        return localized(QStringLiteral("%1 — click to launch, drop files to open them with it")).arg(appDisplayName(url));
    case ShortcutKind::file: return path;
    }
    // Reached only by a value outside the enumeration, as each named kind returns above.
    return path;
}

bool takesDrops(const QUrl& url, ShortcutKind kind)
{
    return kind == ShortcutKind::folder || (kind == ShortcutKind::application && isStartable(url));
}

void open(AppState& app, const QUrl& url, ShortcutKind kind)
{
    // Asked before the kind, so a startable item that counts as a file is started rather than
    // opened. The return stands even when the start fails, so a refused launcher is never passed
    // on to the desktop or a pane.
    if (isStartable(url)) {
        start(app, url, {});
        return;
    }
    if (kind == ShortcutKind::file) {
        Workspace::open(url);
        return;
    }
    // Folders get here, and so do applications by name only that cannot be started.
    openInPane(app, url);
}

bool drop(AppState& app, const QUrl& url, ShortcutKind kind, const QList<QUrl>& files, const DropKeys& keys)
{
    // Checked again here because the icon passes on a drop without asking first.
    if (files.isEmpty() || !takesDrops(url, kind))
        return false;
    // The transfer's own answer is returned, so a drop it turns down is reported as not taken.
    if (kind == ShortcutKind::folder)
        return app.transfers().dropFiles(files, url, keys);
    return start(app, url, files);
}

void buildMenu(MenuModel& menu, AppState& app, const QUrl& url, ShortcutKind kind)
{
    const bool folder = kind == ShortcutKind::folder;
    // The actions run after this function has returned, so they hold copies of the URL and kind.
    // The state is held by reference and must still exist then.
    menu.item(folder ? QStringLiteral("Open in Pane") : QStringLiteral("Open"), true,
              [&app, url, kind] { open(app, url, kind); });
    if (folder) {
        menu.item(QStringLiteral("Open in Other Pane"), true,
                  [&app, url] { app.pane(app.otherSide()).activeTab()->navigate(url, true); });
        menu.item(QStringLiteral("Open in New Tab"), true, [&app, url] { app.pane(app.activeSide()).openTab(url); });
    }
    menu.separator();
    menu.item(QString::fromUtf8(kRevealInFileManagerTitle), true, [url] { FileManagerReveal::showItems({url}); });
    // The size is read when the action runs, so the item goes to the end of the favorites as they
    // are then.
    menu.item(QStringLiteral("Add to Favorites"), true,
              [&app, url] { app.sidebar().insertFavorites({url}, app.sidebar().favorites().size()); });
    menu.separator();
    menu.item(QStringLiteral("Remove from Bar"), true, [&app, url] { app.bars().removeLauncherItem(url); });
}

} // namespace tarnwick::LauncherShortcut
