/*
 * Finds the desktop entry file of the default application for a MIME type. xdg-mime supplies a
 * desktop-file ID, which is then tried under each data folder in every spelling its dashes allow,
 * and the first regular file wins. A failure on the way, from a program that cannot start to an ID
 * without a file, ends as none.
 */
#include "platform/desktop/DefaultApplication.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/XdgFolders.h"

#include <QStringList>

namespace tarnwick::DefaultApplication {
namespace {

// The relative paths an ID may stand for: "a-b-c.desktop" may be
// "a-b-c.desktop", "a/b-c.desktop" or "a/b/c.desktop".
QStringList candidatePaths(const QString& desktopID)
{
    QStringList paths{desktopID};
    QString path = desktopID;
    // Dashes turn into slashes from the left and stay turned, so an ID with two dashes gives three
    // paths, the unchanged one first.
    for (qsizetype dash = path.indexOf(u'-'); dash >= 0; dash = path.indexOf(u'-', dash + 1)) {
        path[dash] = u'/';
        paths.append(path);
    }
    return paths;
}

} // namespace

std::optional<QUrl> resolve(const QString& desktopID)
{
    // Also catches the empty ID that is left when xdg-mime succeeds but prints nothing.
    if (desktopID.isEmpty() || desktopID.contains(u'/') || !desktopID.endsWith(QStringLiteral(".desktop")))
        return std::nullopt;
    QStringList folders{XdgFolders::dataHome()};
    folders.append(XdgFolders::dataDirs());
    for (const QString& folder : folders) {
        // Folders are the outer loop, so any spelling in the user's folder beats every spelling in
        // a system one.
        for (const QString& relative : candidatePaths(desktopID)) {
            const QString path = folder + QStringLiteral("/applications/") + relative;
            if (isRegularFile(nativePath(path)))
                return fileURL(path);
        }
    }
    return std::nullopt;
}

std::optional<QUrl> forType(const QString& mimeType)
{
    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(QStringLiteral("/usr/bin/xdg-mime"),
                                    {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    } catch (const ProcessRunner::LaunchError&) {
        return std::nullopt;
    }
    if (result.status != 0)
        return std::nullopt;
    // Without the trim, the newline after the ID would fail the ".desktop" ending test.
    return resolve(result.outputText().trimmed());
}

} // namespace tarnwick::DefaultApplication
