#include "platform/files/NativePath.h"
#include "remote/servers/FTPClient.h"
#include "support/TempFolder.h"
#include "support/TlsServers.h"
#include "support/VsftpdServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/mount.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Turns a throw into a value that can be compared. No throw gives nullopt, which equals no
// RemoteError, so a call that wrongly succeeds fails the comparison too. An exception of another
// type passes through and fails the test.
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

// The marker text keeps a file that can't be opened apart from one that is empty.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The letters repeat only every 26 bytes, because 7 and 26 share no factor: a, h, o, v, c and so
// on. The resume offsets used below aren't multiples of 26 (120,000 leaves 10, 100,000 leaves 4),
// so data joined at the wrong place doesn't match.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype index = 0; index < size; ++index)
        bytes[index] = char('a' + (index * 7) % 26);
    return bytes;
}

// vsftpd with a throw-away certificate, requiring TLS for logins and data,
// and a client that pins that certificate.
class FtpsOnVsftpd : public TempFolderTest {
protected:
    // Makes the certificate before the test body runs, since both the server options and the
    // client's pin are taken from it. The port is still open here and is filled in by start().
    void SetUp() override
    {
        certificate = TestCertificate::make(temp, QStringLiteral("server"));
        root = temp.folder(QStringLiteral("root"));
        client.host = QStringLiteral("127.0.0.1");
        client.user = VsftpdServer::user();
        // Blanks and quotes in the password show whether it reaches the server unchanged.
        client.password = QStringLiteral("pa ss \"word\"");
        client.secure = true;
        client.pin = CertificatePin{certificate.pinKey, certificate.fingerprint};
        client.timeout = 10;
    }

    // False, with the test skipped, when the server can't run here.
    bool start(VsftpdServer::Options options)
    {
        // The server object is kept on failure as well, so that the caller can read problem() for
        // its skip message.
        server = std::make_unique<VsftpdServer>(temp, root, options);
        if (!server->problem().isEmpty())
            return false;
        client.port = server->port();
        return true;
    }

    // Every connection began with TLS: the first command of each
    // connection's process in the log is AUTH (explicit), and no command
    // went in the clear.
    void expectEveryLoginOverTls(bool implicit) const
    {
        const QStringList lines = server->log().split(u'\n', Qt::SkipEmptyParts);
        int connections = 0;
        for (qsizetype index = 0; index < lines.size(); ++index) {
            if (!lines[index].contains(u"CONNECT: Client"))
                continue;
            ++connections;
            // Cuts out what stands between the first pair of brackets: "[pid 12] CONNECT: Client"
            // gives "pid 12". Lines of several connections can mix in the log, and this ties a
            // command to its own connection.
            const QString process = lines[index].section(u']', 0, 0).section(u'[', 1);
            const auto command = std::find_if(lines.begin() + index + 1, lines.end(), [&](const QString& line) {
                return line.contains(u"FTP command:") && line.section(u']', 0, 0).section(u'[', 1) == process;
            });
            // A connection may end after its handshake with no command.
            if (command == lines.end())
                continue;
            // With implicit TLS there is no AUTH to look for, so the loop then only counts
            // connections.
            if (!implicit) {
                EXPECT_TRUE(command->contains(u"\"AUTH ")) << command->toStdString();
            }
        }
        // Without this, a log with no connections at all would pass the loop unchecked.
        EXPECT_GT(connections, 0);
        EXPECT_FALSE(server->log().contains(u"must use encryption")) << "something was sent in the clear";
        EXPECT_FALSE(server->log().contains(client.password->toUtf8())) << "the password was logged";
    }

    // List, download fresh and continued, upload fresh and continued,
    // rename and delete, all over TLS.
    void workWithFiles()
    {
        const QByteArray whole = pattern(300'000);
        temp.file(QStringLiteral("root/clip.mov"), whole);

        const QList<RemoteEntry> listed = client.list(QString());
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed.first().name, u"clip.mov");
        EXPECT_EQ(listed.first().size, whole.size());

        const QString down = temp.folder(QStringLiteral("down"));
        client.download(QStringLiteral("clip.mov"), QUrl::fromLocalFile(down + "/fresh.mov"), {}, {});
        EXPECT_TRUE(contentOf(down + "/fresh.mov") == whole);
        // The first 120,000 of 300,000 bytes are already on disk, and the true below asks to
        // continue from there.
        temp.file(QStringLiteral("down/part.mov"), whole.left(120'000));
        client.download(QStringLiteral("clip.mov"), QUrl::fromLocalFile(down + "/part.mov"), true, {}, {});
        EXPECT_TRUE(contentOf(down + "/part.mov") == whole);

        const QString up = temp.file(QStringLiteral("up.bin"), whole);
        // Holds the latest progress value. It must end at 300,000, so the callback has to report a
        // running total and not the size of each piece.
        qint64 last = 0;
        client.upload(QUrl::fromLocalFile(up), QStringLiteral("up.bin"), std::nullopt,
                      [&](qint64 bytes) { last = bytes; }, {});
        EXPECT_TRUE(contentOf(root + "/up.bin") == whole);
        EXPECT_EQ(last, whole.size());
        temp.file(QStringLiteral("root/again.bin"), whole.left(100'000));
        // An upload is told where to continue, here after the 100,000 bytes already in the root,
        // while nullopt above starts afresh.
        client.upload(QUrl::fromLocalFile(up), QStringLiteral("again.bin"), 100'000, {}, {});
        EXPECT_TRUE(contentOf(root + "/again.bin") == whole);

        client.makeFolder(QStringLiteral("Box"));
        client.rename(QStringLiteral("again.bin"), QStringLiteral("Box/moved.bin"));
        EXPECT_TRUE(contentOf(root + "/Box/moved.bin") == whole);
        // The file goes before the folder that holds it, because a server removes only an empty
        // folder.
        client.remove({{QStringLiteral("Box/moved.bin"), false}, {QStringLiteral("Box"), true}});
        EXPECT_FALSE(QFileInfo::exists(root + "/Box"));
        // Hidden entries are included so that a leftover under a dot name would show up as well.
        EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{"clip.mov", "up.bin"}))
            << "no partial upload is left";
    }

    TestCertificate certificate;
    QString root;
    FTPClient client;
    // Null until start() is called. As the last member it is destroyed first, before the temp
    // folder of the base class that its root lies in.
    std::unique_ptr<VsftpdServer> server;
};

TEST_F(FtpsOnVsftpd, ExplicitTlsListsDownloadsUploadsAndResumesWithNothingInTheClear)
{
    VsftpdServer::Options options;
    options.certificate = certificate;
    if (!start(options))
        GTEST_SKIP() << server->problem().toStdString();
    workWithFiles();
    // Has to come before the plain client below, whose refusal puts the very words into the log
    // that this check forbids.
    expectEveryLoginOverTls(false);

    // The same server refuses a client that would speak in the clear.
    FTPClient plain = client;
    plain.secure = false;
    plain.pin.reset();
    const auto refused = errorOf([&] { plain.list(QString()); });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(server->log().contains(u"must use encryption"));
}

TEST_F(FtpsOnVsftpd, ACertificateNotPinnedOrNotThePinnedOneIsRefusedBeforeTheLogin)
{
    VsftpdServer::Options options;
    options.certificate = certificate;
    if (!start(options))
        GTEST_SKIP() << server->problem().toStdString();
    FTPClient unpinned = client;
    unpinned.pin.reset();
    // Making a folder would leave a trace in the root if it got through, which the check for an
    // empty root further down relies on.
    EXPECT_EQ(errorOf([&] { unpinned.makeFolder(QStringLiteral("unpinned")); }),
              RemoteError::tls(QStringLiteral("127.0.0.1")));
    FTPClient otherPin = client;
    otherPin.pin = CertificatePin{QStringLiteral("47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="), QStringLiteral("AA:BB")};
    // The error carries the host, then the pinned fingerprint, then the one the server really
    // showed.
    EXPECT_EQ(errorOf([&] { otherPin.makeFolder(QStringLiteral("changed")); }),
              RemoteError::certificateChanged(QStringLiteral("127.0.0.1"), QStringLiteral("AA:BB"),
                                              certificate.fingerprint));
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_FALSE(server->log().contains(u"\"USER ")) << "a login went to a server that was not trusted";
}

TEST_F(FtpsOnVsftpd, OnPort990TlsStartsWithTheFirstByteAndAPlainServerThereGetsNoLogin)
{
    VsftpdServer::Options options;
    options.certificate = certificate;
    options.implicitTLS = true;
    // Ports below 1024 usually need extra rights, so on many machines this start fails and the
    // test is skipped.
    options.port = 990;
    if (!start(options))
        GTEST_SKIP() << server->problem().toStdString();
    ASSERT_EQ(client.port, 990);
    EXPECT_TRUE(client.url(QString(), true).startsWith(u"ftps://"));
    workWithFiles();
    expectEveryLoginOverTls(true);
    EXPECT_FALSE(server->log().contains(u"\"AUTH ")) << "implicit TLS asks for no AUTH";
    // start() builds the new server before it lets go of the old one, so the old one is dropped by
    // hand first.
    server.reset();

    // A plain server on 990: a secure client there never falls back to the
    // clear, so no login reaches it.
    if (!start({}))
        GTEST_SKIP() << server->problem().toStdString();
    const auto refused = errorOf([&] { client.list(QString()); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), RemoteError::Kind::tls) << refused->message().toStdString();
    EXPECT_FALSE(server->log().contains(u"\"USER ")) << server->log().toStdString();

    // Without TLS asked for, port 990 is plain FTP like any other.
    FTPClient plain = client;
    plain.secure = false;
    plain.pin.reset();
    EXPECT_TRUE(plain.url(QString(), true).startsWith(u"ftp://"));
    temp.file(QStringLiteral("root/plain.txt"), "plain");
    const QList<RemoteEntry> listed = plain.list(QString());
    // The root still holds the files left by workWithFiles(), so this looks for one name instead
    // of counting entries.
    EXPECT_TRUE(std::any_of(listed.cbegin(), listed.cend(), [](const RemoteEntry& entry) { return entry.name == u"plain.txt"; }));
}

TEST_F(FtpsOnVsftpd, AListingPast64MiBIsRefusedInsteadOfHeld)
{
    VsftpdServer::Options options;
    options.certificate = certificate;
    // About 69 MiB of listing: a quarter of a million long names, all links
    // to one file on a disk of their own.
    const QByteArray place = QFile::encodeName(temp.folder(QStringLiteral("root/huge")));
    // Needs the right to mount. tmpfs counts each hard link against its inode limit, which
    // nr_inodes=0 lifts, and the names take nothing from the 4 MiB. Common disk file systems allow
    // far fewer links to one file.
    if (::mount("tarnwick-test", place.constData(), "tmpfs", 0, "size=4m,nr_inodes=0") != 0)
        GTEST_SKIP() << "no tmpfs here: " << std::strerror(errno);
    // Runs on every way out from here, skips and failed asserts included, and before the fixture
    // is torn down. The server may still be running then, so MNT_DETACH detaches the mount even
    // while it is in use.
    const auto unmount = qScopeGuard([&] { ::umount2(place.constData(), MNT_DETACH); });
    const QByteArray first = place + "/0";
    QFile(QString::fromUtf8(first)).open(QIODevice::WriteOnly);
    // With up to six digits added, a name has at most 246 bytes, within the usual limit of 255.
    // The names alone come to about 56 MiB; the columns in front of them carry the listing past
    // 64.
    const QByteArray longName(240, 'n');
    for (int index = 1; index <= 240'000; ++index) {
        const QByteArray name = place + '/' + longName + QByteArray::number(index);
        ASSERT_EQ(::link(first.constData(), name.constData()), 0) << std::strerror(errno);
    }
    if (!start(options))
        GTEST_SKIP() << server->problem().toStdString();
    const auto refused = errorOf([&] { client.list(QStringLiteral("huge")); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), u"The folder “huge” is too large to list.");
    // A folder within the cap still lists.
    temp.file(QStringLiteral("root/small/a.txt"), "a");
    // Uses the same client again, so a refused listing must not leave it unusable.
    EXPECT_EQ(client.list(QStringLiteral("small")).size(), 1);
}

} // namespace
