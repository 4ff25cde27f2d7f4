// The file menu of selected items.

#include "ui/fileviews/FileContextMenu.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/opening/OpeningPlan.h"
#include "core/fileops/FileOpsLinks.h"
#include "core/files/FinderTags.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/desktop/ApplicationsToOpen.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "remote/lucidlink/LucidLink.h"
#include "state/AppState.h"
#include "state/archives/ArchiveCommands.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/files/FileCommands.h"
#include "state/opening/OpeningCommands.h"
#include "state/opening/RevealCommands.h"
#include "state/opening/ViewHandlers.h"
#include "state/rename/RenameCommands.h"
#include "state/selection/SelectionCommands.h"
#include "state/sharing/Sharing.h"
#include "state/tools/ToolTabs.h"
#include "state/transfers/TransferCommands.h"
#include "ui/alerts/WarningAlert.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>

#include <algorithm>

namespace tarnwick::FileContextMenu {
namespace {

QSet<QUrl> setOf(const QList<QUrl>& urls)
{
    // Doubles fall together and the order is lost, so this serves to set a selection; the commands
    // that take a list get `urls` itself.
    return QSet<QUrl>(urls.cbegin(), urls.cend());
}

void putTextOnClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// An application's icon, made once per entry for the whole process.
QIcon applicationIcon(const DesktopApplication& application)
{
    // An empty icon is kept too, so an application without one is not looked up again. The key is
    // the entry alone: a changed icon does not show until the process restarts.
    static QHash<QUrl, QIcon> icons;
    if (const auto known = icons.constFind(application.entry); known != icons.cend())
        return *known;
    QIcon icon;
    // An absolute path is loaded as a file, another text is looked up as a name in the icon theme,
    // and an empty one leaves the icon null.
    if (QFileInfo(application.icon).isAbsolute())
        icon = QIcon(application.icon);
    else if (!application.icon.isEmpty())
        icon = QIcon::fromTheme(application.icon);
    icons.insert(application.entry, icon);
    return icon;
}

// The parameters are taken by value because the coroutine outlives the click that started it: they
// live in its frame until it ends, though the caller drops the task. The state must exist on
// entry, where it is used untested, but may be destroyed during the wait, so it is tested again
// before the refresh. The command's result is not looked at; the refresh follows in either case.
QCoro::Task<> trashThenRefresh(QPointer<AppState> app, QList<QUrl> urls)
{
    auto trashing = app->files().trash(std::move(urls));
    co_await trashing;
    if (app)
        app->refreshAll();
}

// Keeps the same rules as `trashThenRefresh`: values in the frame, a living state on entry, a new
// test after the wait.
QCoro::Task<> deleteThenRefresh(QPointer<AppState> app, QList<QUrl> urls)
{
    auto deleting = app->files().deletePermanently(std::move(urls));
    co_await deleting;
    if (app)
        app->refreshAll();
}

// The clipboard is touched only once the link text is there; on failure it keeps what it held and
// a warning tells why. The window is a `QPointer`, as it may close while the answer is awaited.
QCoro::Task<> copyLucidLinks(QList<QUrl> urls, QPointer<QWidget> window)
{
    auto asking = LucidLink::linkText(std::move(urls));
    const std::optional<QString> text = co_await asking;
    if (text) {
        putTextOnClipboard(*text);
        co_return;
    }
    showWarning(window, localized(QStringLiteral("Couldn’t get the link from Lucid.")),
                localized(QStringLiteral("Make sure the Lucid app is running and the filespace is connected.")));
}

// Serves both directions. An empty list of problems means success and stays silent; otherwise the
// warning shows one problem to a line.
QCoro::Task<> setLucidPin(bool pinned, QList<QUrl> urls, QPointer<QWidget> window)
{
    auto pinning = LucidLink::pin(std::move(urls), pinned);
    const QStringList problems = co_await pinning;
    if (problems.isEmpty())
        co_return;
    showWarning(window, pinned ? localized(QStringLiteral("Couldn’t pin.")) : localized(QStringLiteral("Couldn’t unpin.")),
                problems.join(u'\n'));
}

// Row 18: the Lucid entries, the Drive link, or the share entry.
void linkEntries(MenuModel& menu, AppState& app, TabModel& tab, const QList<QUrl>& urls, const Facts& facts,
                 QPointer<QWidget> window)
{
    // The cases exclude one another, in the order in which `gather` fills the facts: three Lucid
    // entries, else one Drive entry, else one share entry, else nothing. The title's singular or
    // plural follows the number of items.
    const bool one = urls.size() == 1;
    if (facts.lucid) {
        menu.item(one ? QStringLiteral("Copy Lucid Link") : QStringLiteral("Copy Lucid Links"), true,
                  [urls, window] { copyLucidLinks(urls, window); });
        for (const bool pinned : {true, false})
            menu.item(pinned ? QStringLiteral("Pin in Lucid") : QStringLiteral("Unpin in Lucid"), true,
                      [pinned, urls, window] { setLucidPin(pinned, urls, window); });
        return;
    }
    if (facts.driveLinks) {
        // The links were already found when the facts were gathered, so the click only copies the
        // joined text, one link to a line.
        menu.item(one ? QStringLiteral("Copy Google Drive Link") : QStringLiteral("Copy Google Drive Links"), true,
                  [links = facts.driveLinks->join(u'\n')] { putTextOnClipboard(links); });
        return;
    }
    if (!facts.share)
        return;
    using Kind = ShareService::LinkStatus::Kind;
    // The status is that of the first item alone, as `gather` asks for no other. With five files
    // clicked, the Drive share entry below also selects and shares just the first.
    const Kind kind = facts.share->kind;
    switch (kind) {
    case Kind::onLucidFilespace:
        // Colleagues on the same filespace open the same paths.
        menu.item(QStringLiteral("Copy Link for Colleagues"), true, [urls] { FileOps::copyPaths(urls); });
        return;
    case Kind::driveSyncing:
        // The entry stays enabled although there is no link to copy yet: the click explains the
        // wait, and the clipboard is left as it was.
        menu.item(QStringLiteral("Copy Share Link (Drive still syncing)"), true, [window] {
            showWarning(window, localized(QStringLiteral("Google Drive is still uploading this file.")),
                        localized(QStringLiteral("The link will be ready when sync finishes. Nothing was sent.")));
        });
        return;
    case Kind::link:
    case Kind::notOnDrive:
        menu.item(kind == Kind::link ? QStringLiteral("Copy Share Link") : QStringLiteral("Copy Share Link (upload to Drive)"),
                  true, [app = QPointer<AppState>(&app), tab = QPointer<TabModel>(&tab), first = urls.first()] {
                      if (!app || !tab)
                          return;
                      tab->setSelection({first});
                      app->sharing().shareSelection({first}, ShareDestination::googleDrive);
                  });
        return;
    }
}

} // namespace

// No tag means clearing: every path gets an empty tag list. A tag works as a switch for the whole
// group: it is removed only when all the files carry it, else added to all. With three files of
// which two carry it, the first click tags the third and the second click takes it off all three.
// The tags are read from the files at the click, not from the facts the menu was built with.
void applyTag(std::optional<FinderTag> tag, const QList<QUrl>& urls, AppState& app)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(localPath(url));
    if (!tag) {
        for (const QString& path : std::as_const(paths))
            setFinderTags({}, path);
    } else {
        const QString name = tag->rawValue();
        if (std::ranges::all_of(paths, [&](const QString& path) { return finderTags(path).contains(name); }))
            removeFinderTag(name, paths);
        else
            addFinderTag(name, paths);
    }
    app.refreshAll();
}

void transferToOtherPane(AppState& app, const QList<QUrl>& urls, bool move)
{
    // Read at the click, so the items go to the folder the other pane shows then, not the one it
    // showed when the menu opened. Without a plain folder there, nothing is transferred.
    const std::optional<QUrl> destination = app.pane(app.otherSide()).activeTab()->plainFolderURL();
    if (destination)
        app.transfers().transfer(urls, *destination, move);
}

void openWithMenu(MenuModel& menu, AppState& app, const QList<QUrl>& urls)
{
    QPointer<AppState> state(&app);
    if (!urls.isEmpty()) {
        // Only the first item decides which applications are listed, but the chosen one is given
        // all the items. With a picture first and a text second, the list is the picture's. An
        // empty list of items skips this part and leaves "Other…" alone.
        menu.deferred<QList<DesktopApplication>>(
            [first = urls.first()] { return applicationsToOpen(first); },
            [state, urls](MenuModel& found, QList<DesktopApplication> applications) {
                for (const DesktopApplication& application : applications) {
                    QString title = application.name;
                    // Cuts the four characters of the suffix: "Viewer.app" is shown as "Viewer".
                    if (title.endsWith(QStringLiteral(".app")))
                        title.chop(4);
                    // An application's name is shown as it is, never translated.
                    MenuEntry& entry = found.item(QString(), true, [state, urls, entry = application.entry] {
                        // The application is started from the callback and with the list handed to
                        // it, not with `urls`, as the opening command may first have to extract
                        // entries. The desktop entry is copied into both closures, since the
                        // loop's list is gone by then.
                        if (state)
                            state->opening().extractingEntries(urls, [entry](const QList<QUrl>& local) {
                                Workspace::openWith(entry, local);
                            });
                    });
                    entry.title = title;
                    entry.image = applicationIcon(application);
                    entry.iconColumn = true;
                }
                found.separator();
            });
    }
    menu.item(QStringLiteral("Other…"), true, [state, urls] {
        if (state)
            state->opening().openWithChosenApplication(urls);
    });
}

void moreMenu(MenuModel& menu, const std::optional<QUrl>& destination, const QList<QUrl>& urls, AppState& app)
{
    QPointer<AppState> state(&app);
    // Without a destination folder there is nowhere to put an alias, so the entry is left out.
    if (destination)
        menu.item(QStringLiteral("Make Alias"), true, [state, urls, folder = *destination] {
            // Making the aliases needs no state, so it happens even when the state is gone; only
            // the refresh depends on it.
            FileOps::makeAliases(urls, folder);
            if (state)
                state->refreshAll();
        });
    // The command refreshes every tab once the flags are flipped.
    menu.item(QStringLiteral("Toggle Hidden Flag"), true, [state, urls] {
        if (state)
            state->files().toggleHidden(urls);
    });
}

void deleteMenu(MenuModel& menu, AppState& app, const QList<QUrl>& urls, TabModel& tab)
{
    QPointer<AppState> state(&app);
    QPointer<TabModel> shown(&tab);
    // The command asks its own question before anything is deleted.
    menu.item(QStringLiteral("Delete Immediately"), true, [state, urls] {
        if (state)
            deleteThenRefresh(state, urls);
    });
    menu.item(QStringLiteral("Shred…"), true, [state, shown, urls] {
        if (!state || !shown)
            return;
        // `shredSelection` takes no list and works on the selection, so the clicked items must be
        // selected first. Without this step it would act on whatever is selected by then. That is
        // also why the entry needs the tab to be alive.
        shown->setSelection(setOf(urls));
        state->files().shredSelection();
    });
}

// Builds the menu from facts gathered beforehand, so which entries appear is settled here, while
// their actions run later. The closures therefore hold copies of `urls` and guarded pointers,
// never references to the parameters. The order of the groups, each ended by a separator, is the
// order on screen.
std::shared_ptr<MenuModel> itemMenu(AppState& app, TabModel& tab, const QList<QUrl>& urls, const Facts& facts,
                                    QPointer<QWidget> window)
{
    // A tab on a server gets a menu of its own; this comes first, so the facts are not used for
    // it.
    if (ServerBrowser::serverLocation(tab.url()))
        return serverItemMenu(app, urls);
    auto menu = std::make_shared<MenuModel>();
    menu->setIcons(true);
    QPointer<AppState> state(&app);
    QPointer<TabModel> shown(&tab);
    // Empty for no items as well as for several, so the entries that need exactly one item test
    // just this.
    const std::optional<QUrl> single = urls.size() == 1 ? std::optional(urls.first()) : std::nullopt;
    const std::optional<QUrl> plainFolder = tab.plainFolderURL();
    const bool insideArchive = ArchiveBrowser::split(tab.url()).has_value();
    // Every entry checks that the state and the tab are still there.
    const auto run = [state, shown](std::function<void(AppState&, TabModel&)> act) {
        // Wraps an action so that it does nothing once the state or the tab is gone. The action
        // gets both as references that are valid for the call only; one that goes on waiting, such
        // as moving to the trash, has to make its own guarded pointer.
        return [state, shown, act = std::move(act)] {
            if (state && shown)
                act(*state, *shown);
        };
    };
    // For commands and sheets that read the tab's selection instead of taking a list: it makes the
    // clicked items the selection again, in case it changed while the menu was open. It has to run
    // before the sheet is set.
    const auto selecting = [urls](TabModel& on) { on.setSelection(setOf(urls)); };

    menu->tags(facts.tags, [state, urls](std::optional<FinderTag> tag) {
        if (state)
            applyTag(tag, urls, *state);
    });
    menu->separator();

    // Open.
    menu->item(QStringLiteral("Open"), true,
               run([urls](AppState& on, TabModel&) { on.opening().openSelection(urls, false); }));
    menu->submenu(QStringLiteral("Open With"), [state, urls](MenuModel& submenu) {
        if (state)
            openWithMenu(submenu, *state, urls);
    });
    // One folder among the items is enough, as `gather` stops at the first it finds; the two
    // commands are still given all the items.
    if (facts.enterableFolder) {
        menu->item(QStringLiteral("Open in New Tab"), true,
                   run([urls](AppState& on, TabModel&) { on.opening().openInNewTabs(urls); }));
        menu->item(QStringLiteral("Open in Other Pane"), true,
                   run([urls](AppState& on, TabModel&) { on.opening().openInOtherPane(urls); }));
    }
    menu->separator();

    // Media.
    menu->item(QStringLiteral("Quick Look"), true, run([selecting](AppState& on, TabModel& in) {
                   selecting(in);
                   on.selection().quickLook(*on.pane(on.activeSide()).activeTab());
               }));
    // `gather` looks at the first 20 items at most, so a sequence frame further down does not
    // bring up this entry.
    if (facts.sequence)
        menu->item(QStringLiteral("Play Sequence…"), true,
                   run([](AppState& on, TabModel&) { on.selection().playSequence(); }));
    if (single) {
        // Whether the item is an image is read from its row among the selected ones. An item that
        // is not in the tab's selection gets no entry, even if it is a picture.
        const QList<FileItem> selected = tab.selectedItems();
        if (std::ranges::any_of(selected, [&](const FileItem& item) { return item.url == *single && item.isImage; }))
            menu->item(QStringLiteral("Annotate Image…"), true, run([picture = *single](AppState& on, TabModel&) {
                           on.setEditorTarget(picture);
                           on.setSheet(SheetKind::imageEditor);
                       }));
    }
    if (facts.video) {
        // Both tools get one video. `gather` searches from the end, so among a.mov, b.txt and
        // c.mp4 it is c.mp4.
        for (const ToolTab::Kind kind : {ToolTab::Kind::splitVideo, ToolTab::Kind::studio})
            menu->item(kind == ToolTab::Kind::splitVideo ? QStringLiteral("Split Video…") : QStringLiteral("Edit in Studio…"),
                       true, run([kind, video = *facts.video](AppState& on, TabModel&) {
                           on.toolTabs().openToolTab(kind, QList<QUrl>{video}, std::nullopt);
                       }));
    }

    // Fonts, from the font manager once it is there; none inside an archive.
    if (!insideArchive && app.handlers().fontMenuEntries())
        app.handlers().fontMenuEntries()(*menu, urls);

    // Archives; the extract commands act on the selection, which is `urls`.
    if (facts.archives > 0) {
        // `archives` counts names, while `archiveFile` is the first of them that is no folder on
        // disk. A folder with an archive's name thus brings up the extract entries but not this
        // one.
        if (!insideArchive && facts.archiveFile)
            menu->item(QStringLiteral("Open Archive as Folder"), true, run([archive = *facts.archiveFile](AppState& on, TabModel&) {
                           on.pane(on.activeSide()).activeTab()->navigate(archive, true);
                       }));
        // Extracting needs a real folder to write to, so a tab without one, such as a list of
        // results, offers none of these.
        if (plainFolder) {
            menu->item(QStringLiteral("Extract Here"), true,
                       run([](AppState& on, TabModel&) { on.archives().extractHere(); }));
            if (facts.archives >= 2)
                menu->item(QStringLiteral("Extract All into One Folder"), true,
                           run([](AppState& on, TabModel&) { on.archives().extractAllIntoOneFolder(); }));
            menu->item(QStringLiteral("Extract into This Folder"), true,
                       run([](AppState& on, TabModel&) { on.archives().extractIntoThisFolder(); }));
            menu->item(QStringLiteral("Extract To…"), true,
                       run([](AppState& on, TabModel&) { on.archives().extractTo(); }));
        }
    }
    menu->separator();

    // Clipboard and links.
    menu->item(QStringLiteral("Cut"), true, run([](AppState& on, TabModel&) { on.clipboard().cutSelection(); }));
    // Takes the list itself, unlike "Cut" above, which works on the selection.
    menu->item(QStringLiteral("Copy"), true,
               run([urls](AppState& on, TabModel&) { on.opening().copyToPasteboard(urls); }));
    menu->item(QStringLiteral("Copy Path"), true, [urls] { FileOps::copyPaths(urls); });
    linkEntries(*menu, app, tab, urls, facts, window);
    menu->item(QStringLiteral("Copy to Other Pane"), true,
               run([urls](AppState& on, TabModel&) { transferToOtherPane(on, urls, false); }));
    menu->item(QStringLiteral("Move to Other Pane"), true,
               run([urls](AppState& on, TabModel&) { transferToOtherPane(on, urls, true); }));
    menu->separator();

    // Editing.
    if (single)
        menu->item(QStringLiteral("Rename"), true,
                   run([urls](AppState& on, TabModel&) { on.renaming().beginRename(urls); }));
    menu->item(QStringLiteral("Batch Rename…"), true, run([selecting](AppState& on, TabModel& in) {
                   selecting(in);
                   on.setSheet(SheetKind::batchRename);
               }));
    if (plainFolder) {
        // Both commands refresh every tab themselves.
        menu->item(QStringLiteral("Duplicate"), true,
                   run([urls](AppState& on, TabModel&) { on.files().duplicate(urls); }));
        // The folder is the one the tab showed when the menu was built; moving on in the tab
        // before the click does not change where the archive goes.
        menu->item(QStringLiteral("Compress to ZIP"), true,
                   run([urls, folder = *plainFolder](AppState& on, TabModel&) { on.archives().zip(urls, folder); }));
    }
    menu->item(single ? QStringLiteral("Edit Comment…") : QStringLiteral("Set Comment for All…"), true,
               run([selecting](AppState& on, TabModel& in) {
                   selecting(in);
                   on.setSheet(SheetKind::comment);
               }));
    menu->separator();

    // Places.
    if (tab.virtualTitle())
        menu->item(QStringLiteral("Show in Enclosing Folder"), true,
                   run([urls](AppState& on, TabModel& in) { on.revealing().showInEnclosingFolder(in, urls); }));
    // Needs neither the state nor the tab, so it is not wrapped in `run`. An empty list gives a
    // beep instead of an empty request to the file manager.
    menu->item(QString::fromUtf8(kRevealInFileManagerTitle), true, [urls] {
        if (urls.isEmpty())
            systemBeep();
        else
            FileManagerReveal::showItems(urls);
    });
    menu->item(QStringLiteral("Open in Terminal"), true, [urls] {
        if (urls.isEmpty())
            return;
        const QUrl& first = urls.first();
        // Only the first item counts: a folder is opened itself, a file by the folder it lies in,
        // so /data/notes.txt opens /data.
        FileOps::openInTerminal(Opening::isFolderURL(first) ? first : fileURL(parentPath(first)));
    });
    // The folder goes along as an optional, so `moreMenu` decides by itself whether "Make Alias"
    // can be offered.
    menu->submenu(QStringLiteral("More"), [state, plainFolder, urls](MenuModel& submenu) {
        if (state)
            moreMenu(submenu, plainFolder, urls, *state);
    });
    menu->separator();

    // Removing.
    menu->item(QStringLiteral("Move to Trash"), true, run([urls](AppState& on, TabModel&) {
                   // The coroutine gets a guarded pointer made from the reference, which may not
                   // outlive this call.
                   trashThenRefresh(QPointer<AppState>(&on), urls);
               }));
    // Both pointers are tested before the submenu is filled, as `deleteMenu` takes references; its
    // entries then guard themselves anew.
    menu->submenu(QStringLiteral("Delete Permanently"), [state, shown, urls](MenuModel& submenu) {
        if (state && shown)
            deleteMenu(submenu, *state, urls, *shown);
    });
    return menu;
}

} // namespace tarnwick::FileContextMenu
