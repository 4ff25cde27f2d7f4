/*
 * Splits a name at its last dot, then looks once more at the stem so that a tar pair comes away as
 * one extension.
 */
#include "core/files/SplitName.h"

#include "platform/files/FileResources.h"

namespace tarnwick::FileOps {
namespace {

// `name` without its extension and the dot before it.
QString withoutExtension(const QString& name, qsizetype extensionLength)
{
    // The 1 is the dot, so the extension must really be there: "photo.jpg" has 9 characters, and 9
    // - 3 - 1 leaves the 5 of "photo".
    return name.left(name.size() - extensionLength - 1);
}

} // namespace

std::pair<QString, std::optional<QString>> splitName(const QString& name)
{
    const QString extension = pathExtension(name);
    if (extension.isEmpty())
        return {name, std::nullopt};
    const QString stem = withoutExtension(name, extension.size());
    const QString inner = pathExtension(stem);
    if (inner.compare(u"tar", Qt::CaseInsensitive) == 0)
        return {withoutExtension(stem, inner.size()), QStringLiteral("tar.") + extension};
    return {stem, extension};
}

} // namespace tarnwick::FileOps
