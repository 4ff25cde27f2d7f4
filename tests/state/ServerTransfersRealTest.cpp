/*
 * Runs the saved server actions against an SFTP and an FTP server started on this machine. Both
 * tests prepare a server and its saved file, then hand them to resumeBothWays(), which carries the
 * shared scenario. Its steps build on each other: the same prompter collects the questions
 * throughout, and the listing has to be read again after the server's files change.
 */
#include "core/files/ServerDisk.h"
#include "core/files/ServerListings.h"
#include "platform/files/NativePath.h"
#include "remote/servers/DownloadPart.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerListing.h"
#include "remote/servers/ServerPasswords.h"
#include "state/FolderStateFixture.h"
#include "state/SavedServerActions.h"
#include "support/FtpServer.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"
#include "support/SshServer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// The alphabet repeats every 26 bytes, so a part joined at the wrong place shows. Byte 2,000 is a
// 'y' (2,000 = 76 × 26 + 24), and a transfer that started over there would put an 'a'.
QByteArray fiveThousand()
{
    QByteArray bytes;
    for (int index = 0; index < 5000; ++index)
        bytes.append(char('a' + index % 26));
    return bytes;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first. The path must hold a slash, since everything before the last one
// is taken as the folder.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Real servers on 127.0.0.1 whose files the test reaches through `root`:
// a 5,000-byte file with 2,000 bytes already on the other side, continued
// both ways, and a folder up and back down.
class ServerTransfersRealTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        // The listings are shared by the whole process, so entries cached by an earlier test are
        // dropped.
        ServerBrowser::listings().withLock([](ServerBrowser::Listings& all) { all.clear(); });
        state().setPrompter(&prompter);
        state().setNameConflicts(NameConflicts::ask);
    }

    // `serverFile` and `root` must lead to the same folder, one through the server and one through
    // the local disk. The server's files are written and read through `root`, so a check of an
    // upload doesn't depend on a download.
    void resumeBothWays(const QUrl& serverFile, const QString& root)
    {
        const QByteArray whole = fiveThousand();
        const auto at = [&](const QString& path) { return QUrl::fromLocalFile(serverFile.toLocalFile() + u'/' + path); };

        write(root + "/in/clip.mov", whole);
        write(temp / "dl/clip.mov", whole.left(2000));
        // Caches the size of clip.mov, which both the question and the mark below need.
        ServerBrowser::list(at("in"));
        // The user's own shorter file is never continued with the server's
        // bytes.
        prompter.conflictAnswers = {{ConflictChoice::skip, false}};
        EXPECT_TRUE(runTask(actions.downloadFromServer(state(), {at("in/clip.mov")}, url("dl"))));
        // The questions are never cleared, so the expected counts run 1, 2, 3 and back() is the
        // latest.
        ASSERT_EQ(prompter.conflicts.size(), 1u);
        EXPECT_FALSE(prompter.conflicts.back().canResume);
        // What a failed download of this file kept is.
        ASSERT_TRUE(ServerBrowser::markDownloadPart(QFile::encodeName(temp / "dl/clip.mov"), at("in/clip.mov"),
                                                    *ServerBrowser::cachedEntry(at("in/clip.mov"))));
        prompter.conflictAnswers = {{ConflictChoice::resume, false}};
        EXPECT_TRUE(runTask(actions.downloadFromServer(state(), {at("in/clip.mov")}, url("dl"))));
        ASSERT_EQ(prompter.conflicts.size(), 2u);
        EXPECT_TRUE(prompter.conflicts.back().canResume);
        EXPECT_EQ(contentsOf(temp / "dl/clip.mov"), whole);

        write(temp / "up/a.txt", whole);
        // No mark is set here: for an upload, the shorter file on the server is offered for Resume
        // as it is.
        write(root + "/in/a.txt", whole.left(2000));
        prompter.conflictAnswers = {{ConflictChoice::resume, false}};
        runTask(actions.uploadToServer(state(), {url("up/a.txt")}, at("in")));
        ASSERT_EQ(prompter.conflicts.size(), 3u);
        EXPECT_TRUE(prompter.conflicts.back().canResume);
        EXPECT_EQ(contentsOf(root + "/in/a.txt"), whole);

        temp.file("up/Shoot/raw/b.cr2", "raw");
        temp.file("up/Shoot/c.jpg", whole);
        runTask(actions.uploadToServer(state(), {url("up/Shoot")}, at("in")));
        ASSERT_TRUE(state().notice());
        EXPECT_EQ(state().notice()->text, "Shoot");
        EXPECT_FALSE(state().notice()->failed);
        // The folder was uploaded after the last listing, so it is read again before the fetch.
        ServerBrowser::list(at("in"));
        const std::optional<QList<QUrl>> copies = runTask(actions.fetchFromServer(state(), {at("in/Shoot")}));
        ASSERT_TRUE(copies);
        ASSERT_EQ(copies->size(), 1);
        EXPECT_EQ(contentsOf(copies->first().toLocalFile() + "/raw/b.cr2"), "raw");
        // The nested file and the larger one beside it come back unchanged, which covers both
        // levels of the folder.
        EXPECT_EQ(contentsOf(copies->first().toLocalFile() + "/c.jpg"), whole);
    }

    ScriptedPrompter prompter;
    SavedServerActions actions;
};

TEST_F(ServerTransfersRealTest, OverSftpAFileContinuesBothWaysAndAFolderGoesUpAndBack)
{
    SshServer server(temp);
    // A machine where the server can't be started skips the test and gives the reason, instead of
    // failing it.
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    const QString base = server.home() + "/served";
    ASSERT_TRUE(QDir().mkpath(base + "/in"));
    // The login name is that of the user running the test.
    const passwd* entry = ::getpwuid(::geteuid());
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), QString::fromLocal8Bit(entry->pw_name), base,
                          std::nullopt};
    resumeBothWays(disk.save(), base);

    // Host, port and user are copied from the saved server so that this client refers to the
    // connection the transfers shared. It is closed while the server still exists, as `server` is
    // destroyed at the end of the test.
    SFTPClient client;
    client.host = disk.host;
    client.port = disk.port;
    client.user = disk.user;
    client.closeSharedConnection();
}

TEST_F(ServerTransfersRealTest, OverFtpAFileContinuesBothWaysAndAFolderGoesUpAndBack)
{
    const QString root = temp.folder("root");
    QDir().mkpath(root + "/in");
    FtpServer server(temp, root, {});
    ASSERT_NE(server.port(), 0);
    // The base folder is "/" because the server is started with `root` as the folder it serves.
    const QUrl serverFile = ServerDisk{"ftp", "127.0.0.1", server.port(), QStringLiteral("ann"), "/", std::nullopt}.save();
    // Stored under the saved file's path before the first connection needs it. The store is shared
    // by the process, so the password is forgotten again at the end.
    ServerPasswords::shared().remember(QStringLiteral("secret"), localPath(serverFile));
    resumeBothWays(serverFile, root);
    ServerPasswords::shared().forget(localPath(serverFile));
}

} // namespace
} // namespace tarnwick::test
