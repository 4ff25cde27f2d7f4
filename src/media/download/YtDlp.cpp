#include "media/download/YtDlp.h"

#include "platform/store/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {

QStringList ytDlpFolders()
{
    QStringList folders{AppFolders::applicationDataPath() + u"/bin"_s, u"/usr/local/bin"_s};
    const QString path = QProcessEnvironment::systemEnvironment().value(u"PATH"_s);
    for (const QString& folder : path.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.append(folder);
    return folders;
}

std::optional<QUrl> ytDlpURL(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QFileInfo program(QDir(folder).filePath(u"yt-dlp"_s));
        if (program.isFile() && program.isExecutable())
            return QUrl::fromLocalFile(program.absoluteFilePath());
    }
    return std::nullopt;
}

} // namespace tarnwick::VideoDownload
