/*
 * Runs the same transfers against real SFTP and FTP servers started on this machine, without a
 * scripted client. A shared round trip uploads a tree, lists the server so the cache knows the
 * folder, downloads it elsewhere and compares both trees. Two further tests cover a download cut
 * off by a full disk and then continued, and names that SFTP output can't tell apart. Tests are
 * skipped where the SSH server or a private mount namespace can't be had, and saved passwords and
 * shared connections are given up at the end.
 */
#include "core/files/ServerDisk.h"
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/NativePath.h"
#include "remote/servers/DownloadPart.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerFileOperations.h"
#include "remote/servers/ServerListing.h"
#include "remote/servers/ServerPasswords.h"
#include "remote/servers/ServerTransferJob.h"
#include "support/FtpServer.h"
#include "support/PrivateMounts.h"
#include "support/SshServer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Every file below the folder by relative path with its bytes, and every
// folder with an empty value marked "/".
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    // A map sorts by path, so two trees compare equal whatever order the file system lists them
    // in.
    QMap<QString, QByteArray> tree;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (walk.fileInfo().isDir()) {
            // The trailing slash keeps an empty folder distinct from an empty file of the same
            // name.
            tree.insert(rel + u'/', {});
        } else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            tree.insert(rel, file.readAll());
        }
    }
    return tree;
}

// A folder tree up to the saved server and back down into another folder.
void roundTrip(const TempFolder& temp, const QUrl& serverFile)
{
    // At 70000 bytes this file is much larger than its neighbour, whose "raw bytes" are 9; the
    // sums below rest on these two sizes.
    temp.file("up/Shoot/a.jpg", QByteArray(70000, 'a'));
    temp.file("up/Shoot/raw/b.cr2", "raw bytes");
    temp.file("up/Shoot/.DS_Store", "junk");
    temp.folder("up/Shoot/empty");
    CancelFlag cancel;
    int ticks = 0;
    ServerBrowser::upload({{QUrl::fromLocalFile(temp / "up/Shoot"), "Shoot", {}, {}}}, serverFile,
                          [&](const ServerBrowser::Tick&) { ++ticks; }, cancel);
    EXPECT_GT(ticks, 0);

    // As a tab would have listed it, so the download knows it is a folder.
    ServerBrowser::list(serverFile);
    const QUrl shoot = QUrl::fromLocalFile(serverFile.toLocalFile() + QStringLiteral("/Shoot"));
    ASSERT_TRUE(ServerBrowser::isServerFolder(shoot));
    const QString down = temp.folder("down");
    // Overwritten by each tick, so after the download it holds the final one.
    ServerBrowser::Tick last;
    const QList<QUrl> result = ServerBrowser::download(
        {shoot}, QUrl::fromLocalFile(down), [&](const ServerBrowser::Tick& tick) { last = tick; }, cancel);

    EXPECT_EQ(result, QList<QUrl>{QUrl::fromLocalFile(down + "/Shoot")});
    QMap<QString, QByteArray> expected = treeOf(temp / "up/Shoot");
    // The upload leaves this file out, so it exists only in the local original and must not be
    // expected back.
    expected.remove(".DS_Store");
    EXPECT_EQ(treeOf(down + "/Shoot"), expected);
    // Both sums come from the two real files; the metadata file and the empty folder add nothing.
    EXPECT_EQ(last.done, 70000 + 9);
    EXPECT_EQ(last.total, 70000 + 9);
    EXPECT_EQ(last.files, 2);
}

class ServerTransferRealServersTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Saved servers are looked up in a cache shared by all tests of the process, so each test
        // starts with an empty one.
        ServerBrowser::listings().withLock([](ServerBrowser::Listings& all) { all.clear(); });
    }
};

TEST_F(ServerTransferRealServersTest, AFolderTreeGoesUpAndComesDownOverSftp)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    const QByteArray base = nativePath(server.home()) + "/served";
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(base)));
    // The SSH login uses the account that runs the tests, so its name is looked up from the
    // effective user id.
    const passwd* entry = ::getpwuid(::geteuid());
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), QString::fromLocal8Bit(entry->pw_name), pathText(base),
                          std::nullopt};
    const QUrl serverFile = disk.save();
    roundTrip(temp, serverFile);
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(base) + "/Shoot/empty"));
    // Looks on the server's side, so the file is shown to have been held back by the upload, not
    // just lost on the way down.
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(base) + "/Shoot/.DS_Store"));

    // The transfers leave a shared connection open. Host, port and user are taken from the same
    // disk so that this client closes that one before the server goes away.
    SFTPClient client;
    client.host = disk.host;
    client.port = disk.port;
    client.user = disk.user;
    client.closeSharedConnection();
}

TEST_F(ServerTransferRealServersTest, AnFtpDownloadCutByAFullDiskKeepsItsMarkedPartWhichAloneIsContinued)
{
    // The test mounts a small disk of its own, which needs a mount namespace where that is allowed
    // and not seen by the rest of the system.
    if (!inPrivateMounts())
        GTEST_SKIP() << "no private mount namespace";
    const QString root = temp.folder("root");
    // Consecutive numbers fill a little over 3 MiB, more than the 1 MiB disk holds. The text
    // differs from place to place, so a resume from a wrong offset would show.
    QByteArray whole;
    for (int index = 0; whole.size() < (3 << 20); ++index)
        whole.append(QByteArray::number(index)).append(' ');
    temp.file("root/big.bin", whole);
    FtpServer server(temp, root, {});
    ASSERT_NE(server.port(), 0);
    const QUrl serverFile = ServerDisk{"ftp", "127.0.0.1", server.port(), QStringLiteral("ann"), "/", std::nullopt}.save();
    // The password is stored under the path of the server file, and forgotten under the same path
    // at the end.
    ServerPasswords::shared().remember(QStringLiteral("secret"), localPath(serverFile));
    ServerBrowser::list(serverFile);
    const QUrl big = QUrl::fromLocalFile(serverFile.toLocalFile() + QStringLiteral("/big.bin"));
    // Read from the cache that the listing just filled; without that call there would be no entry
    // to take.
    const RemoteEntry listed = *ServerBrowser::cachedEntry(big);

    // A small disk fills up part of the way through.
    const QString small = temp.folder("small");
    const QByteArray place = QFile::encodeName(small);
    ASSERT_EQ(::mount("tarnwick-test", place.constData(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    // Runs on every way out of the test, failed assertions included, so the disk is off the folder
    // before the folder is cleaned up. MNT_DETACH lets this work while a file on it is still open.
    const auto unmount = qScopeGuard([&] { ::umount2(place.constData(), MNT_DETACH); });
    // Written after the mount, so it lies on the small disk; made earlier, it would be hidden
    // beneath it.
    temp.file("small/own.bin", QByteArray(1000, 'o'));
    const QByteArray target = place + "/big.bin";
    CancelFlag cancel;
    // The third value is the request to continue, which is off for this first run. The 1 MiB disk
    // fills up and the download throws.
    EXPECT_THROW(ServerBrowser::downloadFiles({{big, fileURL(target), false, true}}, {}, cancel), Error);
    struct stat status {};
    // lstat looks at the entry itself, so a link under this name would not pass for the kept file.
    ASSERT_EQ(::lstat(target.constData(), &status), 0) << "what arrived is kept under the file's name";
    EXPECT_GT(status.st_size, 0);
    EXPECT_LT(status.st_size, whole.size());
    // The mark ties the part to this address and this listed entry, so the later resume can tell
    // that the bytes belong to the same file.
    EXPECT_TRUE(ServerBrowser::isDownloadPart(target, big, listed));
    // The working name of the part is gone: what arrived is kept once, under the final name.
    EXPECT_TRUE(QDir(small).entryList({".tarnwick-part-*"}, QDir::Files | QDir::Hidden).isEmpty());

    // The user's own shorter file is never continued, even when asked.
    EXPECT_FALSE(ServerBrowser::isDownloadPart(place + "/own.bin", big, listed));
    // The file is shorter than the listed one, so size alone would allow a resume; the missing
    // mark is what forbids it.
    EXPECT_THROW(ServerBrowser::downloadFiles({{big, fileURL(place + "/own.bin"), true, false}}, {}, cancel), Error);
    QFile own(small + "/own.bin");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray(1000, 'o'));

    // Remounting with a larger size keeps the contents, so the marked part is still there to be
    // continued.
    ASSERT_EQ(::mount("tarnwick-test", place.constData(), "tmpfs", MS_REMOUNT, "size=8m"), 0) << std::strerror(errno);
    ServerBrowser::downloadFiles({{big, fileURL(target), true, false}}, {}, cancel);
    QFile done(QString::fromUtf8(target));
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print megabytes of text.
    EXPECT_TRUE(done.readAll() == whole);
    // Once complete, the file no longer counts as a part, so a later resume can't append to it.
    EXPECT_FALSE(ServerBrowser::isDownloadPart(target, big, listed));
    EXPECT_EQ(extendedAttributeNames(QString::fromUtf8(target)), QSet<QString>{}) << "a whole file keeps no mark";
    ServerPasswords::shared().forget(localPath(serverFile));
}

TEST_F(ServerTransferRealServersTest, AnSftpNameThatCouldStandForAnotherIsListedButNothingIsDoneWithIt)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    const QByteArray base = nativePath(server.home()) + "/served";
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(base)));
    // sftp prints both as "take\\001": neither may stand for the other.
    for (const QByteArray& name : {QByteArray("take\\001"), QByteArray("take\001")}) {
        // The first name is eight bytes long, with a backslash and three digits; the second is
        // five, ending in the single byte 1.
        QFile file(QString::fromUtf8(base + '/' + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own name, so the check at the end would notice if one had been
        // replaced by the other.
        file.write("kept " + name);
    }
    const passwd* entry = ::getpwuid(::geteuid());
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), QString::fromLocal8Bit(entry->pw_name), pathText(base),
                          std::nullopt};
    const QUrl serverFile = disk.save();
    const QList<RemoteEntry> listed = ServerBrowser::list(serverFile);
    // Both entries must be listed even though their printed names are alike.
    ASSERT_EQ(listed.size(), 2);
    const QString down = temp.folder("down");
    CancelFlag cancel;
    for (const RemoteEntry& one : listed) {
        SCOPED_TRACE(one.name.toStdString());
        EXPECT_TRUE(one.unclear);
        const QUrl url = QUrl::fromLocalFile(serverFile.toLocalFile() + u'/' + one.name);
        // True only when the action throws a RemoteError, whose text is checked as well. An action
        // that goes through gives false, and any other exception ends the test.
        const auto refused = [&](const std::function<void()>& action) {
            try {
                action();
            } catch (const RemoteError& error) {
                EXPECT_TRUE(error.message().contains(u"could stand for another name")) << error.message().toStdString();
                return true;
            }
            return false;
        };
        // Every kind of action is tried on both entries: each of them would send the name back to
        // the server, where it could reach the other file.
        EXPECT_TRUE(refused([&] { ServerBrowser::download({url}, QUrl::fromLocalFile(down), {}, cancel); }));
        EXPECT_TRUE(refused([&] { ServerBrowser::downloadFiles({{url, QUrl::fromLocalFile(down + "/one"), false}}, {}, cancel); }));
        EXPECT_TRUE(refused([&] { ServerBrowser::remove({url}); }));
        EXPECT_TRUE(refused([&] { ServerBrowser::rename(url, QStringLiteral("renamed")); }));
    }
    EXPECT_TRUE(QDir(down).isEmpty());
    for (const QByteArray& name : {QByteArray("take\\001"), QByteArray("take\001")}) {
        QFile file(QString::fromUtf8(base + '/' + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.constData();
        // Both files still hold their own bytes, so neither the removal nor the rename got through
        // to the server.
        EXPECT_EQ(file.readAll(), "kept " + name);
    }

    SFTPClient client;
    client.host = disk.host;
    client.port = disk.port;
    client.user = disk.user;
    client.closeSharedConnection();
}

TEST_F(ServerTransferRealServersTest, AFolderTreeGoesUpAndComesDownOverFtp)
{
    const QString root = temp.folder("root");
    FtpServer server(temp, root, {});
    ASSERT_NE(server.port(), 0);
    // With "/" as the base folder, the uploaded tree lands directly in the FTP server's root.
    const QUrl serverFile = ServerDisk{"ftp", "127.0.0.1", server.port(), QStringLiteral("ann"), "/", std::nullopt}.save();
    ServerPasswords::shared().remember(QStringLiteral("secret"), localPath(serverFile));
    roundTrip(temp, serverFile);
    EXPECT_TRUE(QFile::exists(root + "/Shoot/empty"));
    // No part file may stay behind on the server after an upload that went through.
    EXPECT_TRUE(QDir(root + "/Shoot").entryList({".tarnwick-part-*"}, QDir::Files | QDir::Hidden).isEmpty());
    ServerPasswords::shared().forget(localPath(serverFile));
}

} // namespace
