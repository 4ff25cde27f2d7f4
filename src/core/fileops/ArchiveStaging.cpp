#include "core/fileops/ArchiveStaging.h"

#include "core/fileops/FileCopier.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/PosixError.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QUuid>

#include <cerrno>
#include <unistd.h>
#include <sys/stat.h>

namespace tarnwick::Archive {
namespace {

QString clashKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// Made exclusively and readable by the user alone, so nobody else can place
// anything into what the archiver will pack.
QString makeStagingFolder()
{
    const QString name =
        QStringLiteral("Tarnwick-arc-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Empty when the temporary folder named by the environment does not
    // exist; a relative path would land wherever the process happens to be.
    const QString tempPath = QDir::tempPath();
    if (tempPath.isEmpty())
        throw FileCopier::posixError(ENOENT, name, false);
    const QString path = QDir(tempPath).filePath(name);
    if (::mkdir(nativePath(path).constData(), 0700) != 0)
        throw FileCopier::posixError(errno, name, false);
    return path;
}

void place(const QUrl& item, const QString& target, bool link)
{
    if (link) {
        const QByteArray pointee = nativePath(standardizedPath(item));
        if (::symlink(pointee.constData(), nativePath(target).constData()) != 0)
            throw FileCopier::posixError(errno, lastPathComponent(item), false);
        return;
    }
    FileCopier::copy(item, fileURL(target), false, {}, {});
}

} // namespace

void Staging::cleanUp() const
{
    if (!temp)
        return;
    try {
        FileCopier::removeItem(*temp);
    } catch (const Error&) {
        // Whatever stays lies in the user's temporary folder, and nobody is
        // waiting for an answer.
    }
}

Staging stage(const QList<QUrl>& items, bool link)
{
    QSet<QString> parents;
    QSet<QString> keys;
    QStringList names;
    for (const QUrl& item : items) {
        parents.insert(parentPath(item));
        names.append(lastPathComponent(item));
        keys.insert(clashKey(names.last()));
    }
    if (parents.size() == 1 && keys.size() == items.size())
        return {fileURL(*parents.cbegin()), names, std::nullopt};

    const QStringList staged = uniqueNames(items);
    // A numbered name may outgrow what the disk keeps of a name: refused
    // before anything is made or copied.
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (const NameFault fault = nameFault(staged[index]); fault != NameFault::none)
            throw PosixError(fault == NameFault::tooLong ? ENAMETOOLONG : EINVAL,
                             localized(QStringLiteral("“%1” can't be packed as “%2”: the name can't be used (%3). "
                                                      "Rename it and try again; the original is untouched."))
                                 .arg(displayName(items[index]), displayText(nativePath(staged[index])),
                                      nameFaultReason(fault)));
    }
    const QString folder = makeStagingFolder();
    const Staging staging{fileURL(folder), staged, fileURL(folder)};
    try {
        for (qsizetype index = 0; index < items.size(); ++index)
            place(items[index], QDir(folder).filePath(staging.names[index]), link);
    } catch (...) {
        staging.cleanUp();
        throw;
    }
    return staging;
}

QStringList uniqueNames(const QList<QUrl>& items)
{
    QSet<QString> taken;
    QStringList names;
    for (const QUrl& item : items)
        names.append(uniqueName(item, taken));
    return names;
}

QString uniqueName(const QUrl& item, QSet<QString>& taken)
{
    const QString name = lastPathComponent(item);
    QString candidate = name;
    if (taken.contains(clashKey(candidate))) {
        const QString extension = pathExtension(name);
        const QString base = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
        const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
        qint64 number = 2;
        do {
            candidate = base + u' ' + QString::number(number++) + suffix;
        } while (taken.contains(clashKey(candidate)));
    }
    taken.insert(clashKey(candidate));
    return candidate;
}

} // namespace tarnwick::Archive
