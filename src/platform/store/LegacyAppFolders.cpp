/*
 * Moves what two folders of earlier names hold into the product folder beside them, then leaves a
 * link at the first old name. migrate() drives the work for each base: it clears an effectively
 * empty product folder out of the way so that a whole-folder rename can serve, and turns to
 * mergeLegacyFolder() where a product folder remains. Each step looks at the disk as the one
 * before left it, so their order matters. The marker file carries the folder's origin from one
 * launch to the next.
 */
#include "platform/store/LegacyAppFolders.h"

#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <unistd.h>

namespace tarnwick::LegacyAppFolders {
namespace {

const QString kMarker = QStringLiteral(".from-Velloran");
const QString kFinderFile = QStringLiteral(".DS_Store");

bool exists(const QString& path)
{
    return targetStatus(nativePath(path)).has_value();
}

bool isFolder(const QString& path)
{
    const auto status = targetStatus(nativePath(path));
    return status && status->isFolder();
}

// exists() follows links, so a link to a live folder passes it and has to be ruled out here.
// Otherwise the link that migrate() leaves behind would count as a legacy folder and the product
// folder would be merged into itself.
bool isRealEntry(const QString& path)
{
    return exists(path) && !isSymbolicLink(path);
}

} // namespace

bool isSymbolicLink(const QString& path)
{
    const auto status = entryStatus(nativePath(path));
    return status && status->type == EntryStatus::Type::link;
}

bool isEffectivelyEmptyFolder(const QString& path)
{
    if (!isFolder(path))
        return false;
    const DirectoryContents contents = directoryContents(path);
    if (contents.error != 0)
        return false;
    for (const QString& name : contents.names) {
        const QString child = path + u'/' + name;
        // The link test comes first, so the walk does not leave the folder. A plain file fails in
        // the recursive call, which returns false for whatever is no folder.
        if (name != kFinderFile && (isSymbolicLink(child) || !isEffectivelyEmptyFolder(child)))
            return false;
    }
    return true;
}

void mergeLegacyFolder(const QString& legacy, const QString& product)
{
    for (const QString& name : directoryContents(legacy).names) {
        const QString entry = legacy + u'/' + name;
        const QString target = product + u'/' + name;
        // A dangling link does not exist by its target but still holds the name, hence the second
        // test.
        if (!exists(target) && !isSymbolicLink(target)) {
            renameItem(nativePath(entry), nativePath(target), true);
        } else if (isFolder(entry) && isFolder(target) && !isSymbolicLink(entry) && !isSymbolicLink(target)) {
            mergeLegacyFolder(entry, target);
        } else if (name == kFinderFile || name == kMarker) {
            removeTree(nativePath(entry));
        }
    }
    // Listed again because clashes and failed renames leave entries behind.
    const DirectoryContents left = directoryContents(legacy);
    if (left.error == 0 && left.names.isEmpty())
        ::rmdir(nativePath(legacy).constData());
}

void migrate(const QStringList& bases)
{
    for (const QString& base : bases) {
        const QString product = base + QStringLiteral("/Tarnwick");
        const QString velloran = base + QStringLiteral("/Velloran");
        const QString moorcrest = base + QStringLiteral("/Moorcrest");

        // Has to run before the loop, which picks rename or merge by whether the product folder
        // exists. Without a legacy folder to take its place, an empty product folder stays.
        if ((isRealEntry(velloran) || isRealEntry(moorcrest)) && !isSymbolicLink(product)
            && isEffectivelyEmptyFolder(product))
            removeTree(nativePath(product));

        bool markerWritten = false;
        // With both legacy folders and no product folder, the first is renamed whole and the
        // second then merged into it, so the first one's entries win a clash.
        for (const QString& legacy : {velloran, moorcrest}) {
            if (!isRealEntry(legacy))
                continue;
            // Written before the move so that it travels along; a launch cut short after the move
            // still finds it in the product folder.
            if (legacy == velloran)
                markerWritten = replaceWholeFile(nativePath(legacy + u'/' + kMarker), {}) == 0;
            if (exists(product))
                mergeLegacyFolder(legacy, product);
            else
                renameItem(nativePath(legacy), nativePath(product), true);
        }

        // Clashes left in the old folder keep it in place, and then no link is made.
        if (!exists(velloran) && !isSymbolicLink(velloran) && exists(product)
            && (markerWritten || exists(product + u'/' + kMarker)))
            ::symlink("Tarnwick", nativePath(velloran).constData());
    }
}

} // namespace tarnwick::LegacyAppFolders
