#include "core/files/ServerDisk.h"
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "platform/files/NativePath.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerListing.h"
#include "remote/servers/ServerPasswords.h"
#include "remote/servers/ServerTransferJob.h"
#include "support/FtpServer.h"
#include "support/SshServer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Every file below the folder by relative path with its bytes, and every
// folder with an empty value marked "/".
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (walk.fileInfo().isDir()) {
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
    ServerBrowser::Tick last;
    const QList<QUrl> result = ServerBrowser::download(
        {shoot}, QUrl::fromLocalFile(down), [&](const ServerBrowser::Tick& tick) { last = tick; }, cancel);

    EXPECT_EQ(result, QList<QUrl>{QUrl::fromLocalFile(down + "/Shoot")});
    QMap<QString, QByteArray> expected = treeOf(temp / "up/Shoot");
    expected.remove(".DS_Store");
    EXPECT_EQ(treeOf(down + "/Shoot"), expected);
    EXPECT_EQ(last.done, 70000 + 9);
    EXPECT_EQ(last.total, 70000 + 9);
    EXPECT_EQ(last.files, 2);
}

class ServerTransferRealServersTest : public TempHomeTest {
protected:
    void SetUp() override
    {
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
    const passwd* entry = ::getpwuid(::geteuid());
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), QString::fromLocal8Bit(entry->pw_name), pathText(base),
                          std::nullopt};
    const QUrl serverFile = disk.save();
    roundTrip(temp, serverFile);
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(base) + "/Shoot/empty"));
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(base) + "/Shoot/.DS_Store"));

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
    const QUrl serverFile = ServerDisk{"ftp", "127.0.0.1", server.port(), QStringLiteral("ann"), "/", std::nullopt}.save();
    ServerPasswords::shared().remember(QStringLiteral("secret"), localPath(serverFile));
    roundTrip(temp, serverFile);
    EXPECT_TRUE(QFile::exists(root + "/Shoot/empty"));
    EXPECT_TRUE(QDir(root + "/Shoot").entryList({".tarnwick-part-*"}, QDir::Files | QDir::Hidden).isEmpty());
    ServerPasswords::shared().forget(localPath(serverFile));
}

} // namespace
