/*
 * Checks where a server password comes from and when it is dropped. Passwords are kept in a
 * process-wide cache keyed by the saved server's file path, and FTP connections may also look into
 * the secret service, once per server and run. That look-up needs the main thread to serve its
 * event loop, so these tests connect from a worker while the main thread spins. The cache cases
 * use their own cache object, while the others share one secret service session and remove what
 * they stored.
 */
#include "core/files/ServerDisk.h"
#include "platform/files/NativePath.h"
#include "platform/secrets/SecretStore.h"
#include "remote/servers/FTPClient.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/SavedServers.h"
#include "remote/servers/ServerConnection.h"
#include "remote/servers/ServerPasswords.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/SecretServiceSession.h"
#include "support/TempHome.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Runs `work` on a worker while this (main) thread serves its event loop,
// as a connection on the work pool does while the window runs.
template <typename F>
auto onWorker(F&& work)
{
    // Waiting on the future straight away would block the main thread, and a look-up that needs
    // its event loop could not finish. After a timeout, result() still waits for the worker.
    QFuture<decltype(work())> future = QtConcurrent::run(std::forward<F>(work));
    EXPECT_TRUE(spinUntil([&] { return future.isFinished(); }, std::chrono::seconds(30)));
    return future.result();
}

class ServerPasswordsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        const SecretServiceSession& session = SecretServiceSession::shared();
        if (!session.isRunning())
            GTEST_SKIP() << session.problem().toStdString();
    }

    // The keyring is the process's for all its cases: what a case stores
    // goes with it, or a repeated or later case finds it there.
    void TearDown() override
    {
        // Empty after a skipped set-up, so nothing is asked of the service then.
        for (const ServerPasswords::Item& item : stored_)
            runTask(SecretStore::remove(item.service, item.account));
    }

    // The disk needs a user, because the optional is dereferenced to name the item. The item is
    // noted before it is written, so that it is cleaned up even if the write reports a failure.
    void storeSecret(const ServerDisk& disk, const QByteArray& secret)
    {
        const auto item = ServerPasswords::keychainQuery(disk.host, *disk.user, disk.scheme, disk.port);
        stored_.push_back(item);
        ASSERT_TRUE(runTask(SecretStore::write(item.service, item.account, secret)));
    }

    // Reads the service directly, past the password cache. Like storeSecret, it needs a disk with
    // a user.
    static std::optional<QByteArray> storedSecret(const ServerDisk& disk)
    {
        const auto item = ServerPasswords::keychainQuery(disk.host, *disk.user, disk.scheme, disk.port);
        return runTask(SecretStore::read(item.service, item.account));
    }

private:
    std::vector<ServerPasswords::Item> stored_;
};

} // namespace

TEST(ServerPasswordsCacheTest, OnlyANonEmptyPasswordIsKept)
{
    // A cache of its own: the process's lasts through every case of the run.
    ServerPasswords passwords;
    // Only a key here, so no such file has to exist.
    const QString file = QStringLiteral("/servers/kept.vlserver");
    passwords.remember(QStringLiteral("first"), file);
    passwords.remember(QStringLiteral("second"), file);
    EXPECT_EQ(passwords.password(file), QStringLiteral("second"));
    // An empty password doesn't just get ignored: it also removes the one kept before.
    passwords.remember(QString(), file);
    EXPECT_EQ(passwords.password(file), std::nullopt);
    passwords.remember(QStringLiteral("again"), file);
    passwords.forget(file);
    EXPECT_EQ(passwords.password(file), std::nullopt);
}

TEST(ServerPasswordsCacheTest, TheSecretServiceItemIsNamedByServiceAndAddress)
{
    using Item = ServerPasswords::Item;
    EXPECT_EQ(ServerPasswords::keychainQuery("h.example.org", "ann", "sftp", 2222),
              (Item{"Tarnwick servers", "sftp://ann@h.example.org:2222"}));
    // Without a port the address ends after the host, so the same server saved with and without a
    // port gives two different items.
    EXPECT_EQ(ServerPasswords::keychainQuery("h.example.org", "ann", "ftps", std::nullopt),
              (Item{"Tarnwick servers", "ftps://ann@h.example.org"}));
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    EXPECT_EQ(ServerPasswords::keychainQuery("fe80::1", "ann", "ftp", 21), (Item{"Tarnwick servers", "ftp://ann@[fe80::1]:21"}));
}

TEST(ServerPasswordsCacheTest, ConnectionsRacingTheFirstLookUpWaitForItsAnswer)
{
    // A cache of its own: a look-up kept in the process's in an earlier
    // case would never be asked again, and the leader would never start.
    ServerPasswords passwords;
    const QString file = QStringLiteral("/servers/raced.vlserver");
    // The first latch reports that the leader is inside its look-up, and the second holds it there
    // until the follower has had time to arrive.
    std::latch inside(1);
    std::latch release(1);
    std::atomic<int> lookUps = 0;
    std::optional<QString> first;
    std::optional<QString> second;
    std::thread leader([&] {
        first = passwords.passwordOnce(file, [&] {
            ++lookUps;
            inside.count_down();
            release.wait();
            return std::optional<QString>(QStringLiteral("s3cret"));
        });
    });
    // Without this wait the follower could be first, and its empty answer would be the one that is
    // kept.
    inside.wait();
    std::thread follower([&] {
        // This look-up would find nothing, so "s3cret" in second can only have come from the
        // leader's answer.
        second = passwords.passwordOnce(file, [&] {
            ++lookUps;
            return std::optional<QString>();
        });
    });
    // Gives the follower time to reach the cache while the leader is still held. If it comes
    // later, it must still get the kept answer, so a slow machine can't make the test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release.count_down();
    // Both threads have to end before first and second are read, since these are plain variables.
    leader.join();
    follower.join();
    EXPECT_EQ(lookUps, 1);
    EXPECT_EQ(first, QStringLiteral("s3cret"));
    EXPECT_EQ(second, QStringLiteral("s3cret")) << "a racing connection went without the password";

    // A first look-up that found nothing is not repeated in this run.
    const QString other = QStringLiteral("/servers/none.vlserver");
    EXPECT_EQ(passwords.passwordOnce(other, [] { return std::optional<QString>(); }), std::nullopt);
    EXPECT_EQ(passwords.passwordOnce(other,
                                     [&] {
                                         ++lookUps;
                                         return std::optional<QString>(QStringLiteral("late"));
                                     }),
              std::nullopt);
    // Still 1 from the race above, so the look-up that offered "late" was never run.
    EXPECT_EQ(lookUps, 1);
}

TEST_F(ServerPasswordsTest, AWorkerReadsTheSecretServiceThroughTheMainThread)
{
    const ServerDisk ftp{"ftp", "keychain.example.org", 2121, QStringLiteral("ann"), "", std::nullopt};
    // The secret is stored as UTF-8 bytes and has to come back as the same text, umlaut included.
    storeSecret(ftp, "pässword");
    EXPECT_EQ(onWorker([&] { return ServerBrowser::keychainPassword(ftp); }), QStringLiteral("pässword"));

    ServerDisk anonymous = ftp;
    anonymous.user = QStringLiteral("anonymous");
    // A secret is stored for this user too, so an empty result below means that nobody asked, not
    // that nothing was there.
    storeSecret(anonymous, "never asked");
    EXPECT_EQ(onWorker([&] { return ServerBrowser::keychainPassword(anonymous); }), std::nullopt);

    // The main thread cannot wait for itself.
    EXPECT_EQ(ServerBrowser::keychainPassword(ftp), std::nullopt);
}

TEST_F(ServerPasswordsTest, FtpConnectionsAskTheSecretServiceOnceAndSftpOnesNever)
{
    // Host and user are the same in both disks, so only the scheme keeps their two stored secrets
    // apart.
    const ServerDisk ftp{"ftp", "once.example.org", std::nullopt, QStringLiteral("ann"), "", std::nullopt};
    const ServerDisk sftp{"sftp", "once.example.org", std::nullopt, QStringLiteral("ann"), "", std::nullopt};
    const ServerDisk anonymous{"ftp", "once.example.org", std::nullopt, std::nullopt, "", std::nullopt};
    storeSecret(ftp, "ftp secret");
    storeSecret(sftp, "sftp secret");
    const QUrl ftpFile = ftp.save();
    const QUrl sftpFile = sftp.save();
    const QUrl anonymousFile = anonymous.save();

    // Opens the connection on a worker and reads the password that was put into its client.
    // Nothing is sent to the made-up hosts for that.
    const auto passwordOf = [](const QUrl& file) {
        return onWorker([&]() -> std::optional<QString> {
            const ServerBrowser::Connection connection = ServerBrowser::connection(file);
            if (const auto* ftpClient = dynamic_cast<const FTPClient*>(connection.client.get()))
                return ftpClient->password;
            if (const auto* sftpClient = dynamic_cast<const SFTPClient*>(connection.client.get()))
                return sftpClient->password;
            ADD_FAILURE() << "no client of a known kind";
            return std::nullopt;
        });
    };
    EXPECT_EQ(passwordOf(ftpFile), QStringLiteral("ftp secret"));
    // The secret for sftp does exist in the service, so the empty password shows that it wasn't
    // looked up.
    EXPECT_EQ(passwordOf(sftpFile), std::nullopt);
    EXPECT_EQ(passwordOf(anonymousFile), std::nullopt);

    // Once a run: a password stored later is not read until one is kept.
    const ServerDisk later{"ftp", "later.example.org", std::nullopt, QStringLiteral("bob"), "", std::nullopt};
    const QUrl laterFile = later.save();
    // This first look-up finds nothing, and that answer is kept for the run.
    EXPECT_EQ(passwordOf(laterFile), std::nullopt);
    storeSecret(later, "too late");
    EXPECT_EQ(passwordOf(laterFile), std::nullopt);
    // A password remembered by hand wins over the kept empty answer, without another look into the
    // service.
    ServerPasswords::shared().remember(QStringLiteral("kept"), localPath(laterFile));
    EXPECT_EQ(passwordOf(laterFile), QStringLiteral("kept"));
    EXPECT_EQ(passwordOf(sftpFile), std::nullopt);
    // SFTP does use a remembered password. It is only the secret service that it leaves out.
    ServerPasswords::shared().remember(QStringLiteral("sftp kept"), localPath(sftpFile));
    EXPECT_EQ(passwordOf(sftpFile), QStringLiteral("sftp kept"));

    const auto gone = onWorker([&]() -> QString {
        // The error is caught on the worker and handed back as text, so that the main thread only
        // has to compare a string.
        try {
            ServerBrowser::connection(fileURL(localPath(sftpFile) + QStringLiteral(".missing")));
        } catch (const RemoteError& error) {
            return error.message();
        }
        return {};
    });
    EXPECT_EQ(gone, QStringLiteral("This server is no longer in the list."));
}

TEST_F(ServerPasswordsTest, ForgettingAServerTrashesItsFileAndDropsItsPasswordEverywhere)
{
    const ServerDisk ftp{"ftp", "forget.example.org", std::nullopt, QStringLiteral("ann"), "", std::nullopt};
    storeSecret(ftp, "to be forgotten");
    const QUrl file = ftp.save();
    // The password now lies in both places, the process's cache and the secret service, and
    // forgetting has to clear both.
    ServerPasswords::shared().remember(QStringLiteral("to be forgotten"), localPath(file));

    SavedServers::forget(file);
    EXPECT_FALSE(QFile::exists(localPath(file)));
    EXPECT_EQ(ServerPasswords::shared().password(localPath(file)), std::nullopt);
    // The cache is empty as soon as forget returns, but the item in the service may go later, so
    // this polls for up to 10 seconds.
    EXPECT_TRUE(spinUntil([&] { return !storedSecret(ftp); }, std::chrono::seconds(10)));

    // A file that is no server still goes.
    const QString junk = ServerDisk::serversFolder() + QStringLiteral("/junk.vlserver");
    // The content can't be decoded, so there is no host or user to derive a secret's name from.
    // The file has to go all the same.
    QFile junkFile(junk);
    ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
    junkFile.write("not a server");
    junkFile.close();
    SavedServers::forget(fileURL(junk));
    EXPECT_FALSE(QFile::exists(junk));
}
