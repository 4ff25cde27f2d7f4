/*
 * Checks listing and its cache against a real SSH server on this machine. The fixture serves a
 * folder of its own and saves a server that points to it, and the cases change that folder
 * directly on disk and look at it through the browser functions. A listing is stored per folder,
 * and an item is looked up in the listing of its parent, so nothing is known about an item until
 * its parent has been listed. The saved server's file path is the root of the item URLs.
 */
#include "core/files/ServerDisk.h"
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/SavedServers.h"
#include "remote/servers/ServerListing.h"
#include "support/EventLoop.h"
#include "support/SshServer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Takes the path as bytes, because one case needs a file name that isn't valid UTF-8 and that a
// QString might not carry unchanged.
void write(const QByteArray& path, const QByteArray& content)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0) << path.constData();
    ASSERT_EQ(::write(descriptor, content.constData(), size_t(content.size())), content.size());
    ::close(descriptor);
}

// Joins bytes and not text, for the same reason.
QUrl below(const QUrl& folder, const QByteArray& relative)
{
    return fileURL(nativePath(folder) + '/' + relative);
}

QStringList sortedNames(const QList<RemoteEntry>& entries)
{
    QStringList names;
    for (const RemoteEntry& entry : entries)
        names.append(entry.name);
    names.sort();
    return names;
}

// A saved SFTP server whose base folder is a folder of the test's sshd.
class ServerListingTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // When the server can't run, the skip below ends the set-up and the test body doesn't run,
        // but TearDown still does.
        server = std::make_unique<SshServer>(temp);
        if (!server->problem().isEmpty())
            GTEST_SKIP() << server->problem().toStdString();
        // A folder below the home, so that other things in the home don't turn up in the listings.
        base = nativePath(server->home()) + "/served";
        ASSERT_EQ(::mkdir(base.constData(), 0755), 0);
        const passwd* entry = ::getpwuid(::geteuid());
        disk = ServerDisk{"sftp", "127.0.0.1", server->port(), QString::fromLocal8Bit(entry->pw_name),
                          pathText(base), std::nullopt};
        serverFile = disk.save();
    }

    void TearDown() override
    {
        // After a skipped set-up there is no connection to close, and the disk's port was never
        // set.
        if (server && server->problem().isEmpty()) {
            SFTPClient client;
            client.host = disk.host;
            client.port = disk.port;
            client.user = disk.user;
            client.closeSharedConnection();
        }
    }

    // Asks ssh whether a master process answers at the control path, which opens no connection of
    // its own. ssh fills in %C from the connection's details, so port, user and host have to match
    // those of the listing.
    bool sharedConnectionOpen() const
    {
        const ProcessRunner::Result check = ProcessRunner::run(
            QStringLiteral("/usr/bin/ssh"),
            {QStringLiteral("-o"), QStringLiteral("ControlPath=") + SFTPClient::controlFolder() + QStringLiteral("/%C"),
             QStringLiteral("-p"), QString::number(*disk.port), QStringLiteral("-O"), QStringLiteral("check"),
             QStringLiteral("--"), *disk.user + QStringLiteral("@127.0.0.1")});
        return check.status == 0;
    }

    std::unique_ptr<SshServer> server;
    QByteArray base;
    ServerDisk disk;
    QUrl serverFile;
};

} // namespace

TEST_F(ServerListingTest, AListingIsCachedUntilForgottenAndAFailedOneKeepsTheLastOne)
{
    ASSERT_EQ(::mkdir((base + "/projects").constData(), 0755), 0);
    write(base + "/notes.txt", "twelve bytes");
    write(base + "/projects/plan.txt", "p");

    EXPECT_FALSE(ServerBrowser::cachedEntry(below(serverFile, "notes.txt"))) << "nothing is listed yet";
    EXPECT_FALSE(ServerBrowser::isServerFolder(below(serverFile, "projects")));
    // The server itself counts as a folder before any listing, but it has no entry, since no
    // parent listing could hold one.
    EXPECT_TRUE(ServerBrowser::isServerFolder(serverFile));
    EXPECT_FALSE(ServerBrowser::cachedEntry(serverFile));

    // This listing fills the cache that the checks below read.
    EXPECT_EQ(sortedNames(ServerBrowser::list(serverFile)), (QStringList{"notes.txt", "projects"}));
    const auto notes = ServerBrowser::cachedEntry(below(serverFile, "notes.txt"));
    ASSERT_TRUE(notes);
    // "twelve bytes" is twelve characters long, blank included.
    EXPECT_EQ(notes->size, 12);
    EXPECT_TRUE(ServerBrowser::isServerFolder(below(serverFile, "projects")));
    EXPECT_FALSE(ServerBrowser::isServerFolder(below(serverFile, "notes.txt")));
    EXPECT_FALSE(ServerBrowser::cachedEntry(below(serverFile, "projects/plan.txt"))) << "its parent is not listed";

    // The trailing slash must not matter: the listing is found again below under the plain folder
    // path.
    EXPECT_EQ(sortedNames(ServerBrowser::list(below(serverFile, "projects/"))), QStringList{"plan.txt"});
    EXPECT_TRUE(ServerBrowser::cachedEntry(below(serverFile, "projects/plan.txt")));

    // The folder goes on the server: the failure comes through, the cache stays.
    ASSERT_EQ(::unlink((base + "/projects/plan.txt").constData()), 0);
    // rmdir works only on an empty folder, hence the unlink before it.
    ASSERT_EQ(::rmdir((base + "/projects").constData()), 0);
    EXPECT_THROW(ServerBrowser::list(below(serverFile, "projects")), RemoteError);
    EXPECT_TRUE(ServerBrowser::cachedEntry(below(serverFile, "projects/plan.txt")));

    // Drops the listing of this one folder. The parent's listing, which holds notes.txt, has to
    // stay.
    ServerBrowser::forgetListing(below(serverFile, "projects"));
    EXPECT_FALSE(ServerBrowser::cachedEntry(below(serverFile, "projects/plan.txt")));
    EXPECT_TRUE(ServerBrowser::cachedEntry(below(serverFile, "notes.txt"))) << "forgetting reached the parent";
}

TEST_F(ServerListingTest, ItemsCarryTheirServerURLsAndNamesByteForByte)
{
    ASSERT_EQ(::mkdir((base + "/sub folder").constData(), 0755), 0);
    // The byte e9 alone is Latin-1 and not valid UTF-8, and "#" would start a fragment if the path
    // were pasted into a URL unescaped.
    write(base + "/caf\xe9 #1.txt", "latin-1");
    write(base + "/\xc3\xa9t\xc3\xa9.txt", "utf-8");

    QList<FileItem> items = ServerBrowser::items(serverFile);
    ASSERT_EQ(items.size(), 3);
    QByteArrayList urls;
    for (const FileItem& item : items)
        urls.append(nativePath(item.url));
    // Sorted by bytes, the names beginning with "c" and "s" come before the one beginning with c3,
    // which gives the order expected below.
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(urls, (QByteArrayList{nativePath(serverFile) + "/caf\xe9 #1.txt", nativePath(serverFile) + "/sub folder",
                                    nativePath(serverFile) + "/\xc3\xa9t\xc3\xa9.txt"}));
    for (const FileItem& item : items) {
        EXPECT_EQ(item.isDirectory, nativePath(item.url).endsWith("sub folder"));
        if (nativePath(item.url).endsWith("#1.txt")) {
            // The content "latin-1" has seven bytes, so the size was matched to the right file in
            // spite of its name.
            EXPECT_EQ(item.size, 7);
        }
    }
    ::unlink((base + "/caf\xe9 #1.txt").constData());

    // The walk by path below the same server.
    write(base + "/sub folder/inner.txt", "i");
    // The keys are paths relative to the server's base folder, with no leading slash.
    const QHash<QString, RemoteEntry> tree = ServerBrowser::tree(serverFile);
    EXPECT_TRUE(tree.contains(QStringLiteral("sub folder/inner.txt")));
    EXPECT_TRUE(tree.value(QStringLiteral("sub folder")).isDirectory);
}

TEST_F(ServerListingTest, URLsBehindNoServerListNothingAndAnUndecodableServerIsGone)
{
    EXPECT_TRUE(ServerBrowser::list(fileURL(temp.path())).isEmpty());
    // The extension has to end the name: "x.vlserver.bak" is no server.
    EXPECT_TRUE(ServerBrowser::items(fileURL(temp / QStringLiteral("x.vlserver.bak"))).isEmpty());
    EXPECT_TRUE(ServerBrowser::tree(fileURL(temp.path())).isEmpty());
    // The base folder on the server takes the place of the saved file's path, and the rest is
    // appended.
    EXPECT_EQ(ServerBrowser::remotePath(*ServerBrowser::serverLocation(below(serverFile, "a/b"))),
              pathText(base) + QStringLiteral("/a/b"));

    // This is valid JSON in the right folder with the right extension, but it holds only a scheme,
    // which isn't enough to make a server.
    const QString broken = ServerDisk::serversFolder() + QStringLiteral("/broken.vlserver");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"scheme\": \"sftp\"}");
    file.close();
    try {
        ServerBrowser::list(fileURL(broken));
        FAIL() << "an undecodable server was listed";
    } catch (const RemoteError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("This server is no longer in the list."));
    }
    ASSERT_TRUE(QFile::remove(broken));
    // With the file gone, the same path is no longer seen as a server at all, so the result is
    // empty where it was an error before.
    EXPECT_TRUE(ServerBrowser::list(below(fileURL(broken), "inside")).isEmpty()) << "a deleted server is no location";
}

TEST_F(ServerListingTest, ForgettingAnSftpServerClosesItsSharedConnection)
{
    // The listing is what opens the shared connection, and the check after it makes sure there is
    // something to close.
    ServerBrowser::list(serverFile);
    ASSERT_TRUE(sharedConnectionOpen());
    SavedServers::forget(serverFile);
    EXPECT_FALSE(QFile::exists(localPath(serverFile)));
    // The connection may close after forget has returned, so the test polls for up to 10 seconds.
    // Each turn starts an ssh process.
    EXPECT_TRUE(spinUntil([&] { return !sharedConnectionOpen(); }, std::chrono::seconds(10)));
}
