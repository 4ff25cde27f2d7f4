/*
 * Makes symbolic links, starts a terminal and fills the clipboard, in three independent functions
 * that share no state. The first two work on standardized paths, while the clipboard gets what
 * localPath returns.
 */
#include "core/fileops/FileOpsLinks.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "platform/desktop/TerminalProgram.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace tarnwick::FileOps {

void makeAliases(const QList<QUrl>& urls, const QUrl& folder)
{
    const QString folderPath = standardizedPath(folder);
    for (const QUrl& url : urls) {
        const QString original = standardizedPath(url);
        // symlink() does not check that its target exists, so without this test a missing item
        // would get a dangling link.
        if (!entryStatus(nativePath(original)))
            continue;
        const QString name = lastPathComponent(url) + QStringLiteral(" alias");
        try {
            // The free name is looked up per item, after the earlier links are made, so an item
            // listed twice gets two aliases.
            const QUrl alias = duplicateURL(fileURL(QDir(folderPath).filePath(name)));
            // symlink() never replaces: a name taken meanwhile leaves no alias.
            ::symlink(nativePath(original).constData(), nativePath(alias).constData());
        } catch (const NoFreeName&) {
            // Like a name taken meanwhile: no alias.
        }
    }
}

void openInTerminal(const QUrl& folder)
{
    const QString program = TerminalProgram::find();
    if (!program.isEmpty())
        QProcess::startDetached(program, {}, standardizedPath(folder));
}

void copyPaths(const QList<QUrl>& urls)
{
    // Has to come before clear(), or an empty list would wipe the clipboard.
    if (urls.isEmpty()) {
        systemBeep();
        return;
    }
    QStringList paths;
    paths.reserve(urls.size());
    for (const QUrl& url : urls)
        paths.append(localPath(url));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(paths.join(u'\n'));
}

} // namespace tarnwick::FileOps
