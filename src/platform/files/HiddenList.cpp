#include "platform/files/HiddenList.h"

#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QByteArrayList>

#include <cerrno>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace tarnwick::HiddenList {
namespace {

// A list of names; more than this is no list the desktop wrote.
constexpr qint64 kMostListBytes = 4 * 1024 * 1024;

QByteArray listPath(const QString& folder)
{
    return nativePath(folder) + "/.hidden";
}

// The list's bytes: empty when there is no list, none when there is one that
// cannot be read (a folder of that name, an unreadable file).
std::optional<QByteArray> readList(const QString& folder)
{
    WholeFile list = readWholeFile(listPath(folder), kMostListBytes);
    if (list.error == ENOENT)
        return QByteArray();
    if (list.error)
        return std::nullopt;
    return std::move(list.content);
}

} // namespace

QSet<QString> names(const QString& folder)
{
    QSet<QString> listed;
    for (const QByteArray& line : readList(folder).value_or(QByteArray()).split('\n')) {
        if (!line.isEmpty())
            listed.insert(pathText(line));
    }
    return listed;
}

bool setListed(const QString& folder, const QString& name, bool listed)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\n'))
        return false;
    const std::optional<QByteArray> content = readList(folder);
    if (!content)
        return false;
    const QByteArray entry = nativePath(name);
    QByteArrayList lines = content->split('\n');
    if (lines.contains(entry) == listed)
        return true;

    QByteArray changed;
    if (listed) {
        changed = *content;
        if (!changed.isEmpty() && !changed.endsWith('\n'))
            changed += '\n';
        changed += entry + '\n';
    } else {
        lines.removeAll(entry);
        if (std::all_of(lines.cbegin(), lines.cend(), [](const QByteArray& line) { return line.isEmpty(); }))
            return ::unlink(listPath(folder).constData()) == 0;
        changed = lines.join('\n');
    }
    return replaceWholeFile(listPath(folder), changed) == 0;
}

} // namespace tarnwick::HiddenList
