/*
 * Keeps a file's comment in one extended attribute as UTF-8 text, where no attribute means no
 * comment.
 */
#include "core/files/FinderComment.h"

#include "platform/files/ExtendedAttributes.h"

namespace tarnwick {

QString readFinderComment(const QString& path, const std::optional<QSet<QString>>& listed)
{
    // Names already listed spare a read; without a list the attribute is tried directly.
    if (listed && !listed->contains(kFinderCommentAttribute))
        return {};
    return readXattrText(path, kFinderCommentAttribute).value_or(QString());
}

bool writeFinderComment(const QString& comment, const QString& path)
{
    const QString trimmed = comment.trimmed();
    // A blank comment removes the attribute instead of storing empty text.
    if (trimmed.isEmpty())
        return removeXattr(kFinderCommentAttribute, path);
    return writeXattr(trimmed.toUtf8(), kFinderCommentAttribute, path);
}

void setFinderComment(const QString& comment, const QStringList& paths)
{
    // Results are ignored, so one failing path does not stop the rest.
    for (const QString& path : paths)
        writeFinderComment(comment, path);
}

void clearFinderComment(const QStringList& paths)
{
    for (const QString& path : paths)
        removeXattr(kFinderCommentAttribute, path);
}

} // namespace tarnwick
