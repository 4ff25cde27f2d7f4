#include "files/rename/SingleRename.h"

#include "core/files/FolderPaths.h"
#include "files/rename/BatchRename.h"
#include "platform/files/DirectoryContents.h"
#include "platform/PosixError.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <cerrno>

namespace tarnwick::SingleRename {
namespace {

// Whether the folder holds an entry of exactly the target's name, rather
// than a volume folding case finding the item under it.
bool isListedAsSpelled(const QUrl& target)
{
    return directoryContents(parentPath(target)).names.contains(lastPathComponent(target));
}

// The item itself under another spelling: the one case in which the new
// name may already be there. A second hard link whose name differs in case
// alone is another entry, which the rename would leave in place.
bool isItselfRespelled(const QUrl& item, const QUrl& target)
{
    return lastPathComponent(item).compare(lastPathComponent(target), Qt::CaseInsensitive) == 0
        && isSameFile(item, target) && !isListedAsSpelled(target);
}

} // namespace

Problem::Problem(Kind kind, const QString& detail, const QString& message)
    : Error(message), kind_(kind), detail_(detail)
{
}

Problem Problem::taken(const QString& name)
{
    return Problem(Kind::taken, name, localized("“%1” is already taken in this folder.").arg(name));
}

Problem Problem::failed(const QString& reason)
{
    return Problem(Kind::failed, reason, localized("Couldn't rename: %1").arg(reason));
}

Problem Problem::empty()
{
    return Problem(Kind::empty, {}, localized("The name can't be empty."));
}

Problem Problem::slash()
{
    return Problem(Kind::slash, {}, localized("A name can't contain “/” or “:”."));
}

Problem Problem::unusable(const QString& reason)
{
    return Problem(Kind::unusable, reason, localized("The name can't be used: %1.").arg(reason));
}

Result rename(const QUrl& item, const QString& proposedName)
{
    const auto unchanged = [&](const QString& name) {
        return name.normalized(QString::NormalizationForm_C)
               == lastPathComponent(item).normalized(QString::NormalizationForm_C);
    };
    // A draft left as it came is no edit, even of a name with outer spaces
    // that an edited name would lose.
    if (unchanged(proposedName))
        return item;
    const QString name = proposedName.trimmed();
    const NameFault fault = nameFault(name);
    if (fault == NameFault::empty || fault == NameFault::dots)
        return Problem::empty();
    if (name.contains(u'/') || name.contains(u':'))
        return Problem::slash();
    if (fault != NameFault::none)
        return Problem::unusable(nameFaultReason(fault));
    if (unchanged(name))
        return item;

    const QUrl target = fileURL(childPath(parentPath(item), name));
    const QByteArray from = nativePath(item);
    const QByteArray to = nativePath(target);
    int error = renameWithoutReplacing(from, to);
    if (error == EEXIST) {
        if (!isItselfRespelled(item, target))
            return Problem::taken(name);
        error = renameItem(from, to, false);
        // Linux may look the new spelling up as the item itself and take
        // the rename for one onto itself, which does nothing; the item then
        // leaves its name for a moment, as a batch rename does.
        if (!error && !isListedAsSpelled(target)) {
            const AppliedRenames moved = applyRenames({{item, name}});
            if (moved.records.isEmpty())
                return Problem::failed(errorReason(EIO));
            return moved.records.first().to;
        }
    }
    if (error)
        return Problem::failed(errorReason(error));
    return target;
}

} // namespace tarnwick::SingleRename

namespace tarnwick {

bool isSameFile(const QUrl& first, const QUrl& second)
{
    const std::optional<EntryIdentity> a = entryIdentity(nativePath(first));
    const std::optional<EntryIdentity> b = entryIdentity(nativePath(second));
    return a && b && *a == *b;
}

} // namespace tarnwick
