#include "agent/services/FolderCreation.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"

#include <cerrno>

namespace tarnwick::Agent {
namespace {

// A name that fails the one check of new names: joined unchecked, it would
// make a folder elsewhere, or none at all, or fail after others were made.
[[noreturn]] void refuseName(const QString& name, NameFault fault)
{
    throw FolderCreationError(EINVAL,
                              localized(QStringLiteral("The folder “%1” can’t be made: the name can’t be used (%2)."))
                                  .arg(displayText(nativePath(name)), nameFaultReason(fault)));
}

[[noreturn]] void refuseFolder(const QByteArray& path, int code)
{
    throw FolderCreationError(code, localized(QStringLiteral("The folder “%1” could not be made: %2."))
                                        .arg(displayText(path), errorReason(code)));
}

} // namespace

CreatedFolders createFolders(const QStringList& names, const QUrl& parent)
{
    for (const QString& name : names) {
        if (const NameFault fault = nameFault(name); fault != NameFault::none)
            refuseName(name, fault);
    }
    CreatedFolders result;
    const QByteArray parentPath = nativePath(parent);
    const std::optional<EntryStatus> target = targetStatus(parentPath);
    if (!target || !target->isFolder()) {
        if (const int code = makeFolders(parentPath))
            refuseFolder(parentPath, code);
        result.parentCreated = true;
    }
    const QByteArray base = parentPath.endsWith('/') ? parentPath.chopped(1) : parentPath;
    for (const QString& name : names) {
        const QByteArray child = base + '/' + nativePath(name);
        if (entryStatus(child)) {
            result.existing.append(name);
            continue;
        }
        const int code = makeFolder(child);
        if (code == EEXIST) {
            // Made by someone else since we looked: taken all the same.
            result.existing.append(name);
            continue;
        }
        if (code)
            refuseFolder(child, code);
        result.created.append(fileURL(child));
    }
    return result;
}

} // namespace tarnwick::Agent
