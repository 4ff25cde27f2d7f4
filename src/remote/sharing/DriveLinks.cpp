/*
 * Turns files in a Drive client's folder into web links by way of the identifier stored on each
 * file. A path must first pass the folder check, then its attribute is read and trimmed, and the
 * identifier is encoded into the link. A failure at the first two steps becomes an empty text,
 * which the list functions turn into no result at all.
 */
#include "remote/sharing/DriveLinks.h"

#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QUrlQuery>

namespace tarnwick::Agent {
namespace {

const QString kItemIDAttribute = QStringLiteral("com.google.drivefs.item-id#S");

// The identifier the Drive client stored, without the NULs it may pad it
// with; empty when missing or not UTF-8.
QString storedItemID(const QString& path)
{
    QString id = readXattrText(path, kItemIDAttribute).value_or(QString());
    // The start < end tests keep a value made only of NULs from running past its ends: it comes
    // out empty. NULs in the middle stay.
    qsizetype start = 0;
    qsizetype end = id.size();
    while (start < end && id[start] == QChar(u'\0'))
        ++start;
    while (end > start && id[end - 1] == QChar(u'\0'))
        --end;
    return id.sliced(start, end - start);
}

// Expects a cleaned path, since the comparison is plain text: a ".." left in it could pass the
// prefix and still lead elsewhere. An empty storage path is refused, or the prefix would shrink to
// "/GoogleDrive-" and match at the root of the disk.
bool inDriveFolder(const QString& path, const QUrl& cloudStorage)
{
    const QString storage = localPath(cloudStorage);
    return !storage.isEmpty() && path.startsWith(QDir::cleanPath(storage) + QStringLiteral("/GoogleDrive-"));
}

} // namespace

bool inDriveFolder(const QUrl& file, const QUrl& cloudStorage)
{
    return inDriveFolder(QDir::cleanPath(localPath(file)), cloudStorage);
}

// For example, the identifier "a&b" gives the query "id=a%26b&usp=drive_fs".
QString driveWebLink(const QString& itemID, const QString& host)
{
    // The identifier comes from an attribute anyone may write: encoded, an
    // "&" or "#" in it cannot add parameters or cut the link short.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(itemID)));
    query.addQueryItem(QStringLiteral("usp"), QStringLiteral("drive_fs"));
    QUrl link;
    link.setScheme(QStringLiteral("https"));
    link.setAuthority(host);
    link.setPath(QStringLiteral("/open"));
    link.setQuery(query);
    return link.toString(QUrl::FullyEncoded);
}

QString driveItemID(const QUrl& file, const QUrl& cloudStorage)
{
    const QString path = QDir::cleanPath(localPath(file));
    if (!inDriveFolder(path, cloudStorage))
        return {};
    return storedItemID(path);
}

std::optional<QStringList> driveLinks(const QList<QUrl>& files, const QUrl& cloudStorage)
{
    if (files.isEmpty())
        return std::nullopt;
    QStringList links;
    for (const QUrl& file : files) {
        const QString id = driveItemID(file, cloudStorage);
        // One file without an identifier drops the links already gathered, so a caller does not
        // get a list shorter than its files.
        if (id.isEmpty())
            return std::nullopt;
        links.append(driveWebLink(id));
    }
    return links;
}

std::optional<QString> driveLink(const QList<QUrl>& files, const QUrl& cloudStorage)
{
    if (files.size() != 1)
        return std::nullopt;
    const std::optional<QStringList> links = driveLinks(files, cloudStorage);
    // first() is valid here: a result for one file holds exactly one link.
    return links ? std::optional(links->first()) : std::nullopt;
}

std::optional<QDateTime> modificationDate(const QUrl& file)
{
    FileResources resources;
    const std::optional<FileResources::Values> values = resources.read(localPath(file));
    return values ? values->contentModificationDate : std::nullopt;
}

} // namespace tarnwick::Agent
