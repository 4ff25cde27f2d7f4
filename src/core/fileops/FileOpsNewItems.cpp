#include "core/fileops/FileOpsNewItems.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/CopyFile.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/PosixError.h"
#include "platform/text/Localization.h"
#include "platform/sound/SystemBeep.h"

#include <QMetaObject>

namespace tarnwick::FileOps {
namespace {

// Copies like a plain file-manager copy: the whole item, links as links,
// stopping at the first failure. What a failed copy made is its own and is
// removed.
bool plainCopy(const QString& source, const QString& target)
{
    const QByteArray from = nativePath(source);
    const QByteArray to = nativePath(target);
    const CopyResult result = copyItem(from, to, true, [](const CopyStatus& status) {
        return status.stage == CopyStage::error ? CopyAnswer::quit : CopyAnswer::proceed;
    });
    if (result.error == 0)
        return true;
    if (result.createdTop)
        removeTree(to);
    return false;
}

void record(OperationJournal& journal, const JournalEntry& entry)
{
    QMetaObject::invokeMethod(
        &journal, [&journal, entry] { journal.add(entry); }, Qt::QueuedConnection);
}

// The copy rule's free name for `name` in `folder`; none, with the system
// beep, for a name that fails the one check of new names or when no free
// name is left.
std::optional<QUrl> freeTarget(const QString& name, const QUrl& folder)
{
    try {
        if (isUsableName(name))
            return duplicateURL(childURL(folder, name));
    } catch (const NoFreeName&) {
    }
    systemBeep();
    return std::nullopt;
}

} // namespace

void duplicate(const QList<QUrl>& urls, OperationJournal& journal)
{
    QList<JournalEntry::Item> done;
    for (const QUrl& url : urls) {
        const QString source = standardizedPath(url);
        QString target;
        try {
            target = standardizedPath(duplicateURL(url));
        } catch (const NoFreeName&) {
            continue;
        }
        // The rule keeps the name of an item that is gone: there is nothing
        // to copy then.
        if (target != source && plainCopy(source, target))
            done.append({.from = source, .to = target});
    }
    if (!done.isEmpty())
        record(journal, {.kind = JournalEntry::Kind::duplicate, .items = done});
}

std::optional<QUrl> newFolder(const QString& name, const QUrl& folder, OperationJournal& journal, QString* failure)
{
    const auto fail = [&](const QString& reason) -> std::optional<QUrl> {
        if (failure)
            *failure = localized(QStringLiteral("The folder “%1” can’t be made: %2.")).arg(displayText(nativePath(name)), reason);
        return std::nullopt;
    };
    const std::optional<QUrl> target = freeTarget(name, folder);
    if (!target) {
        const NameFault fault = nameFault(name);
        return fail(fault != NameFault::none ? nameFaultReason(fault)
                                             : localized(QStringLiteral("no free name is left for it")));
    }
    const QString path = standardizedPath(*target);
    // mkdir fails on anything that took the name since it was found free.
    if (const int error = makeFolder(nativePath(path)); error != 0) {
        systemBeep();
        return fail(errorReason(error));
    }
    record(journal, {.kind = JournalEntry::Kind::newFolder, .items = {{.to = path}}});
    return *target;
}

std::optional<QUrl> newTextFile(const QString& name, const QUrl& folder)
{
    QString fileName = name.trimmed();
    if (fileName.isEmpty())
        fileName = QStringLiteral("untitled");
    if (pathExtension(fileName).isEmpty())
        fileName += QStringLiteral(".txt");
    const std::optional<QUrl> target = freeTarget(fileName, folder);
    if (!target)
        return std::nullopt;
    // Exclusive creation: never writes through a link or over a file that
    // appeared after the name was found free.
    if (createFile(nativePath(standardizedPath(*target))) != 0) {
        systemBeep();
        return std::nullopt;
    }
    return target;
}

} // namespace tarnwick::FileOps
