/*
 * Turns a suggested name into an empty file that holds its place in the folder. reserve reduces
 * the name with plainFileName, asks firstFreeURL for a free one and claims it with an exclusive
 * open, asking again when the name was taken in between.
 */
#include "core/files/DownloadDestination.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarnwick::DownloadDestination {
namespace {

// Counted in UTF-8 bytes, not characters: 100 characters of three bytes each are already too long.
constexpr qsizetype kMostNameBytes = 255;

QString withExtension(const QString& stem, const QString& extension)
{
    return extension.isEmpty() ? stem : stem + u'.' + extension;
}

// The stem shortened, a whole character at a time, until the name fits.
QString fitted(QString stem, const QString& extension)
{
    while (!stem.isEmpty() && withExtension(stem, extension).toUtf8().size() > kMostNameBytes)
        stem.chop(stem.size() >= 2 && stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    return withExtension(stem, extension);
}

} // namespace

QString plainFileName(const QString& suggested)
{
    // Without a "/" lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name. "docs/"
    // leaves nothing and becomes "Download".
    QString name = suggested.mid(suggested.lastIndexOf(u'/') + 1);
    name.remove(QChar(u'\0'));
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("Download");
    if (name.toUtf8().size() <= kMostNameBytes)
        return name;
    QString extension = pathExtension(name);
    // An extension of more than 127 bytes is treated as part of the stem, so it can be cut as
    // well.
    if (extension.toUtf8().size() > kMostNameBytes / 2)
        extension.clear();
    const QString stem = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    return fitted(stem, extension);
}

QUrl reserve(const QString& folder, const QString& suggested)
{
    const QString name = plainFileName(suggested);
    const QString extension = pathExtension(name);
    const QString stem = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    const QUrl wanted = fileURL(childPath(QDir::cleanPath(folder), name));
    for (qint64 attempt = 0; attempt < maximumNameTries; ++attempt) {
        const QUrl free = FileOps::firstFreeURL(wanted, 2, [&](qint64 number) {
            return fitted(stem + u' ' + QString::number(number), extension);
        });
        // Exclusive and without following a link: whatever appeared under
        // the name since it was looked at stays untouched.
        const int fd = ::open(nativePath(free).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only the descriptor is given up; the empty file stays and keeps the name taken.
        if (fd >= 0) {
            ::close(fd);
            return free;
        }
        // EEXIST, which a link at the name gives too, means another round. Other errors concern
        // more than the name, so they end the search.
        if (errno != EEXIST)
            throw Error(localized(QStringLiteral("The download could not be saved in “%1”: %2"))
                            .arg(displayName(fileURL(folder)), QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw FileOps::NoFreeName(wanted);
}

} // namespace tarnwick::DownloadDestination
