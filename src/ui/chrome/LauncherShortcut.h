#pragma once

#include "core/files/NameDisplay.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace tarnwick {

class AppState;
class MenuModel;
struct DropKeys;

// What a shortcut of the launcher does, apart from how it looks: its kind,
// its tip, its click, files dropped on it and its context menu.
//
// Contract:
// - A folder opens in the active pane's active tab with history, then the
//   settings are saved; a file opens with its desktop application.
// - An application starts only as the trusted-launcher rule allows
//   (ApplicationLaunch); otherwise the notice "“<name>” is not a trusted
//   launcher, so it was not started." is shown and nothing is opened. The
//   same holds for an AppImage that is not executable, whatever its kind. A
//   bundle named ".app" is an application by its name and opens as a folder
//   here, taking no drops.
// - Files dropped on an application start it with them; on a folder they
//   go to TransferCommands::dropFiles; a file takes none.
// - Main thread; the state outlives every call and menu action.
namespace LauncherShortcut {

inline constexpr double kNoticeSeconds = 6;

ShortcutKind kind(const QUrl& url);
// The tip and accessible text of a shortcut of that kind, localised.
QString toolTip(const QUrl& url, ShortcutKind kind);
// Whether files dropped on the shortcut can be taken at all.
bool takesDrops(const QUrl& url, ShortcutKind kind);

void open(AppState& app, const QUrl& url, ShortcutKind kind);
// Whether the drop was taken.
bool drop(AppState& app, const QUrl& url, ShortcutKind kind, const QList<QUrl>& files, const DropKeys& keys);
void buildMenu(MenuModel& menu, AppState& app, const QUrl& url, ShortcutKind kind);

} // namespace LauncherShortcut
} // namespace tarnwick
