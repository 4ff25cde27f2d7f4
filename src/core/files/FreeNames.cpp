#include "core/files/FreeNames.h"

#include "core/files/ResolvedPath.h"
#include "core/files/SplitName.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

namespace tarnwick::FileOps {
namespace {

// Any directory entry takes its name, a dangling link included: an item
// made under that name would fail or land behind the link.
bool existsAsEntry(const QString& path)
{
    return entryStatus(nativePath(path)).has_value();
}

// The folder part keeps its final "/", so a name appends to it as it is.
struct PathParts {
    QString folder;
    QString name;
};

PathParts split(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return {path.left(slash + 1), path.sliced(slash + 1)};
}

QString withExtension(const QString& stem, const QString& extension)
{
    return extension.isEmpty() ? stem : stem + u'.' + extension;
}

} // namespace

QUrl duplicateURL(const QUrl& url)
{
    const QString path = standardizedPath(url);
    if (!existsAsEntry(path))
        return url;
    const auto [folder, name] = split(path);
    const QString extension = pathExtension(name);
    const QString base = extension.isEmpty() ? name : name.chopped(extension.size() + 1);

    QString candidate = folder + withExtension(base + QStringLiteral(" copy"), extension);
    for (qint64 number = 2; existsAsEntry(candidate); ++number)
        candidate = folder
            + withExtension(base + QStringLiteral(" copy ") + QString::number(number), extension);
    return fileURL(candidate);
}

QUrl numberedURL(const QUrl& url, bool splitExtension)
{
    const QString path = standardizedPath(url);
    if (!existsAsEntry(path))
        return url;
    const auto [folder, name] = split(path);
    const auto [stem, extension] =
        splitExtension ? splitName(name) : std::pair<QString, std::optional<QString>>{name, {}};

    for (qint64 number = 2;; ++number) {
        const QString candidate = folder
            + withExtension(stem + u' ' + QString::number(number), extension.value_or(QString()));
        if (!existsAsEntry(candidate))
            return fileURL(candidate);
    }
}

} // namespace tarnwick::FileOps
