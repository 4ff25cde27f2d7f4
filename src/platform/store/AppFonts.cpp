/*
 * Loads the program's own fonts into Qt: registerAll() lists folder(), filters the names by
 * extension and collects the paths that Qt accepted.
 */
#include "platform/store/AppFonts.h"

#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/store/XdgFolders.h"

#include <QFontDatabase>

#include <algorithm>

namespace tarnwick::AppFonts {

QString folder()
{
    return XdgFolders::dataHome() + QStringLiteral("/Tarnwick/fonts");
}

QStringList registerAll()
{
    static const QStringList extensions{QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc")};
    const QString fonts = folder();
    QStringList registered;
    for (const QString& name : directoryContents(fonts).names) {
        if (!extensions.contains(pathExtension(name).toLower()))
            continue;
        const QString path = fonts + u'/' + name;
        // The answer is a font id from 0 up, or -1 when the file could not be loaded.
        if (QFontDatabase::addApplicationFont(path) >= 0)
            registered.append(path);
    }
    return registered;
}

} // namespace tarnwick::AppFonts
