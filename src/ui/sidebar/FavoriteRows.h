#pragma once

#include "ui/sidebar/SidebarRowSpec.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

namespace tarnwick {

namespace FavoriteRows {

// The symbol of a favourite folder: by its name anywhere ("Desktop",
// "Documents", "Downloads", "Applications"), then the home folder "house"
// and "/" "internaldrive", any other "folder".
QString symbol(const QUrl& folder);

// Whether a URL names a folder by its form alone (its path ends in "/").
bool isDirectoryPath(const QUrl& url);

// One row per favourite, in order: a folder row with its symbol, or a file
// row where `folders` (keyed by SidebarRow::flagKey) says it is no folder.
// A favourite not looked at yet shows as a folder until it is.
QList<SidebarRowSpec> rows(const QList<QUrl>& favorites, const QHash<QUrl, bool>& folders);

} // namespace FavoriteRows

} // namespace tarnwick
