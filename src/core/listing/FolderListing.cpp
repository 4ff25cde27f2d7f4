/*
 * Reads a local folder in two steps, first the names and then the items built from them, and turns
 * an error of the first step into a sentence for the user.
 */
#include "core/listing/FolderListing.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/PosixError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"


#include <algorithm>
#include <cerrno>

namespace tarnwick {

FolderListing FolderListing::readLocal(const QUrl& folder)
{
    const QString path = standardizedPath(folder);
    const DirectoryNames names = directoryNames(path);
    if (names.error)
        return failed(failureMessage(folder, names.error));
    // No entries and no error give an empty list without a message, so it is the message that
    // tells a failure from an empty folder.
    FolderListing listing;
    listing.items = FileItem::itemsIn(path, names);
    return listing;
}

FolderListing FolderListing::failed(const QString& message)
{
    FolderListing listing;
    listing.message = message;
    return listing;
}

QString FolderListing::failureMessage(const QUrl& folder, int code)
{
    const QString name = lastPathComponent(folder);
    switch (code) {
    case EACCES:
    case EPERM:
        return localized(QStringLiteral("The folder “%1” couldn't be opened because you don't "
                                        "have permission to see its contents."))
            .arg(name);
    case ENOENT:
        return localized(QStringLiteral("The folder “%1” doesn't exist.")).arg(name);
    case ENOTDIR:
        return localized(QStringLiteral("“%1” couldn't be opened because it isn't a folder."))
            .arg(name);
    default:
        // Both values go into one arg call: with two calls in a row, a folder named “a%2” would
        // have the reason put into its name.
        return localized(QStringLiteral("The folder “%1” couldn't be opened: %2."))
            .arg(name, errorReason(code));
    }
}

} // namespace tarnwick
