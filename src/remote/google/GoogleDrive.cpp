/*
 * Answers from the file system which Drive accounts exist, what each holds, and whether the Drive
 * client is installed or running. accounts() lists the prefixed entries of the storage folder,
 * current() picks one of them, and Account then looks for known names under its root. Client
 * carries its two questions as replaceable functions, and standard() fills in the real ones.
 */
#include "remote/google/GoogleDrive.h"

#include "platform/desktop/ApplicationLaunch.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::GoogleDrive {

namespace {

// QFileInfo::exists() follows links and is false for a dangling one; isSymLink() makes such a link
// count as present.
bool exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

// Whether a process of this user has the Drive client's program name.
bool driveProcessRuns()
{
    const DirectoryContents processes = directoryContents(u"/proc"_s);
    const uid_t me = getuid();
    for (const QString& name : processes.names) {
        bool number = false;
        name.toLongLong(&number);
        // Entries whose whole name is a number are the processes; others, such as "self" and
        // "meminfo", are passed over.
        if (!number)
            continue;
        const QString folder = u"/proc/"_s + name;
        if (QFileInfo(folder).ownerId() != me)
            continue;
        QFile comm(folder + u"/comm"_s);
        // The kernel ends comm with a newline, which trimmed() removes before the exact
        // comparison. A process that ended meanwhile fails to open and is passed over.
        if (comm.open(QIODevice::ReadOnly) && comm.read(64).trimmed() == "drivefs")
            return true;
    }
    return false;
}

} // namespace

std::optional<QUrl> Account::folder(const QString& name) const
{
    const QString path = localPath(root) + u'/' + name;
    if (!exists(path))
        return std::nullopt;
    return fileURL(path);
}

std::optional<QUrl> Account::myDrive() const { return folder(u"My Drive"_s); }

std::optional<QUrl> Account::sharedDrives() const { return folder(u"Shared drives"_s); }

std::optional<QUrl> Account::transfersFolder() const
{
    const std::optional<QUrl> drive = myDrive();
    if (!drive)
        return std::nullopt;
    const QString path = localPath(*drive) + u"/Transfers"_s;
    if (!exists(path))
        return std::nullopt;
    return fileURL(path);
}

std::optional<qsizetype> Account::sharedDriveCount() const
{
    const std::optional<QUrl> drives = sharedDrives();
    if (!drives)
        return std::nullopt;
    const DirectoryContents contents = directoryContents(localPath(*drives));
    // Keeps a folder that cannot be listed (none) apart from an empty one (0).
    if (contents.error != 0)
        return std::nullopt;
    return std::count_if(contents.names.cbegin(), contents.names.cend(),
                         [](const QString& name) { return !name.startsWith(u'.'); });
}

QUrl cloudStorage() { return fileURL(QDir::homePath()); }

QList<Account> accounts(const QUrl& storage)
{
    const QString folder = localPath(storage);
    const DirectoryContents contents = directoryContents(folder);
    QList<Account> found;
    if (contents.error != 0)
        return found;
    // mid() cuts the prefix off: "GoogleDrive-x" gives the email "x".
    for (const QString& name : contents.names)
        if (name.startsWith(kFolderPrefix))
            found.append({name.mid(kFolderPrefix.size()), fileURL(folder + u'/' + name)});
    // current() falls back to the first account, so sorting keeps that choice independent of the
    // order the folder is listed in.
    std::sort(found.begin(), found.end(), [](const Account& a, const Account& b) { return a.email < b.email; });
    return found;
}

std::optional<Account> current(const QList<Account>& accounts, const std::optional<QString>& stored)
{
    // A stored address that matches no account does not give none; the first account takes its
    // place.
    if (stored) {
        for (const Account& account : accounts)
            if (account.email == *stored)
                return account;
    }
    if (accounts.isEmpty())
        return std::nullopt;
    return accounts.first();
}

void Client::openOrDownload() const
{
    if (const std::optional<QString> entry = desktopEntry())
        ApplicationLaunch::start(fileURL(*entry));
    else
        Workspace::open(QUrl(kDownloadPage));
}

Client Client::standard()
{
    return {[]() -> std::optional<QString> {
                const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                             u"com.google.drivefs.desktop"_s);
                // locate() reports a miss as an empty string, which has to become nullopt for
                // isInstalled() to answer false.
                if (entry.isEmpty())
                    return std::nullopt;
                return entry;
            },
            &driveProcessRuns};
}

} // namespace tarnwick::GoogleDrive
