/*
 * Finds outside programs by a fixed folder order and prepares parts of their runs.
 */
#include "media/convert/MediaTools.h"

#include "platform/store/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

QStringList toolFolders()
{
    // The first match wins in toolURL, so a program in the application's own folder hides one of
    // the same name in PATH.
    QStringList folders{AppFolders::toolsPath(), u"/usr/local/bin"_s};
    const QString path = QProcessEnvironment::systemEnvironment().value(u"PATH"_s);
    for (const QString& folder : path.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.append(folder);
    return folders;
}

std::optional<QUrl> toolURL(const QString& name, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QFileInfo program(QDir(folder).filePath(name));
        if (program.isFile() && program.isExecutable())
            return QUrl::fromLocalFile(program.absoluteFilePath());
    }
    return std::nullopt;
}

QString patternPath(const QString& path)
{
    // The replacement works in place, hence the copy: "50% off" becomes "50%% off".
    return QString(path).replace(u'%', QStringLiteral("%%"));
}

ProcessRunner::ResourceLimits ffmpegLimits()
{
    // 8 × 2^30 is 8589934592 bytes; widened before the shift, since a 32-bit int would overflow.
    return {.addressSpace = quint64(8) << 30};
}

} // namespace tarnwick::MediaConvert
