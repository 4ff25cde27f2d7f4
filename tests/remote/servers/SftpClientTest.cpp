/*
 * Drives SFTPClient through the real sftp and ssh programs against an SshServer started for each
 * test in a temporary folder. The fixture points one client at that server on the loopback
 * address; tests prepare files directly on disk under the server's home, act through the client,
 * and check the disk again, so the client's own answers are not the only evidence. Logins are
 * shared between runs through a connection that outlives the single sftp process, so it must be
 * closed before a test that needs a new handshake, and again at the end. Tests that need another
 * user, host or time limit change a copy of the client.
 */
#include "platform/files/NativePath.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/SSHHostKeys.h"
#include "support/SshServer.h"
#include "support/TempFolder.h"
#include "support/TlsServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Takes the path as bytes, so names that are not UTF-8 reach the system unchanged. A missing file
// and an empty one both give an empty result, so callers compare with content that is not empty.
QByteArray contentOf(const QByteArray& path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QByteArray bytes;
    char buffer[65536];
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, count);
    ::close(descriptor);
    return bytes;
}

// Returns void because the ASSERT macros of GoogleTest can only be used in a function that does.
void write(const QByteArray& path, const QByteArray& content)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0) << path.constData();
    ASSERT_EQ(::write(descriptor, content.constData(), size_t(content.size())), content.size());
    ::close(descriptor);
}

// A file of `size` bytes that takes no room: big enough that a transfer of
// it is still running when the test stops it.
void sparse(const QByteArray& path, qint64 size)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0);
    // Growing an empty file this way leaves a hole: it reads as zeros and has the full length, but
    // its blocks are not written.
    ASSERT_EQ(::ftruncate(descriptor, off_t(size)), 0);
    ::close(descriptor);
}

// Gives -1 for a path that is not there, which keeps it apart from an empty file's 0. It works for
// folders as well, so tests use -1 as "removed".
qint64 sizeOf(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 ? qint64(status.st_size) : -1;
}

template <typename F>
std::optional<RemoteError> errorOf(F&& run)
{
    try {
        run();
    } catch (const RemoteError& error) {
        return error;
    }
    return std::nullopt;
}

// Looks up the effective user, and gives an empty name if the system has no entry for it.
QString currentUser()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QStringList names(const QList<RemoteEntry>& entries)
{
    QStringList list;
    for (const RemoteEntry& entry : entries)
        list.append(entry.name);
    // Sorted so that comparisons do not depend on the order in which entries were listed.
    list.sort();
    return list;
}

// Whether ssh has a shared connection for the client's server.
bool sharedConnectionOpen(const SFTPClient& client)
{
    const ProcessRunner::Result check = ProcessRunner::run(
        QStringLiteral("/usr/bin/ssh"),
        {QStringLiteral("-o"), QStringLiteral("ControlPath=") + SFTPClient::controlFolder() + QStringLiteral("/%C"),
         QStringLiteral("-p"), QString::number(*client.port), QStringLiteral("-O"), QStringLiteral("check"),
         QStringLiteral("--"), *client.user + u'@' + client.host});
    return check.status == 0;
}

class SftpClientTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        server = std::make_unique<SshServer>(temp);
        // A machine where the server cannot be set up skips these tests and does not fail them.
        if (!server->problem().isEmpty())
            GTEST_SKIP() << server->problem().toStdString();
        ASSERT_NE(server->port(), 0);
        client.host = QStringLiteral("127.0.0.1");
        client.port = server->port();
        client.user = currentUser();
        client.timeout = 10;
        home = nativePath(server->home());
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped SetUp too, when the client has no server to
        // close a connection to; hence the check of the port.
        if (server && server->port() != 0)
            client.closeSharedConnection();
    }

    // Joins bytes, not QStrings, so that a name with a lone \xe9 stays as it is; pathText turns
    // the result into what the client takes.
    QByteArray remote(const QByteArray& name) const { return home + '/' + name; }

    std::unique_ptr<SshServer> server;
    SFTPClient client;
    QByteArray home;
};

} // namespace

TEST_F(SftpClientTest, AnEmptyPathListsTheLoginFolderAndAPathListsThatFolder)
{
    write(remote("plain.txt"), "hello");
    ASSERT_EQ(::mkdir(remote("sub dir").constData(), 0755), 0);
    write(remote("sub dir/inner.txt"), "inner");

    const QList<RemoteEntry> login = client.list(QString());
    const auto plain = std::find_if(login.cbegin(), login.cend(), [](const RemoteEntry& entry) {
        return entry.name == u"plain.txt";
    });
    ASSERT_NE(plain, login.cend()) << names(login).join(u',').toStdString();
    EXPECT_EQ(plain->size, 5);
    EXPECT_FALSE(plain->isDirectory);
    EXPECT_TRUE(names(login).contains(u"sub dir"));
    EXPECT_FALSE(names(login).contains(u".") || names(login).contains(u".."));

    // The folder's name holds a blank, so the listing works only if the path reaches sftp as one
    // word.
    const QList<RemoteEntry> inner = client.list(pathText(remote("sub dir")));
    EXPECT_EQ(names(inner), QStringList{QStringLiteral("inner.txt")});
}

TEST_F(SftpClientTest, NamesWithBlanksQuotesStarsBackslashesAndForeignBytesTravelWhole)
{
    // "star*.txt" beside "starX.txt": a name taken for a pattern would
    // fetch the wrong file or both.
    const QList<QByteArray> awkward = {"a \"quoted\" name.txt", "star*.txt", "back\\slash.txt", "caf\xe9.txt",
                                       "caf\xc3\xa9 \xc3\xbc.txt", "[bracket]?.txt", "it's.txt"};
    // Matches the pattern "star*.txt" as well, so its content shows up wherever the star is not
    // taken literally.
    write(remote("starX.txt"), "decoy");
    for (const QByteArray& name : awkward)
        write(remote(name), "content of " + name);

    const QStringList listed = names(client.list(QString()));
    for (const QByteArray& name : awkward)
        EXPECT_TRUE(listed.contains(pathText(name))) << name.constData();

    const TempFolder local;
    for (const QByteArray& name : awkward) {
        // Joined as bytes again, since the local name has to keep bytes that are not UTF-8 through
        // fileURL and back.
        const QByteArray target = nativePath(local.path()) + '/' + name;
        client.download(pathText(remote(name)), fileURL(target), {}, {});
        EXPECT_EQ(contentOf(target), "content of " + name) << name.constData();

        // A new name on the server, so the check below can only pass through the upload and not
        // through the file written at the start.
        const QByteArray back = remote("up " + name);
        client.upload(fileURL(target), pathText(back), std::nullopt, {}, {});
        EXPECT_EQ(contentOf(back), "content of " + name) << name.constData();
    }

    client.rename(pathText(remote("star*.txt")), pathText(remote("renamed \"*\".txt")));
    EXPECT_EQ(contentOf(remote("renamed \"*\".txt")), "content of star*.txt");
    // Had the star been taken for a pattern, the rename could have moved the decoy too.
    EXPECT_EQ(contentOf(remote("starX.txt")), "decoy");

    client.remove({{pathText(remote("caf\xe9.txt")), false}});
    EXPECT_EQ(sizeOf(remote("caf\xe9.txt")), -1);
    EXPECT_EQ(contentOf(remote("starX.txt")), "decoy");

    // QTemporaryDir cannot remove names that are not UTF-8.
    for (const QByteArray& folder : {nativePath(local.path()), home}) {
        ::unlink((folder + "/caf\xe9.txt").constData());
        ::unlink((folder + "/up caf\xe9.txt").constData());
    }
}

TEST_F(SftpClientTest, ANameThatLooksLikeAnEscapeIsListedAsItIsAndNeverTakenForAnother)
{
    // sftp prints "A" as it is, so "\\101" in its listing is the name's own.
    write(remote("Take\\101.txt"), "the literal one");
    // Octal 101 is "A", so a client that decoded the listing's escapes blindly would show both
    // files as "TakeA.txt".
    write(remote("TakeA.txt"), "its neighbour");
    write(remote("tab\there.txt"), "tab");
    // Both print as "ctl\\001x": neither may stand for the other.
    write(remote("ctl\\001x"), "backslash and digits");
    write(remote("ctl\001x"), "a control byte");
    // A line feed starts a new line of the listing: such an entry is left
    // out, not listed under its first line, and a name that its lines then
    // seem to show beside a real one stands for neither.
    write(remote("nl\nx"), "split");
    // The text after the line feed is shaped like a line of the listing, for a file named "forged"
    // of 5 bytes, and the text before it reads as a file named "dup".
    const QByteArray forging = "dup\n-rw-r--r--    ? 0        0               5 Dec 29 23:36 forged";
    write(remote(forging), "forging");
    write(remote("dup"), "real dup");
    write(remote("forged"), "real forged");

    const QList<RemoteEntry> entries = client.list(QString());
    QStringList listed;
    QStringList unclear;
    for (const RemoteEntry& entry : entries) {
        listed.append(entry.name);
        if (entry.unclear)
            unclear.append(entry.name);
    }
    listed.sort();
    // Sorted by character code, "A" (65) comes before the backslash (92), which gives this order.
    EXPECT_EQ(listed.filter(QStringLiteral("Take")), (QStringList{"TakeA.txt", "Take\\101.txt"}));
    EXPECT_TRUE(listed.contains(u"tab\there.txt"));
    EXPECT_TRUE(std::none_of(listed.cbegin(), listed.cend(), [](const QString& name) { return name.startsWith(u"nl"); }))
        << listed.join(u'|').toStdString();
    EXPECT_EQ(listed.filter(QStringLiteral("ctl")).size(), 2);
    // One "dup" is the real file and another is the first line of the forging name. Both stay in
    // the list, marked unclear.
    EXPECT_GE(listed.count(u"dup"), 2);
    for (const QString& name : std::as_const(listed)) {
        const bool mustBeUnclear = name.startsWith(u"ctl") || name == u"dup" || name == u"forged";
        // Checks both directions: the ambiguous names must be marked, and a name such as the one
        // with a tab must not be.
        EXPECT_EQ(unclear.contains(name), mustBeUnclear) << name.toStdString();
    }

    const TempFolder local;
    const QByteArray target = nativePath(local / QStringLiteral("got.txt"));
    client.download(pathText(remote("Take\\101.txt")), fileURL(target), {}, {});
    EXPECT_EQ(contentOf(target), "the literal one");
    client.remove({{pathText(remote("Take\\101.txt")), false}});
    // The escaped-looking name has to be literal for downloading and deleting as well: the
    // neighbour "TakeA.txt" must still be there afterwards.
    EXPECT_EQ(sizeOf(remote("Take\\101.txt")), -1);
    EXPECT_EQ(contentOf(remote("TakeA.txt")), "its neighbour");
    ::unlink(remote(forging).constData());
    ::unlink(remote("nl\nx").constData());
}

TEST_F(SftpClientTest, ANameBeginningWithADashInTheLoginFolderIsFetchedRenamedAndDeleted)
{
    write(remote("-n.txt"), "dashed");
    ASSERT_EQ(::mkdir(remote("-dir").constData(), 0755), 0);
    write(remote("-dir/inner.txt"), "inner");

    EXPECT_TRUE(names(client.list(QString())).contains(u"-n.txt"));
    // These paths are passed without a folder in front, so the dash really leads; a full path
    // would begin with a slash and hide the case.
    EXPECT_EQ(names(client.list(QStringLiteral("-dir"))), QStringList{QStringLiteral("inner.txt")});
    const TempFolder local;
    const QByteArray target = nativePath(local / QStringLiteral("got.txt"));
    client.download(QStringLiteral("-n.txt"), fileURL(target), {}, {});
    EXPECT_EQ(contentOf(target), "dashed");
    client.upload(fileURL(target), QStringLiteral("-up.txt"), std::nullopt, {}, {});
    EXPECT_EQ(contentOf(remote("-up.txt")), "dashed");
    client.rename(QStringLiteral("-n.txt"), QStringLiteral("-m.txt"));
    EXPECT_EQ(contentOf(remote("-m.txt")), "dashed");
    // The file inside comes before its folder, because the server removes only empty folders.
    client.remove({{QStringLiteral("-m.txt"), false}, {QStringLiteral("-dir/inner.txt"), false},
                   {QStringLiteral("-dir"), true}});
    EXPECT_EQ(sizeOf(remote("-m.txt")), -1);
    EXPECT_EQ(sizeOf(remote("-dir")), -1);
}

TEST_F(SftpClientTest, AnUnknownHostKeyIsTrustedOnlyOnPurposeAndAChangedOneIsRefused)
{
    // Leaves the client with no recorded key for the server. The listing then has to fail and must
    // not write the known hosts file by itself.
    server->forgetHostKey();
    const auto unknown = errorOf([&] { client.list(QString()); });
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->kind(), RemoteError::Kind::newHostKey) << unknown->message().toStdString();
    EXPECT_EQ(unknown->keyType(), u"ED25519");
    EXPECT_FALSE(QFile::exists(server->knownHosts())) << "a key was recorded without being trusted";

    // The scan asks for the key type that the error named. It hands back a key without recording
    // it, so the fingerprint can be compared before trust() is called.
    const SSHHostKeys::Key key = SSHHostKeys::scan(client, unknown->keyType());
    EXPECT_EQ(key.fingerprint, server->hostKeyFingerprint());
    EXPECT_EQ(key.knownHostsFile, server->knownHosts());
    SSHHostKeys::trust(key);
    EXPECT_NO_THROW(client.list(QString()));
    QProcess lookup;
    // ssh-keygen looks a server on a port other than 22 up as "[host]:port", so the entry has to
    // be recorded in that form.
    lookup.start(QStringLiteral("/usr/bin/ssh-keygen"),
                 {QStringLiteral("-F"), QStringLiteral("[127.0.0.1]:%1").arg(server->port()), QStringLiteral("-f"),
                  server->knownHosts()});
    ASSERT_TRUE(lookup.waitForFinished(10000));
    EXPECT_EQ(lookup.exitCode(), 0) << "no key recorded for the server";
    // A public key line reads type, key, comment; section 1 is the key itself.
    EXPECT_TRUE(QString::fromUtf8(lookup.readAllStandardOutput()).contains(server->hostKey().section(u' ', 1, 1)));

    // A live shared connection would carry the next listing without a new key exchange, and the
    // changed key would go unnoticed.
    client.closeSharedConnection();
    ASSERT_TRUE(server->changeHostKey()) << server->problem().toStdString();
    const auto error = errorOf([&] { client.list(QString()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), RemoteError::Kind::hostKeyChanged) << error->message().toStdString();
    EXPECT_EQ(error->subject(), u"127.0.0.1");
}

TEST_F(SftpClientTest, APasswordIsNeededAndAWrongOneIsRefusedAndTheRightOneLogsIn)
{
    // A separate client, because the fixture's own logs in without a password. The same listing is
    // tried with no password, a wrong one and the right one, and each must give its own outcome.
    SFTPClient user = client;
    user.user = SshServer::passwordUser();

    const auto missing = errorOf([&] { user.list(QString()); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), RemoteError::Kind::needsPassword) << missing->message().toStdString();

    user.password = QStringLiteral("wrong");
    const auto wrong = errorOf([&] { user.list(QString()); });
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->kind(), RemoteError::Kind::login) << wrong->message().toStdString();

    write(nativePath(server->passwordHome()) + "/mine.txt", "mine");
    user.password = SshServer::password();
    const auto right = errorOf([&] { EXPECT_TRUE(names(user.list(QString())).contains(u"mine.txt")); });
    EXPECT_FALSE(right) << server->log().toStdString();
    // TearDown closes only the connection of the fixture's client, so this user's has to be closed
    // here.
    user.closeSharedConnection();
}

TEST_F(SftpClientTest, UnknownHostsRefusedPortsAndMissingFilesSayWhatHappened)
{
    SFTPClient nowhere = client;
    // The ".invalid" domain is reserved and never resolves, whatever network the test runs on.
    nowhere.host = QStringLiteral("no-such-host.invalid");
    const auto unresolved = errorOf([&] { nowhere.list(QString()); });
    ASSERT_TRUE(unresolved);
    EXPECT_EQ(*unresolved, RemoteError::unreachable(QStringLiteral("no-such-host.invalid")));

    SFTPClient refused = client;
    // Nothing listens on a free port, so the connection is refused at once and does not time out.
    refused.port = freeLoopbackPort();
    const auto closed = errorOf([&] { refused.list(QString()); });
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->kind(), RemoteError::Kind::unreachable) << closed->message().toStdString();

    const TempFolder local;
    const auto missing = errorOf([&] {
        client.download(pathText(remote("absent.txt")), fileURL(local / QStringLiteral("absent.txt")), {}, {});
    });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), RemoteError::Kind::notFound) << missing->message().toStdString();
}

TEST_F(SftpClientTest, AServerThatStallsEndsTheRunAtItsDeadline)
{
    // A port that takes connections and never says a word.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at 0 so that the system picks a free one; getsockname reads back which one
    // it was.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    socklen_t length = sizeof address;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    SFTPClient mute = client;
    mute.port = ntohs(address.sin_port);
    // The connection opens but the handshake never comes, so this case must end by the short
    // timeout. The one below sets the deadline instead, since there the login has already
    // happened.
    mute.timeout = 2;
    const auto unanswered = errorOf([&] { mute.list(QString()); });
    ::close(silent);
    ASSERT_TRUE(unanswered);
    EXPECT_EQ(unanswered->kind(), RemoteError::Kind::unreachable) << unanswered->message().toStdString();

    // Logged in, then the server stops answering.
    client.list(QString());
    server->stall(true);
    SFTPClient hurried = client;
    hurried.deadline = 2;
    QElapsedTimer took;
    took.start();
    const auto stalled = errorOf([&] { hurried.list(QString()); });
    // Lifted before the first ASSERT, which would leave the test at once and let TearDown talk to
    // a server that is still stalled.
    server->stall(false);
    ASSERT_TRUE(stalled);
    EXPECT_EQ(*stalled, RemoteError::unreachable(QStringLiteral("127.0.0.1")));
    // A generous bound for a deadline of 2 seconds: it shows that the run was ended without
    // failing on a slow machine.
    EXPECT_LT(took.elapsed(), 20000);
}

TEST_F(SftpClientTest, AStoppedFreshDownloadLeavesNoFileAndAStoppedResumedOneKeepsWhatItHad)
{
    // 4 << 30 is 4294967296 bytes, one more than 32 bits can hold, so the shift has to be done in
    // qint64.
    sparse(remote("big.bin"), qint64(4) << 30);
    const TempFolder local;
    const QByteArray fresh = nativePath(local / QStringLiteral("fresh.bin"));
    // Shared by the two callbacks: progress stores the byte count and the stop test reads it, so
    // the run is stopped only after bytes were seen to arrive.
    qint64 seen = 0;
    const auto stopped = errorOf([&] {
        client.download(pathText(remote("big.bin")), fileURL(fresh), [&](qint64 bytes) { seen = bytes; },
                        [&] { return seen > 0; });
    });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->kind(), RemoteError::Kind::cancelled);
    EXPECT_GT(seen, 0) << "the download was stopped before it wrote anything";
    EXPECT_EQ(sizeOf(fresh), -1);

    const QByteArray partial = nativePath(local / QStringLiteral("partial.bin"));
    // 1 << 20 is 1048576 bytes, standing for an earlier download that was broken off.
    sparse(partial, 1 << 20);
    seen = 0;
    const auto resumed = errorOf([&] {
        // The flag asks to resume. The stop comes once the reported count exceeds the 1048576
        // bytes that were there before, and the partial file may not end up shorter than that.
        client.download(pathText(remote("big.bin")), fileURL(partial), true, [&](qint64 bytes) { seen = bytes; },
                        [&] { return seen > (1 << 20); });
    });
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->kind(), RemoteError::Kind::cancelled);
    EXPECT_GE(sizeOf(partial), 1 << 20);
}

TEST_F(SftpClientTest, AStoppedFreshUploadLeavesTheServersFileAndAStoppedResumedOneItsPart)
{
    const TempFolder local;
    const QByteArray big = nativePath(local / QStringLiteral("big.bin"));
    sparse(big, qint64(4) << 30);
    write(remote("target.bin"), "the server's own");

    // Stopped once the server is seen to hold part of it.
    QElapsedTimer running;
    running.start();
    qint64 seen = 0;
    const auto stopped = errorOf([&] {
        // The 15 seconds are a way out if progress never reports anything: the run still ends, and
        // the check of seen below then says why.
        client.upload(fileURL(big), pathText(remote("target.bin")), std::nullopt, [&](qint64 bytes) { seen = bytes; },
                      [&] { return seen > 0 || running.elapsed() > 15000; });
    });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->kind(), RemoteError::Kind::cancelled);
    EXPECT_GT(seen, 0) << "the upload's progress never saw the bytes on the server";
    // A fresh upload may not touch the old file before it is complete, so the old content has to
    // be there after a stop.
    EXPECT_EQ(contentOf(remote("target.bin")), "the server's own");
    // The prefix starts with a dot, so without QDir::Hidden the listing would leave such files out
    // and the check would prove nothing.
    for (const QString& name : QDir(pathText(home)).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(u".tarnwick-part-")) << name.toStdString();

    sparse(remote("part.bin"), 1 << 20);
    running.restart();
    const auto resumed = errorOf([&] {
        // The offset equals the size of the part on the server. No progress is passed here, so the
        // stop goes by the clock alone, after 1.5 seconds.
        client.upload(fileURL(big), pathText(remote("part.bin")), qint64(1) << 20, {},
                      [&] { return running.elapsed() > 1500; });
    });
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->kind(), RemoteError::Kind::cancelled);
    EXPECT_GE(sizeOf(remote("part.bin")), 1 << 20);
}

TEST_F(SftpClientTest, AWholeUploadReplacesTheFileAndReportsItsSize)
{
    const TempFolder local;
    const QByteArray source = nativePath(local / QStringLiteral("new.txt"));
    write(source, "new content, longer than the old");
    write(remote("kept.txt"), "old");
    // Starts at -1, so a progress callback that was never called differs from a report of 0 bytes.
    qint64 last = -1;
    client.upload(fileURL(source), pathText(remote("kept.txt")), std::nullopt, [&](qint64 bytes) { last = bytes; },
                  {});
    EXPECT_EQ(contentOf(remote("kept.txt")), "new content, longer than the old");
    // The text is 32 characters of ASCII, so 32 bytes; the last report must be the full size and
    // not an earlier step.
    EXPECT_EQ(last, 32);
    EXPECT_EQ(client.remoteSize(pathText(remote("kept.txt"))), 32);
    const auto absent = errorOf([&] { client.remoteSize(pathText(remote("kept*"))); });
    ASSERT_TRUE(absent) << "a name taken for a pattern found kept.txt";
    EXPECT_EQ(absent->kind(), RemoteError::Kind::notFound);

    // A resumed upload appends what the server lacks.
    write(remote("half.txt"), "new content");
    // "new content" is 11 bytes, so the upload starts at the comma and adds the other 21 to reach
    // 32.
    client.upload(fileURL(source), pathText(remote("half.txt")), 11, {}, {});
    EXPECT_EQ(contentOf(remote("half.txt")), "new content, longer than the old");
}

TEST_F(SftpClientTest, FoldersAreMadeAndRemovedContentsFirstInOneGo)
{
    client.makeFolder(pathText(remote("made")));
    client.makeFolder(pathText(remote("made/inner")));
    write(remote("made/inner/file.txt"), "x");
    // One call takes files and folders together and works in the order given, so each folder is
    // empty when its turn comes.
    client.remove({{pathText(remote("made/inner/file.txt")), false},
                   {pathText(remote("made/inner")), true},
                   {pathText(remote("made")), true}});
    EXPECT_EQ(sizeOf(remote("made")), -1);
}

TEST_F(SftpClientTest, LaterOperationsShareOneLoginUntilTheConnectionIsClosed)
{
    client.list(QString());
    client.list(QString());
    client.makeFolder(pathText(remote("one more")));
    // Three operations and one login: the second listing and the new folder went over the
    // connection the first had opened.
    EXPECT_EQ(server->logins(), 1);
    // Sockets are neither files nor folders to QDir; the System filter is what lists them.
    const QStringList sockets = QDir(SFTPClient::controlFolder()).entryList(QDir::System);
    EXPECT_FALSE(sockets.isEmpty());

    client.closeSharedConnection();
    EXPECT_FALSE(sharedConnectionOpen(client));
    client.list(QString());
    // The count rises from 1 to 2, which shows that the old connection was really closed and not
    // just forgotten.
    EXPECT_EQ(server->logins(), 2);
}

TEST_F(SftpClientTest, AnIPv6HostIsReachedAndItsSharedConnectionClosed)
{
    SFTPClient six = client;
    // The client puts an IPv6 address in brackets for sftp, while sharedConnectionOpen passes it
    // to ssh bare. Both must still lead to the same socket, and so must the client's own close.
    six.host = QStringLiteral("::1");
    write(remote("six.txt"), "6");
    EXPECT_TRUE(names(six.list(QString())).contains(u"six.txt"));
    // Without this check the last one would also pass if no connection had ever been shared.
    ASSERT_TRUE(sharedConnectionOpen(six));
    six.closeSharedConnection();
    EXPECT_FALSE(sharedConnectionOpen(six)) << "the close named another socket";
}
