#include "core/files/FreeNames.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/SplitName.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

namespace tarnwick::FileOps {
namespace {

// Any directory entry takes its name, a dangling link included: an item
// made under that name would fail or land behind the link.
bool existsAsEntry(const QString& path)
{
    return entryStatus(nativePath(path)).has_value();
}

QString withExtension(const QString& stem, const QString& extension)
{
    return extension.isEmpty() ? stem : stem + u'.' + extension;
}

} // namespace

NoFreeName::NoFreeName(const QUrl& wanted)
    : Error(localized(QStringLiteral("No free name was found for “%1” in “%2”: the first %3 numbered names "
                                     "are all taken."))
                .arg(displayName(wanted), displayName(fileURL(parentPath(wanted))))
                .arg(maximumNameTries))
{
}

QUrl firstFreeURL(const QUrl& url, qint64 first, const std::function<QString(qint64 number)>& candidate)
{
    const QString path = standardizedPath(url);
    if (!existsAsEntry(path))
        return url;
    const QString folder = parentPath(fileURL(path));
    for (qint64 number = first; number < first + maximumNameTries; ++number) {
        const QString free = childPath(folder, candidate(number));
        if (!existsAsEntry(free))
            return fileURL(free);
    }
    throw NoFreeName(url);
}

QUrl duplicateURL(const QUrl& url)
{
    const QString name = lastPathComponent(url);
    const QString extension = pathExtension(name);
    const QString base = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    return firstFreeURL(url, 1, [&](qint64 number) {
        const QString copy = number == 1 ? QStringLiteral(" copy") : QStringLiteral(" copy ") + QString::number(number);
        return withExtension(base + copy, extension);
    });
}

QUrl numberedURL(const QUrl& url, bool splitExtension)
{
    const QString name = lastPathComponent(url);
    const auto [stem, extension] =
        splitExtension ? splitName(name) : std::pair<QString, std::optional<QString>>{name, {}};
    return firstFreeURL(url, 2, [&](qint64 number) {
        return withExtension(stem + u' ' + QString::number(number), extension.value_or(QString()));
    });
}

} // namespace tarnwick::FileOps
