#include "core/files/ServerDisk.h"
#include "platform/files/NativePath.h"
#include "platform/secrets/SecretStore.h"
#include "remote/mounts/NetworkMount.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerPasswords.h"
#include "state/FolderStateFixture.h"
#include "state/disks/Disks.h"
#include "state/servers/Servers.h"
#include "support/FtpServer.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"
#include "support/SecretServiceSession.h"
#include "support/SshServer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

// Servers::connectServer against real servers: sshd, an FTP server and the
// Secret Service, with the test's own settings store and Servers folder.
class ConnectServerTest : public FolderStateTest {
protected:
    void SetUp() override { state().setPrompter(&prompter); }
    void TearDown() override
    {
        for (const SFTPClient& client : sftpClients)
            client.closeSharedConnection();
    }

    QUrl connect(const ServerDisk& disk, const std::optional<QString>& password)
    {
        // Noted before the attempt, so the connection is closed even when connectServer throws.
        // The client is matched by host, port and user.
        if (disk.scheme == u"sftp") {
            SFTPClient client;
            client.host = disk.host;
            client.port = disk.port;
            client.user = disk.user;
            sftpClients.push_back(client);
        }
        return runTask(state().servers().connectServer(disk, password));
    }
    // Returns nothing when the connection succeeds. Exceptions other than RemoteError pass through
    // to the test.
    std::optional<RemoteError> failureOf(const ServerDisk& disk, const std::optional<QString>& password)
    {
        try {
            connect(disk, password);
        } catch (const RemoteError& error) {
            return error;
        }
        return std::nullopt;
    }

    QStringList savedFiles() const
    {
        return QDir(ServerDisk::serversFolder()).entryList({QStringLiteral("*.vlserver")}, QDir::Files);
    }
    QStringList recents() const
    {
        QStringList list;
        // A key not yet written reads as an empty list.
        for (const QVariant& entry : defaults.list(NetworkMount::kRecentsKey).value_or(QVariantList()))
            list.append(entry.toString());
        return list;
    }
    static QString runningUser() { return QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name); }

    static void store(const ServerDisk& disk, const QString& password)
    {
        // Dereferences the user, so the disk has to name one. The item must match host, user,
        // scheme and port, or the FTP test would not find its password.
        const ServerPasswords::Item item = ServerPasswords::keychainQuery(disk.host, *disk.user, disk.scheme, disk.port);
        ASSERT_TRUE(runTask(SecretStore::write(item.service, item.account, password.toUtf8())));
    }

    ScriptedPrompter prompter;
    std::vector<SFTPClient> sftpClients;
};

TEST_F(ConnectServerTest, AnSftpServerWithoutATypedPasswordNeverReadsTheSecretService)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    const SecretServiceSession& session = SecretServiceSession::shared();
    if (!session.isRunning())
        GTEST_SKIP() << session.problem().toStdString();
    // The password user logs in with a password only: a password read from
    // the store would let it in.
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), SshServer::passwordUser(), "", std::nullopt};
    // The right password is in the store, so needsPassword below shows that it was not used.
    store(disk, SshServer::password());
    const std::optional<RemoteError> error = failureOf(disk, std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), RemoteError::Kind::needsPassword) << error->message().toStdString();
    EXPECT_TRUE(savedFiles().isEmpty());

    // With keys the running user gets in without any password.
    const ServerDisk keys{"sftp", "127.0.0.1", server.port(), runningUser(), "", std::nullopt};
    // An empty password also counts as none typed, and nothing is kept for the file.
    const QUrl file = connect(keys, QString());
    EXPECT_EQ(ServerDisk::load(file), keys);
    EXPECT_EQ(ServerPasswords::shared().password(localPath(file)), std::nullopt);
}

TEST_F(ConnectServerTest, ATypedPasswordThatWorksIsKeptForTheSavedFile)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), SshServer::passwordUser(), "", std::nullopt};
    const QUrl file = connect(disk, SshServer::password());
    // Passwords are kept under the path of the saved file, not under the server's address.
    EXPECT_EQ(ServerPasswords::shared().password(localPath(file)), SshServer::password());
    EXPECT_EQ(recents(), QStringList(QStringLiteral("sftp://%1@127.0.0.1:%2").arg(SshServer::passwordUser()).arg(server.port())));
    EXPECT_TRUE(state().disks().serverDisks().contains(Disks::ServerRow{disk, file}))
        << "the sidebar's servers are read again";
    QFile saved(localPath(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains(SshServer::password().toUtf8()));
}

TEST_F(ConnectServerTest, AWrongPasswordSavesKeepsAndAddsNothing)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), SshServer::passwordUser(), "", std::nullopt};
    const std::optional<RemoteError> error = failureOf(disk, QStringLiteral("wrong"));
    ASSERT_TRUE(error);
    // A refused password is login; needsPassword is the kind for one that is missing.
    EXPECT_EQ(error->kind(), RemoteError::Kind::login) << error->message().toStdString();
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_TRUE(recents().isEmpty());
    // No URL came back, so the path is put together from the folder and the disk's file name.
    EXPECT_EQ(ServerPasswords::shared().password(ServerDisk::serversFolder() + u'/' + disk.fileName()), std::nullopt);
}

TEST_F(ConnectServerTest, AnFtpServerTakesTheStoredPasswordAndAnonymousGoesWithout)
{
    const SecretServiceSession& session = SecretServiceSession::shared();
    if (!session.isRunning())
        GTEST_SKIP() << session.problem().toStdString();
    const QString root = temp.folder(QStringLiteral("ftp-root"));
    FtpServer ftp(temp, root, {});
    ASSERT_NE(ftp.port(), 0);
    const ServerDisk ann{"ftp", "127.0.0.1", ftp.port(), QStringLiteral("ann"), "", std::nullopt};
    // Stored before connecting and with nothing typed below, so the password kept for the file can
    // only come from the store.
    store(ann, QStringLiteral("secret"));
    const QUrl file = connect(ann, QString());
    EXPECT_EQ(ServerPasswords::shared().password(localPath(file)), QStringLiteral("secret"));

    const ServerDisk anonymous{"ftp", "127.0.0.1", ftp.port(), QStringLiteral("anonymous"), "", std::nullopt};
    const QUrl open = connect(anonymous, std::nullopt);
    EXPECT_EQ(ServerPasswords::shared().password(localPath(open)), std::nullopt);
    // The two disks differ in user alone, which is enough for separate files.
    EXPECT_EQ(savedFiles().size(), 2);
}

TEST_F(ConnectServerTest, ConnectingAgainSavesTheSameFileAndMovesTheAddressToTheFront)
{
    const QString root = temp.folder(QStringLiteral("ftp-root"));
    temp.folder(QStringLiteral("ftp-root/pub"));
    FtpServer ftp(temp, root, {});
    ASSERT_NE(ftp.port(), 0);
    // The disks differ only in the start folder, yet count as two servers with a file and an
    // address of their own.
    const ServerDisk first{"ftp", "127.0.0.1", ftp.port(), QStringLiteral("ann"), "/pub", std::nullopt};
    const ServerDisk second{"ftp", "127.0.0.1", ftp.port(), QStringLiteral("ann"), "", std::nullopt};
    const QUrl once = connect(first, QStringLiteral("secret"));
    connect(second, QStringLiteral("secret"));
    // The addresses go from pub, to bare then pub, to pub then bare: the repeated one moves up
    // instead of being listed twice.
    const QUrl again = connect(first, QStringLiteral("secret"));
    EXPECT_EQ(again, once);
    EXPECT_EQ(savedFiles().size(), 2);
    const QString address = QStringLiteral("ftp://ann@127.0.0.1:%1").arg(ftp.port());
    EXPECT_EQ(recents(), QStringList({address + QStringLiteral("/pub"), address}));
}

TEST_F(ConnectServerTest, AMissingStartFolderIsTheListingsErrorAndSavesNothing)
{
    const QString root = temp.folder(QStringLiteral("ftp-root"));
    FtpServer ftp(temp, root, {});
    ASSERT_NE(ftp.port(), 0);
    // The login works; only the folder is absent from the server's root, so the error is notFound
    // and not login.
    const ServerDisk disk{"ftp", "127.0.0.1", ftp.port(), QStringLiteral("ann"), "/absent", std::nullopt};
    const std::optional<RemoteError> error = failureOf(disk, QStringLiteral("secret"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), RemoteError::Kind::notFound) << error->message().toStdString();
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST_F(ConnectServerTest, AnUnknownHostKeyIsAskedAboutOnceAndTrustedOnlyWhenTheAnswerIsYes)
{
    SshServer server(temp);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    server.forgetHostKey();
    // The running user logs in by key, so the unknown host key is the one thing in the way.
    const ServerDisk disk{"sftp", "127.0.0.1", server.port(), runningUser(), "", std::nullopt};

    prompter.confirms = {false};
    const std::optional<RemoteError> declined = failureOf(disk, std::nullopt);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->kind(), RemoteError::Kind::cancelled);
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(server.knownHosts())) << "a declined key was recorded";
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    // Refers into the prompter's record, which the next connect adds to, so it is read before
    // then.
    const FileOps::ConfirmationQuestion& question = prompter.confirmations.front();
    EXPECT_EQ(question.message, QStringLiteral("Trust the key of 127.0.0.1?"));
    EXPECT_TRUE(question.informativeText.endsWith(server.hostKeyFingerprint())) << question.informativeText.toStdString();
    EXPECT_TRUE(question.cancelIsDefault) << "Return must not trust a key";

    prompter.confirms = {true};
    const QUrl file = connect(disk, std::nullopt);
    EXPECT_EQ(ServerDisk::load(file), disk);
    // The total over both attempts: the declined answer was not remembered, so the second attempt
    // asked again.
    EXPECT_EQ(prompter.confirmations.size(), 2u);
    QFile known(server.knownHosts());
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    // The second field of the host key line is the key itself; the other fields need not match
    // known_hosts.
    EXPECT_TRUE(known.readAll().contains(server.hostKey().section(u' ', 1, 1).toLatin1()));

    // An open shared connection would be reused without checking the host key, so it is closed to
    // force a new handshake. The first client names the same host, port and user as the later
    // ones.
    sftpClients.front().closeSharedConnection();
    connect(disk, std::nullopt);
    EXPECT_EQ(prompter.confirmations.size(), 2u) << "a trusted key is not asked about again";
}

} // namespace
} // namespace tarnwick::test
