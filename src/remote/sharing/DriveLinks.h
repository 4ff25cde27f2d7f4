#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Google Drive links of files the Drive client keeps in a "GoogleDrive-…"
// folder of the cloud-storage folder, read from the item identifier it
// stores on each file; and the modification date the link lines compare
// with earlier uploads. Nothing here fails: what cannot be read is no link.
// Any thread.
namespace tarnwick::Agent {

inline constexpr QLatin1StringView kDriveLinkHost{"drive.google.com"};

// The Drive web link of an item identifier on `host`, the identifier
// percent-encoded (only letters, digits and "-._~" stay as they are).
QString driveWebLink(const QString& itemID, const QString& host = kDriveLinkHost);

// Whether `file` lies in a "GoogleDrive-" folder directly inside
// `cloudStorage` (the exact path, letter case included).
bool inDriveFolder(const QUrl& file, const QUrl& cloudStorage);

// The Drive item identifier of `file` when it lies in a "GoogleDrive-"
// folder directly inside `cloudStorage` (the exact path, letter case
// included); the empty text otherwise, or when the file carries none.
QString driveItemID(const QUrl& file, const QUrl& cloudStorage);

// One Drive link per file, in order; none when the list is empty or any
// file has no identifier.
std::optional<QStringList> driveLinks(const QList<QUrl>& files, const QUrl& cloudStorage);

// The Drive link of a list of exactly one file; none for any other list.
std::optional<QString> driveLink(const QList<QUrl>& files, const QUrl& cloudStorage);

// When the content of `file` last changed; none when it cannot be read.
std::optional<QDateTime> modificationDate(const QUrl& file);

} // namespace tarnwick::Agent
