#include "platform/files/HiddenList.h"

#include "platform/files/NativePath.h"

#include <QByteArrayList>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace tarnwick::HiddenList {
namespace {

QString listPath(const QString& folder)
{
    return folder + QStringLiteral("/.hidden");
}

// The list's bytes: empty when there is no list, none when there is one that
// cannot be read (a folder of that name, an unreadable file).
std::optional<QByteArray> readList(const QString& folder)
{
    QFile list(listPath(folder));
    if (!list.open(QIODevice::ReadOnly)) {
        if (list.exists())
            return std::nullopt;
        return QByteArray();
    }
    QByteArray content = list.readAll();
    if (list.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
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
            return QFile::remove(listPath(folder));
        changed = lines.join('\n');
    }
    QSaveFile list(listPath(folder));
    return list.open(QIODevice::WriteOnly) && list.write(changed) == changed.size() && list.commit();
}

} // namespace tarnwick::HiddenList
