/*
 * Decides whether two paths meet on disk, so that an item is not placed into itself. Identity on
 * disk is compared as well as path text, since either can find a match the other misses.
 * intoItselfProblem builds on isSameOrInside and words the refusal.
 */
#include "core/fileops/PlacementChecks.h"

#include "core/fileops/DragTypes.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <sys/stat.h>

namespace tarnwick::FileOps {
namespace {

std::optional<EntryIdentity> identity(const QString& path)
{
    return placeIdentity(nativePath(path));
}

bool isSymbolicLink(const QUrl& url)
{
    struct stat status {};
    return ::lstat(nativePath(url).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

std::optional<QString> intoItselfProblem(const QUrl& source, const QUrl& destination, bool moving)
{
    if (isSymbolicLink(source))
        return std::nullopt;
    // Both tests must pass: a refusal by canDrop gives the same sentence as a destination inside
    // the source.
    if (!isSameOrInside(source, destination) && canDrop({source}, destination))
        return std::nullopt;
    const QString name = displayName(source);
    const QString sentence = moving ? QStringLiteral("Can’t move “%1” into itself.")
                                    : QStringLiteral("Can’t copy “%1” into itself.");
    return localized(sentence).arg(name);
}

bool isSameOrInside(const QUrl& a, const QUrl& b)
{
    if (const auto folder = identity(standardizedPath(a))) {
        QString place = standardizedPath(b);
        // Climbs from b to the root: "/a/b/c" is tried as "/a/b/c", "/a/b", "/a" and "/". A step
        // without an identity never matches, as folder holds one.
        while (!place.isEmpty()) {
            if (identity(place) == folder)
                return true;
            if (place == u'/')
                break;
            const qsizetype slash = place.lastIndexOf(u'/');
            if (slash < 0)
                break;
            place = slash == 0 ? QStringLiteral("/") : place.left(slash);
        }
    }
    const QString folderPath = resolvedPath(a);
    const QString placePath = resolvedPath(b);
    if (folderPath == placePath)
        return true;
    // The added slash keeps "/a/bc" from counting as inside "/a/b"; the root already ends in one.
    return placePath.startsWith(folderPath == u'/' ? folderPath : folderPath + u'/');
}

bool isSameLocation(const QUrl& a, const QUrl& b)
{
    if (standardizedPath(a) == standardizedPath(b) || resolvedPath(a) == resolvedPath(b))
        return true;
    const std::optional<EntryIdentity> place = identity(standardizedPath(a));
    // Two empty optionals compare equal, so without the first test two places lacking an identity
    // would count as one.
    return place && place == identity(standardizedPath(b));
}

} // namespace tarnwick::FileOps
