/*
 * Turns the favourites into row descriptions and picks the icon of each folder. `rows` goes by the
 * form of the URL first and by the caller's map of answers second, and asks `symbol` only for
 * entries taken as folders.
 */
#include "ui/sidebar/FavoriteRows.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/NativePath.h"
#include "ui/sidebar/SidebarRow.h"

#include <QDir>

namespace tarnwick::FavoriteRows {

QString symbol(const QUrl& folder)
{
    static const QHash<QString, QString> byName{
        {QStringLiteral("Desktop"), QStringLiteral("menubar.dock.rectangle")},
        {QStringLiteral("Documents"), QStringLiteral("doc.text")},
        {QStringLiteral("Downloads"), QStringLiteral("arrow.down.circle")},
        {QStringLiteral("Applications"), QStringLiteral("app.badge")},
    };
    // The match is exact and minds case, so "desktop" falls through to the path tests.
    if (const auto found = byName.constFind(lastPathComponent(folder)); found != byName.constEnd())
        return *found;
    const QString path = standardizedPath(folder);
    if (path == standardizedPath(fileURL(QDir::homePath())))
        return QStringLiteral("house");
    if (path == u"/")
        return QStringLiteral("internaldrive");
    return QStringLiteral("folder");
}

bool isDirectoryPath(const QUrl& url)
{
    return url.path().endsWith(u'/');
}

QList<SidebarRowSpec> rows(const QList<QUrl>& favorites, const QHash<QUrl, bool>& folders)
{
    QList<SidebarRowSpec> specs;
    for (const QUrl& favorite : favorites) {
        SidebarRowSpec spec{.url = favorite};
        // Only a stored false leaves the icon unset, which makes a file row. A favourite
        // "notes.txt" with no entry yet gets the folder icon, and loses it once false is stored
        // for it.
        if (isDirectoryPath(favorite) || folders.value(SidebarRow::flagKey(favorite), true))
            spec.icon = symbol(favorite);
        specs.append(spec);
    }
    return specs;
}

} // namespace tarnwick::FavoriteRows
