/*
 * Turns a path and two flags into an icon by looking names up in the current theme. Both icon
 * getters run the one-time theme setup first, so callers need not. Lookups fall from narrow to
 * broad: a desktop entry without a usable icon is handled like any other file, and a missing MIME
 * icon gives way to the generic one.
 */
#include "platform/desktop/WorkspaceIcons.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/store/XdgFolders.h"

#include <QMimeDatabase>

namespace tarnwick::WorkspaceIcons {
namespace {

// The `Icon=` value of a desktop entry's main group; empty when it has none.
QString desktopEntryIcon(const QString& path)
{
    return desktopEntryKeys(path).value_or(QHash<QString, QString>()).value(QStringLiteral("Icon"));
}

QIcon named(const QString& icon)
{
    // An absolute `Icon=` names the picture's file itself.
    return icon.startsWith(u'/') ? QIcon(icon) : QIcon::fromTheme(icon);
}

} // namespace

QString iconThemeName(const QString& named)
{
    return named.isEmpty() || named == u"hicolor" ? QStringLiteral("Adwaita") : named;
}

void useIconTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The user's own folder leads and Qt's earlier paths come last; removeDuplicates keeps the
    // first of equal paths, so this order survives.
    QStringList paths{XdgFolders::dataHome() + QStringLiteral("/icons")};
    for (const QString& folder : XdgFolders::dataDirs())
        paths.append(folder + QStringLiteral("/icons"));
    paths.append(QIcon::themeSearchPaths());
    paths.removeDuplicates();
    QIcon::setThemeSearchPaths(paths);
    const QString theme = iconThemeName(QIcon::themeName());
    // Differs only when the name was empty or "hicolor"; a theme such as "breeze" maps to itself
    // and stays as set.
    if (theme != QIcon::themeName()) {
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    }
}

QIcon forFile(const QString& path, bool isFolder, bool isPackage)
{
    useIconTheme();
    if (isFolder)
        return QIcon::fromTheme(isPackage ? QStringLiteral("package-x-generic") : QStringLiteral("folder"));
    if (path.endsWith(QLatin1String(".desktop"))) {
        const QString icon = desktopEntryIcon(path);
        if (!icon.isEmpty() && !named(icon).isNull())
            return named(icon);
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QIcon specific = QIcon::fromTheme(type.iconName());
    return specific.isNull() ? QIcon::fromTheme(type.genericIconName()) : specific;
}

QIcon folder()
{
    useIconTheme();
    return QIcon::fromTheme(QStringLiteral("folder"));
}

} // namespace tarnwick::WorkspaceIcons
