#include "remote/servers/NumberedName.h"

#include "platform/files/FileResources.h"

namespace tarnwick::ServerBrowser {

QString numberedName(const QString& name, const QSet<QString>& taken, bool isFolder)
{
    if (!taken.contains(name))
        return name;
    const QString extension = isFolder ? QString() : pathExtension(name);
    const QString base = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    // The set is finite, so a free number comes within its size plus one.
    for (qsizetype number = 2;; ++number) {
        QString candidate = base + u' ' + QString::number(number);
        if (!extension.isEmpty())
            candidate += u'.' + extension;
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace tarnwick::ServerBrowser
