/*
 * Reads a desktop entry into a table in one pass over its lines, with a flag that tells whether
 * the current line lies in the main group.
 */
#include "platform/desktop/DesktopEntry.h"

#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

namespace tarnwick {
namespace {

// A desktop entry is a few lines.
constexpr qint64 kMostEntryBytes = 1024 * 1024;

} // namespace

std::optional<QHash<QString, QString>> desktopEntryKeys(const QString& path)
{
    const WholeFile file = readWholeFile(nativePath(path), kMostEntryBytes);
    if (file.error != 0)
        return std::nullopt;
    QHash<QString, QString> keys;
    bool inEntry = false;
    for (const QByteArray& bytes : file.content.split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header, such as "[Desktop Action new]", clears the flag, so that
            // group's Name or Exec stays out.
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || equals < 0)
            continue;
        // The first equals sign splits the line: "Exec=env A=1 app" gives "Exec" and "env A=1
        // app".
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

} // namespace tarnwick
