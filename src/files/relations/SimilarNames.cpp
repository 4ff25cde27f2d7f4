/*
 * Finds files with related names and orders identical files so that the one to keep comes first.
 * Paths are normalised before they are compared, so different spellings of one path count as the
 * same file. The ordering goes from the name to the path and turns to the disk only when both tie.
 */
#include "files/relations/SimilarNames.h"

#include "core/files/FolderPaths.h"
#include "files/relations/NameStems.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"

#include <QDateTime>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

QString standardPath(const QUrl& url)
{
    return url.adjusted(QUrl::NormalizePathSegments | QUrl::StripTrailingSlash).path();
}

// Milliseconds since 1970 of the entry's birth; the farthest future when
// the volume keeps none or the entry cannot be read.
qint64 creationTime(const QUrl& url)
{
    FileResources resources;
    const std::optional<FileResources::Values> values = resources.read(localPath(url));
    // An unknown date thus loses to any known one, and two unknown dates tie, leaving the choice
    // to the path.
    if (!values || !values->creationDate)
        return std::numeric_limits<qint64>::max();
    return values->creationDate->toMSecsSinceEpoch();
}

} // namespace

QList<QUrl> similarlyNamed(const QUrl& file, const QList<QUrl>& urls)
{
    const QString self = standardPath(file);
    const QString name = lastPathComponent(file);
    QList<QUrl> similar;
    for (const QUrl& url : urls) {
        // Compares paths, not names, so a file of the same name in another folder is still listed.
        if (standardPath(url) != self && isSimilarName(name, lastPathComponent(url)))
            similar.append(url);
    }
    return similar;
}

bool isCopyNamed(const QUrl& url)
{
    static const IcuRegex copyName(u"(copy|kopie|копия)|\\(\\d+\\)$| \\d+$"_s);
    const QString name = lastPathComponent(url);
    const QString extension = pathExtension(name);
    // The extra 1 is the dot. Without this cut the patterns tied to the end would miss "photo
    // (1).jpg".
    const QString stem = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    return copyName.matches(stem.toLower());
}

bool keeperOrder(const QUrl& first, const QUrl& second)
{
    const bool firstCopy = isCopyNamed(first);
    if (firstCopy != isCopyNamed(second))
        return !firstCopy;
    const QString firstPath = standardPath(first);
    const QString secondPath = standardPath(second);
    // More slashes mean a deeper path: /a/x.png has 2 and goes before /a/b/x.png with 3.
    const qsizetype firstDepth = firstPath.count(u'/');
    const qsizetype secondDepth = secondPath.count(u'/');
    if (firstDepth != secondDepth)
        return firstDepth < secondDepth;
    const qint64 firstCreated = creationTime(first);
    const qint64 secondCreated = creationTime(second);
    if (firstCreated != secondCreated)
        return firstCreated < secondCreated;
    // Identical paths give false both ways, as a sort's comparison requires.
    return firstPath < secondPath;
}

} // namespace tarnwick::Relations
