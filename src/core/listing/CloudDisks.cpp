/*
 * Finds cloud drives by folder name and tells which of them holds a file. scan asks disksAt about
 * every entry of places; disksAt recognises a place by comparing path text, so it needs the same
 * `home` and `gvfsMounts` that places was given. GVfs mounts take their title and account from the
 * mount name, sync folders from providerTitle.
 */
#include "core/listing/CloudDisks.h"

#include "core/files/ResolvedPath.h"
#include "core/listing/CloudFolders.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace tarnwick::CloudDisks {
namespace {

bool isFolder(const QString& pathText)
{
    // A status that cannot be had counts as no folder, so a missing place yields no disk.
    const auto status = targetStatus(nativePath(pathText));
    return status && status->isFolder();
}

QStringList sortedNames(const QString& folder)
{
    // Sorted because a directory is not read in any dependable order; this keeps the mounts in the
    // same order from scan to scan.
    QStringList names = directoryContents(folder).names;
    std::sort(names.begin(), names.end());
    return names;
}

// The "user=" value of a GVfs mount name ("google-drive:host=gmail.com,user=ann").
std::optional<QString> gvfsAccount(const QString& mountName)
{
    const QString settings = mountName.section(u':', 1);
    for (const QString& setting : settings.split(u',')) {
        // "user=" is five characters long, so an empty user gives no account rather than an empty
        // one.
        if (setting.startsWith(QStringLiteral("user=")) && setting.size() > 5)
            return setting.mid(5);
    }
    return std::nullopt;
}

} // namespace

QList<Disk> scan(const QUrl& home, const QUrl& gvfsMounts)
{
    QList<Disk> disks;
    for (const QString& place : places(home, gvfsMounts))
        disks.append(disksAt(place, home, gvfsMounts));
    return disks;
}

QStringList places(const QUrl& home, const QUrl& gvfsMounts)
{
    QStringList places{standardizedPath(gvfsMounts)};
    const QString homePath = standardizedPath(home);
    for (const QString& name : cloudFolderNames())
        places.append(homePath + u'/' + name);
    return places;
}

QList<Disk> disksAt(const QString& place, const QUrl& home, const QUrl& gvfsMounts)
{
    QList<Disk> disks;
    const QString mounts = standardizedPath(gvfsMounts);
    if (place == mounts) {
        for (const QString& name : sortedNames(mounts)) {
            const QString path = mounts + u'/' + name;
            // The name is tested first, so mounts of other kinds are never asked for their status,
            // which could block.
            if (const auto provider = gvfsCloudProvider(name); provider && isFolder(path))
                disks.append({fileURL(path), *provider, gvfsAccount(name)});
        }
        return disks;
    }
    const QString homePath = standardizedPath(home);
    // Used only once the prefix test below has passed. With the home "/home/ann", mid(10) of
    // "/home/ann/Dropbox" is "Dropbox".
    const QString name = place.mid(homePath.size() + 1);
    // Exactly the name, also on a volume that folds letter case.
    if (!place.startsWith(homePath + u'/') || !cloudFolderNames().contains(name)
        || !directoryContents(homePath).names.contains(name) || !isFolder(place))
        return disks;
    auto [title, account] = providerTitle(name);
    disks.append({fileURL(place), title, account});
    return disks;
}

std::pair<QString, std::optional<QString>> providerTitle(const QString& folderName)
{
    // Holds the names that word breaking would get wrong, such as "OneDrive", which would become
    // "One Drive", and "pCloudDrive", which would become "p Cloud Drive".
    static const QHash<QString, QString> titles{
        {QStringLiteral("GoogleDrive"), QStringLiteral("Google Drive")},
        {QStringLiteral("OneDrive"), QStringLiteral("OneDrive")},
        {QStringLiteral("Dropbox"), QStringLiteral("Dropbox")},
        {QStringLiteral("Box"), QStringLiteral("Box")},
        {QStringLiteral("pCloudDrive"), QStringLiteral("pCloud Drive")},
        {QStringLiteral("iCloudDrive"), QStringLiteral("iCloud Drive")},
        {QStringLiteral("SynologyDrive"), QStringLiteral("Synology Drive")},
    };
    QStringList parts;
    for (const QString& piece : {folderName.section(u'-', 0, 0), folderName.section(u'-', 1)}) {
        // Empty pieces are left out, so "OneDrive-" has no account and "-Ann" makes "Ann" the
        // provider.
        if (!piece.isEmpty())
            parts.append(piece);
    }
    const QString provider = parts.value(0);
    const std::optional<QString> account =
        parts.size() > 1 ? std::optional<QString>(parts[1]) : std::nullopt;
    QString title = titles.value(provider);
    if (title.isEmpty()) {
        // Puts a space between a lower-case letter and the capital after it. "Google Drive" is not
        // in the table but passes unchanged, as its space already parts the two.
        static const QRegularExpression wordBreak(QStringLiteral("(\\p{Ll})(\\p{Lu})"));
        title = QString(provider).replace(wordBreak, QStringLiteral("\\1 \\2"));
    }
    // Reached for a name without any piece, such as "-", which then serves as its own title.
    if (title.isEmpty())
        title = folderName;
    return {title, account};
}

std::optional<Disk> disk(const QUrl& containing, const QList<Disk>& disks)
{
    if (disks.isEmpty())
        return std::nullopt;
    const QString file = standardizedPath(containing);
    for (const Disk& disk : disks) {
        const QString folder = standardizedPath(disk.url);
        // The added slash keeps "/home/ann/Dropbox2" from matching the disk "/home/ann/Dropbox".
        if (file == folder || file.startsWith(folder + u'/'))
            return disk;
    }
    return std::nullopt;
}

} // namespace tarnwick::CloudDisks
