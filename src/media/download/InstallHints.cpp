/*
 * Supplies the install hints shown to the user and finds programs by walking a list of folders in
 * order.
 */
#include "media/download/InstallHints.h"

#include "platform/process/LoginShellPath.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {

QString notInstalledMessage()
{
    // The command is filled in after the sentence is localized, so it stays the same in each
    // language.
    return localized(u"yt-dlp is not installed. In Terminal: %1"_s).arg(ytDlpInstallCommand());
}

QString ytDlpInstallCommand() { return u"sudo apt install yt-dlp ffmpeg"_s; }

QString ffmpegInstallCommand() { return u"sudo apt install ffmpeg"_s; }

QString denoHint()
{
    return localized(u"Put the deno program from deno.com into “%1”"_s).arg(AppFolders::toolsPath());
}

QStringList toolSearchFolders()
{
    QStringList folders;
    // Relative entries are skipped and a repeated folder keeps its first place:
    // "/usr/bin:bin:/usr/bin" split here leaves just /usr/bin.
    for (const QString& folder : LoginShellPath::searchPath(LoginShellPath::cached()).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder) && !folders.contains(folder))
            folders << folder;
    return folders;
}

std::optional<QUrl> toolInSearchPath(const QString& name, const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QFileInfo file(folder + u'/' + name);
        // Folders usually carry the execute permission too, so isFile() is needed to pass over a
        // directory of the same name.
        if (file.isFile() && file.isExecutable())
            return QUrl::fromLocalFile(file.filePath());
    }
    return std::nullopt;
}

} // namespace tarnwick::VideoDownload
