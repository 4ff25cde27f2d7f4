/*
 * Decides what opening the chosen items means, without opening anything. sort puts each item
 * through isFolder and splits the selection in two; the resulting plan can say whether it is a
 * single image, and target uses that answer to choose where the files go. isFolderURL and canEnter
 * answer the folder question for a bare URL, trying archive, server and local disk in that order.
 */
#include "actions/opening/OpeningPlan.h"

#include "actions/archives/ArchiveBrowser.h"
#include "core/files/ServerLocation.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QFileInfo>

#include <variant>

namespace tarnwick::Opening {
namespace {

QString lowerExtension(const QUrl& url)
{
    return pathExtension(QFileInfo(localPath(url)).fileName()).toLower();
}

bool isFolder(const FileItem& item, bool showPackageContents, bool browseArchives,
              const ArchiveEngines::Locate& locate)
{
    if (item.isDirectory && (!item.isPackage || showPackageContents))
        return true;
    if (!browseArchives)
        return false;
    // The extension is tested before the engine lookup, so ordinary files never cost one.
    const QString extension = lowerExtension(item.url);
    if (!ArchiveEngines::knownExtensions().contains(extension) && !ArchiveEngines::compoundExtension(item.url))
        return false;
    // A package that carries an archive's extension is still a package.
    if (item.isDirectory || ArchiveEngines::packageExtensions().contains(extension))
        return false;
    // An archive for which the lookup gives a Single stays a file; any other engine makes it a
    // folder to enter.
    try {
        return !std::holds_alternative<ArchiveEngines::Single>(ArchiveEngines::tool(item.url, locate));
    } catch (const ArchiveEngines::Failure&) {
        return true;
    }
}

} // namespace

bool Plan::singleImage() const
{
    return folders.isEmpty() && files.size() == 1 && files.first().isImage;
}

Plan sort(const QList<FileItem>& chosen, bool showPackageContents, bool browseArchives,
          const ArchiveEngines::Locate& locate)
{
    Plan plan;
    // The conditional yields one of the two lists itself, not a copy, so append changes the plan
    // and each list keeps the order of the selection.
    for (const FileItem& item : chosen)
        (isFolder(item, showPackageContents, browseArchives, locate) ? plan.folders : plan.files).append(item);
    return plan;
}

Target target(const QList<QUrl>& files, bool singleImage)
{
    if (files.size() != 1)
        return Target::workspace;
    static const QSet<QString> playerExtensions{QStringLiteral("exr"), QStringLiteral("sxr"),
                                                QStringLiteral("dpx"), QStringLiteral("cin")};
    // Tested before singleImage, so a lone "shot.EXR" goes to the player even when it counts as an
    // image; the lower-cased extension makes the case irrelevant.
    if (playerExtensions.contains(lowerExtension(files.first())))
        return Target::sequencePlayer;
    return singleImage ? Target::picture : Target::workspace;
}

bool isFolderURL(const QUrl& url)
{
    // Archive and server URLs must be answered before the last step, which treats the URL as a
    // path on the local disk.
    if (ArchiveBrowser::split(url))
        return ArchiveBrowser::isDirectory(url);
    if (ServerBrowser::serverLocation(url))
        return ServerBrowser::isServerFolder(url);
    const auto target = FileResources::readTarget(localPath(url));
    return target && target->isDirectory && !target->isPackage;
}

bool canEnter(const QUrl& url, bool showPackageContents)
{
    if (isFolderURL(url))
        return true;
    if (!showPackageContents || ArchiveBrowser::split(url) || ServerBrowser::serverLocation(url))
        return false;
    // A real local folder that gets this far is one isFolderURL turned down, such as a package. A
    // link to a package is not entered, because the entry itself is no folder.
    const auto status = entryStatus(nativePath(url));
    return status && status->isFolder();
}

} // namespace tarnwick::Opening
