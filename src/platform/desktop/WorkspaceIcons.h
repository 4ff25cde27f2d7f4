#pragma once

#include <QIcon>
#include <QString>

// The desktop's own icons for files, from the freedesktop icon theme.
//
// Contract:
// - `useIconTheme` makes sure an icon theme answers: Qt without a desktop
//   has no theme (offscreen) or only hicolor (X11), the fallback every
//   theme inherits, which holds no folder or document icons, and searches
//   only ":/icons", so the theme search paths become the "icons" folders of
//   the XDG data folders and, in those two cases, the theme is Adwaita with
//   hicolor behind it. Idempotent; main thread.
// - `forFile` takes path text: a folder gets "folder" (a package
//   "package-x-generic"), a ".desktop" application the icon its `Icon=`
//   entry names, anything else the icon of its MIME type by name, then the
//   type's generic icon. The file's contents are read only for a ".desktop"
//   file. The result may be a null icon when the theme has none.
// - Main thread (QIcon's theme lookup).
namespace tarnwick::WorkspaceIcons {

void useIconTheme();
// The theme `useIconTheme` settles on when Qt names `named`.
QString iconThemeName(const QString& named);

QIcon forFile(const QString& path, bool isFolder, bool isPackage);
// The icon of the folder content type.
QIcon folder();

} // namespace tarnwick::WorkspaceIcons
