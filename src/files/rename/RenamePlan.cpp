/*
 * Plans the new names of a batch without moving anything, and lists the files a batch can start
 * from. For each folder it keeps a counter and a set of taken names, which starts with the entries
 * outside the batch and grows with every planned name. Items are therefore planned strictly in
 * order, each seeing the names given before it.
 */
#include "files/rename/RenamePlan.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QHash>

#include <algorithm>

namespace tarnwick {
namespace {

// The names the folder's entries hold, less those of the batch's own items.
QSet<QString> namesOutsideBatch(const QString& folder, const QSet<QString>& batch)
{
    QSet<QString> taken;
    for (const QString& name : directoryContents(folder).names) {
        // Names of batch items are left free because those items may move away; otherwise two
        // files could not swap names.
        if (!batch.contains(childPath(folder, name)))
            taken.insert(foldedForCollision(name));
    }
    return taken;
}

} // namespace

QString foldedForCollision(const QString& name)
{
    // Composed and decomposed accents become one form, and "Photo.JPG" equals "photo.jpg". Both
    // lookups and insertions in a taken set must use this form.
    return name.normalized(QString::NormalizationForm_C).toLower();
}

QString uniqueName(const QString& name, QSet<QString>& taken)
{
    if (!taken.contains(foldedForCollision(name))) {
        taken.insert(foldedForCollision(name));
        return name;
    }
    const QString extension = pathExtension(name);
    const QString stem = extension.isEmpty() ? name : name.chopped(extension.size() + 1);
    // Numbering starts at 2 and goes before the extension: with "a.txt" and "a 2.txt" taken, the
    // result is "a 3.txt". The loop ends because the set is finite.
    for (qint64 number = 2;; ++number) {
        QString candidate = stem + u' ' + QString::number(number);
        if (!extension.isEmpty())
            candidate += u'.' + extension;
        if (!taken.contains(foldedForCollision(candidate))) {
            taken.insert(foldedForCollision(candidate));
            return candidate;
        }
    }
}

QList<PlannedRename> planRenames(const QList<FileItem>& items, const RenameRule& rule)
{
    QSet<QString> batch;
    // The whole batch must be known before the first folder is listed, or later items would count
    // as outsiders.
    for (const FileItem& item : items)
        batch.insert(standardizedPath(item.url));

    QHash<QString, qint64> counters;
    QHash<QString, QSet<QString>> takenByFolder;
    QList<PlannedRename> plan;
    plan.reserve(items.size());
    for (const FileItem& item : items) {
        const QString folder = parentPath(item.url);
        // Counts from 0 in each folder, and items that keep their name use up a number too.
        const qint64 index = counters[folder]++;
        // Each folder is listed once; listing it again would lose the names planned so far.
        if (!takenByFolder.contains(folder))
            takenByFolder.insert(folder, namesOutsideBatch(folder, batch));
        QSet<QString>& taken = takenByFolder[folder];
        // The name on disk, as path text: a name that is not UTF-8 keeps
        // its bytes where the rule leaves it alone.
        const QString name = lastPathComponent(item.url);
        const QString wanted = rule.newName(name, index, lastPathComponent(fileURL(folder)));
        if (wanted.isEmpty() || wanted == name) {
            // A kept name is reserved as well, so a later item that wants it gets a number.
            taken.insert(foldedForCollision(name));
            plan.append({item, name});
        } else {
            plan.append({item, uniqueName(wanted, taken)});
        }
    }
    return plan;
}

QList<FileItem> filesInFolder(const QUrl& folder)
{
    const QString path = standardizedPath(folder);
    const DirectoryNames names = directoryNames(path);
    if (names.error)
        return {};
    QList<FileItem> files;
    for (FileItem& item : FileItem::itemsIn(path, names)) {
        // Packages are directories on disk but count as files here.
        if ((!item.isDirectory || item.isPackage) && !item.isHidden)
            files.append(std::move(item));
    }
    std::ranges::stable_sort(files, [](const FileItem& a, const FileItem& b) {
        return localizedStandardCompare(a.name, b.name) < 0;
    });
    return files;
}

QList<FileItem> filesInFolders(const QList<QUrl>& folders)
{
    QList<FileItem> files;
    // Sorting stays within each folder; the folders follow in the order given, and one listed
    // twice gives its files twice.
    for (const QUrl& folder : folders)
        files.append(filesInFolder(folder));
    return files;
}

} // namespace tarnwick
