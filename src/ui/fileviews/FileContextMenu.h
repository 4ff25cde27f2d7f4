#pragma once

#include "core/listing/DisplayRows.h"
#include "platform/mounts/MountTable.h"
#include "remote/sharing/ShareLinkStatus.h"
#include "ui/menus/MenuModel.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class TabModel;

// The context menus of a pane's file views: the file menu for selected
// items, the folder-background menu for empty space, and, behind a saved
// server, the server-background and server-item menus. Each is built
// afresh for one click as a themed menu whose entries call the commands of
// the application state; the caller shows it at the click.
//
// Contract:
// - Menus are built and their entries run on the main thread, after the
//   menu has closed; entries hold the state, the tab and the URLs they act
//   on. Commands that act on the active tab's selection rely on the caller
//   having made the selection equal to the URLs (the context-menu host
//   does). Entries that change files end by refreshing every tab, unless
//   the command they call refreshes itself.
// - What only the disk can tell about the items (their tags, which are
//   folders, videos or archives on disk, whether they lie on a filespace or
//   in the Drive folder) is gathered once per click by `gather`, off the
//   main thread; the menu is built from those facts, so a change on disk
//   while it is open changes nothing in it. The Open With submenu asks for
//   its applications on the thread pool when it opens.
// - Alerts of the menus' own actions are warnings shown window-modal over
//   the window the menu came from.
namespace FileContextMenu {

// Where a build looks beyond the state: the folder the desktop's sync
// clients keep their folders in (Drive's "GoogleDrive-…"), and the mount
// table that tells filespaces. Tests give their own.
struct Environment {
    QUrl cloudStorage;
    std::function<QList<MountEntry>()> mounts;

    // The home folder and the process's mount table.
    static Environment system();
};

// What one click's items are on disk, for the file menu.
struct Facts {
    QSet<QString> tags;            // the tag names any item carries
    bool enterableFolder = false;  // an item is a folder that is no archive by name
    bool sequence = false;         // an item of the first 20 is a frame of a sequence
    std::optional<QUrl> video;     // the last video of the items
    int archives = 0;              // items that are archives by name
    std::optional<QUrl> archiveFile; // the first of them that is a file on disk
    bool lucid = false;            // the Lucid tool is there and every item is on a filespace
    std::optional<QStringList> driveLinks; // when not lucid: every item's Drive link
    std::optional<ShareService::LinkStatus> share; // neither: the first item's share status
};

// Blocking; any thread. `rows` are the tab's rows, which the sequence test
// looks through.
Facts gather(const QList<QUrl>& urls, const DisplayRows& rows, const Environment& environment);

// The tests the entries' conditions use. All read the disk but isArchiveFile.
//
// A known archive extension, or a compound tar suffix ("a.tar.zst").
bool isArchiveFile(const QUrl& url);
// One of the video extensions; a ".ts" file only when its bytes 0 and 188
// are both 0x47 (an MPEG transport stream), read from a regular file.
bool isVideoFile(const QUrl& url);
// An image a sequence player plays: one of the single-frame formats (EXR,
// SXR, DPX, CIN), or a numbered frame of a sequence extension with another
// row of the same prefix and extension in `rows`.
bool isSequenceFrame(const QUrl& url, const DisplayRows& rows);
// Every URL lies on a filespace of `mounts` (true for none).
bool allOnLucidFilespace(const QList<QUrl>& urls, const QList<MountEntry>& mounts);

// The file menu of `urls` (the tab's selection, in display order) from
// their facts; behind a saved server the server-item menu instead.
std::shared_ptr<MenuModel> itemMenu(AppState& app, TabModel& tab, const QList<QUrl>& urls, const Facts& facts,
                                    QPointer<QWidget> window);
// The folder-background menu, or behind a saved server the
// server-background menu.
std::shared_ptr<MenuModel> backgroundMenu(AppState& app, TabModel& tab, QPointer<QWidget> window);
std::shared_ptr<MenuModel> serverBackgroundMenu(AppState& app, TabModel& tab);
std::shared_ptr<MenuModel> serverItemMenu(AppState& app, const QList<QUrl>& urls);

// The submenus' contents.
void openWithMenu(MenuModel& menu, AppState& app, const QList<QUrl>& urls);
void moreMenu(MenuModel& menu, const std::optional<QUrl>& destination, const QList<QUrl>& urls, AppState& app);
void deleteMenu(MenuModel& menu, AppState& app, const QList<QUrl>& urls, TabModel& tab);

// The tags row's pick: none clears every item's tags; a colour is taken
// from all when every item carries it, else given to those that lack it.
// Then every tab is refreshed.
void applyTag(std::optional<FinderTag> tag, const QList<QUrl>& urls, AppState& app);
// Copies or moves the items into the plain folder of the other side's
// active tab, looked up now; nothing when it has none.
void transferToOtherPane(AppState& app, const QList<QUrl>& urls, bool move);
// The remote address of the URL on the clipboard, and the notice "Address
// copied" for kAddressNoticeSeconds; nothing when it has none.
void copyServerAddress(const QUrl& url, AppState& app);
inline constexpr double kAddressNoticeSeconds = 2.5;

} // namespace FileContextMenu

} // namespace tarnwick
