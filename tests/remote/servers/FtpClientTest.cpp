/*
 * Checks the FTP client, first as plain translation and then against local servers. The tests
 * without a fixture cover how URLs are built, how libcurl results become RemoteError values and
 * how command lists are cut into batches. The others start a server over a temporary folder and
 * compare what the client returns, what the folder holds and which commands the server logged. The
 * fixture's start has to come before its client is used, because it fills in host, port and login.
 */
#include "remote/servers/FTPClient.h"
#include "support/FtpServer.h"
#include "support/TempFolder.h"
#include "support/TlsServers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// A missing file reads as empty, so it fails a comparison with real content without ending the
// test.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nothing because a fatal assertion needs a void function. Such a failure leaves this
// helper but not the test that called it.
void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The i / 251 term keeps the bytes from repeating every 256 positions: index 0 gives 0, while
// index 256 gives 1792 + 1, which is 1 after masking. Data written at a wrong offset after a
// resume therefore shows up in a comparison.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Returns the error so that tests can compare it as a value, or nothing if the call succeeded.
// Exceptions of other types pass through and fail the test.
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

// A server over a folder of its own, with a client logged in as its user.
class FtpClientTest : public TempFolderTest {
protected:
    // Starts the server with the given options and makes the client match it. Tests change single
    // fields of the client afterwards, as a call to start would overwrite host, port, user and
    // password.
    void start(const FtpServer::Options& options = {})
    {
        root = temp.folder(QStringLiteral("root"));
        server = std::make_unique<FtpServer>(temp, root, options);
        ASSERT_NE(server->port(), 0);
        client.host = QStringLiteral("127.0.0.1");
        client.port = server->port();
        client.user = options.user;
        client.password = options.password;
        client.timeout = 5;
    }

    // Counts log lines by their beginning, over all connections of the test. "USER" thus counts
    // every login attempt, and "USER ann" those of one user.
    int sent(const QString& command) const
    {
        int count = 0;
        for (const QString& line : server->commands().split(u'\n'))
            count += line.startsWith(command) ? 1 : 0;
        return count;
    }

    // The names begin with a dot, so without the Hidden filter the list would be empty whatever
    // was left behind. Only the top folder is searched.
    QStringList partialFiles() const
    {
        return QDir(root).entryList({QStringLiteral(".tarnwick-part-*")}, QDir::Files | QDir::Hidden);
    }

    QString root;
    // Made in start and not in the constructor, because the options differ from test to test.
    std::unique_ptr<FtpServer> server;
    FTPClient client;
};

} // namespace

TEST(FtpClientUrlTest, UrlsFollowTheServersPathRules)
{
    struct Case {
        QString host;
        std::optional<int> port;
        bool secure;
        QString path;
        bool directory;
        QString url;
    };
    // A leading slash becomes %2F, since the path of an FTP URL otherwise starts at the login
    // folder: "/pub/a b" gives "%2Fpub/a%20b". A folder ends with a slash, and doubled slashes
    // collapse. Only port 990 gives ftps; on another port, or with none, a secure client keeps ftp
    // in its URL. Letters outside ASCII stay as they are, while #, ?, % and square brackets are
    // escaped.
    const Case cases[] = {
        {"::1", 2121, false, "/pub/a b", false, "ftp://[::1]:2121/%2Fpub/a%20b"},
        {"files.example", 990, true, "docs", true, "ftps://files.example:990/docs/"},
        {"files.example", std::nullopt, true, "docs", true, "ftp://files.example/docs/"},
        {"files.example", 21, true, "docs", true, "ftp://files.example:21/docs/"},
        {"h", std::nullopt, false, "/", true, "ftp://h/%2F/"},
        {"h", std::nullopt, false, "", true, "ftp://h/"},
        {"h", std::nullopt, false, "a//b/", false, "ftp://h/a/b"},
        {"h", std::nullopt, false, "Grüße/日本/x#y?z%[1]", false, "ftp://h/Grüße/日本/x%23y%3Fz%25%5B1%5D"},
        {"h", std::nullopt, false, "-._~!$&'()*+,=:@", false, "ftp://h/-._~!$&'()*+,=:@"},
    };
    for (const Case& c : cases) {
        FTPClient client;
        client.host = c.host;
        client.port = c.port;
        client.secure = c.secure;
        EXPECT_EQ(client.url(c.path, c.directory), c.url) << c.path.toStdString();
    }
}

TEST(FtpClientFailureTest, LibcurlResultsBecomeRemoteErrors)
{
    FTPClient client;
    client.host = QStringLiteral("files.example");
    struct Case {
        int code;
        QString message;
        RemoteError error;
    };
    // Several codes share one error: 6, 7 and 28 all mean that the host was not reached. Where the
    // text is used and is empty, it becomes "curl failed" with the number, as for 78 and 56. Code
    // 90 without a pin is an ordinary TLS error; the next test shows it with one.
    const Case cases[] = {
        {6, "Could not resolve host", RemoteError::unreachable("files.example")},
        {7, "", RemoteError::unreachable("files.example")},
        {28, "", RemoteError::unreachable("files.example")},
        {9, "550 No such directory.", RemoteError::notFound("550 No such directory.")},
        {78, "", RemoteError::notFound("curl failed (78)")},
        {67, "Access denied: 530", RemoteError::login("files.example")},
        {90, "", RemoteError::tls("files.example")},
        {60, "", RemoteError::tls("files.example")},
        {35, "", RemoteError::tls("files.example")},
        {21, "QUOTE command returned error", RemoteError::failed("QUOTE command returned error")},
        {56, "", RemoteError::failed("curl failed (56)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client.failure(c.code, c.message, false), c.error) << c.code;
    // For a missing file the text given by the server is put in quotation marks inside the
    // message.
    EXPECT_EQ(client.failure(9, "550 No such directory.", false).message(),
              QStringLiteral("“550 No such directory.” isn’t on the server."));
    // The last argument says that the caller asked to stop, and the result is then a cancel and
    // not a failed transfer.
    EXPECT_EQ(client.failure(42, "Callback aborted", true), RemoteError::cancelled());
}

TEST(FtpClientFailureTest, AChangedPinShowsBothFingerprints)
{
    TempFolder temp;
    const auto certificate = TestCertificate::make(temp, QStringLiteral("server"));
    const auto server = TlsServer::explicitFTPS(certificate, temp);
    // Port 0 would mean that the server did not start, and the checks below would then fail for
    // the wrong reason.
    ASSERT_NE(server->port(), 0);
    FTPClient client;
    client.host = QStringLiteral("127.0.0.1");
    client.port = server->port();
    client.secure = true;
    // The stored pin does not match the server's certificate. On code 90 the client therefore asks
    // the server for its present fingerprint, so that the error can show the old one beside the
    // new one.
    client.pin = CertificatePin{QStringLiteral("AAAA"), QStringLiteral("AA:BB")};
    EXPECT_EQ(client.failure(90, "", false),
              RemoteError::certificateChanged("127.0.0.1", "AA:BB", certificate.fingerprint));
    // A server that cannot be asked again still counts as changed.
    client.port = freeLoopbackPort();
    EXPECT_EQ(client.failure(90, "", false), RemoteError::certificateChanged("127.0.0.1", "AA:BB", "?"));
}

TEST(FtpClientChunkTest, BatchesHoldAThousandCommandsOrTwoHundredThousandBytes)
{
    // 2500 commands of 12 bytes are 30000 bytes, far below the byte limit, so the count of 1000
    // alone makes the cuts.
    const QStringList shortCommands(2500, QStringLiteral("DELE /a/file"));
    QList<qsizetype> sizes;
    for (const QStringList& batch : chunked(shortCommands, 1000, 200000))
        sizes << batch.size();
    EXPECT_EQ(sizes, (QList<qsizetype>{1000, 1000, 500}));

    // Each command has 150000 bytes. Two would make 300000, over the limit, so each gets a batch
    // of its own.
    const QStringList longCommands(3, QStringLiteral("DELE ") + QString(149995, u'x'));
    sizes.clear();
    for (const QStringList& batch : chunked(longCommands, 1000, 200000))
        sizes << batch.size();
    EXPECT_EQ(sizes, (QList<qsizetype>{1, 1, 1}));

    // Exactly at the byte limit still fits; one byte more does not.
    const QStringList fitting = {QString(100000, u'a'), QString(100000, u'b'), QStringLiteral("c")};
    sizes.clear();
    for (const QStringList& batch : chunked(fitting, 1000, 200000))
        sizes << batch.size();
    // Two commands of 100000 bytes reach the limit exactly and stay together, so line ends are not
    // counted. "c" then opens the second batch.
    EXPECT_EQ(sizes, (QList<qsizetype>{2, 1}));
    // No commands give no batch, not one empty batch.
    EXPECT_TRUE(chunked({}, 1000, 200000).isEmpty());
}

TEST_F(FtpClientTest, ListsAFolderWithMlsd)
{
    start();
    temp.file(QStringLiteral("root/docs/report.pdf"), "12345");
    temp.folder(QStringLiteral("root/docs/Old Stuff"));
    auto entries = client.list(QStringLiteral("docs"));
    // The order in which a server lists its entries is not fixed, so they are sorted before they
    // are read by index.
    std::ranges::sort(entries, {}, &RemoteEntry::name);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("Old Stuff"));
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, QStringLiteral("report.pdf"));
    EXPECT_EQ(entries[1].size, 5);
    EXPECT_TRUE(entries[1].modified.has_value());
    // One listing costs one MLSD and one login; a silent second attempt would raise these counts.
    EXPECT_EQ(sent(QStringLiteral("MLSD")), 1);
    EXPECT_EQ(sent(QStringLiteral("USER ann")), 1);
}

TEST_F(FtpClientTest, WithoutMlsdTheListComesFromListAndMlsdIsNotAskedAgain)
{
    FtpServer::Options options;
    options.mlsd = false;
    start(options);
    // What is remembered of this server must not meet a later server of
    // these tests that is given the same port.
    client.host = QStringLiteral("localhost");
    temp.file(QStringLiteral("root/a.txt"), "abc");
    // The first round tries MLSD, is refused and falls back to LIST. The second goes straight to
    // LIST, which gives one MLSD and two LIST in the log.
    for (int round = 0; round < 2; ++round) {
        const auto entries = client.list(QString());
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].name, QStringLiteral("a.txt"));
        EXPECT_EQ(entries[0].size, 3);
    }
    EXPECT_EQ(sent(QStringLiteral("MLSD")), 1);
    EXPECT_EQ(sent(QStringLiteral("LIST")), 2);
}

TEST_F(FtpClientTest, AWrongPasswordIsALoginErrorAndDoesNotMarkTheServer)
{
    start();
    // A copy has the same host and port but its own password, so both clients speak to the same
    // server.
    FTPClient wrong = client;
    wrong.password = QStringLiteral("nope");
    EXPECT_EQ(errorOf([&] { wrong.list(QString()); }), RemoteError::login(QStringLiteral("127.0.0.1")));
    // If the failed login had been taken for a missing MLSD, this listing would use LIST. One MLSD
    // and no LIST show that the server was not marked.
    client.list(QString());
    EXPECT_EQ(sent(QStringLiteral("MLSD")), 1);
    EXPECT_EQ(sent(QStringLiteral("LIST")), 0);
}

TEST_F(FtpClientTest, PasswordsWithQuotesBackslashesAndLineBreaksLogIn)
{
    FtpServer::Options options;
    // Once C++ has read the escapes, the password holds a double quote, a backslash before the o,
    // a carriage return before "te" and a line feed before the d.
    options.password = QStringLiteral("q\"u\\o\rte\nd 'x'");
    start(options);
    EXPECT_NO_THROW(client.list(QString()));
}

TEST_F(FtpClientTest, NoUserLogsInAnonymously)
{
    start();
    temp.file(QStringLiteral("root/public.txt"), "x");
    // Without a user the client logs in as anonymous, although the password set by start is still
    // there.
    client.user.reset();
    const auto entries = client.list(QString());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(sent(QStringLiteral("USER anonymous")), 1);
    EXPECT_EQ(sent(QStringLiteral("USER ann")), 0);
}

TEST_F(FtpClientTest, AMissingFolderIsNotFoundAndAClosedPortUnreachable)
{
    start();
    // The error's kind must say that the folder is missing, and its message opens with the quoted
    // text.
    const auto missing = errorOf([&] { client.list(QStringLiteral("/missing")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), RemoteError::Kind::notFound);
    EXPECT_TRUE(missing->message().startsWith(u'“')) << missing->message().toStdString();

    FTPClient closed = client;
    // Nothing is expected to listen on this port, so the connection itself fails before any login.
    closed.port = freeLoopbackPort();
    EXPECT_EQ(errorOf([&] { closed.list(QString()); }), RemoteError::unreachable(QStringLiteral("127.0.0.1")));
}

TEST_F(FtpClientTest, DownloadsFreshAndResumed)
{
    start();
    // 3 MiB, so the data is far larger than the small files of the listing tests.
    const QByteArray content = pattern(3 << 20);
    write(root + QStringLiteral("/big.bin"), content);
    const QString local = temp / QStringLiteral("big.bin");
    QList<qint64> reports;
    client.download(QStringLiteral("/big.bin"), QUrl::fromLocalFile(local),
                    [&](qint64 bytes) { reports << bytes; }, [] { return false; });
    EXPECT_EQ(contentOf(local), content);
    ASSERT_FALSE(reports.isEmpty());
    // Reports are totals and not increments, so the last one equals the whole size.
    EXPECT_EQ(reports.back(), content.size());

    // The local file is cut to its first 1000 bytes and the flag asks for a resume. Bytes repeated
    // or skipped where the old and new parts meet would break the comparison.
    write(local, content.left(1000));
    client.download(QStringLiteral("big.bin"), QUrl::fromLocalFile(local), true, {}, [] { return false; });
    EXPECT_EQ(contentOf(local), content);
}

TEST_F(FtpClientTest, AStoppedResumedDownloadKeepsWhatTheLocalFileHad)
{
    start();
    write(root + QStringLiteral("/big.bin"), pattern(8 << 20));
    const QString local = temp / QStringLiteral("big.bin");
    // The same pattern at a shorter length is a true beginning of the remote file, as a resume
    // needs.
    write(local, pattern(10));
    const auto error = errorOf([&] {
        client.download(QStringLiteral("big.bin"), QUrl::fromLocalFile(local), true, {}, [] { return true; });
    });
    EXPECT_EQ(error, RemoteError::cancelled());
    // The file was there before this download: a stop never takes it.
    ASSERT_TRUE(QFile::exists(local));
    QFile kept(local);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared by its beginning and not as a whole, because some bytes may have been added before
    // the stop took effect.
    EXPECT_TRUE(kept.readAll().startsWith(pattern(10)));
}

TEST_F(FtpClientTest, UploadsReplaceThroughAPartialFileAndResumeAppends)
{
    start();
    write(root + QStringLiteral("/up.bin"), "the server's earlier file");
    const QByteArray content = pattern(2 << 20);
    const QString local = temp.file(QStringLiteral("local/up.bin"), content);
    QList<qint64> reports;
    // No offset means a fresh upload. It goes to a partial file that takes the real name at the
    // end, so none may be left over afterwards.
    client.upload(QUrl::fromLocalFile(local), QStringLiteral("up.bin"), std::nullopt,
                  [&](qint64 bytes) { reports << bytes; }, [] { return false; });
    EXPECT_EQ(contentOf(root + QStringLiteral("/up.bin")), content);
    EXPECT_TRUE(partialFiles().isEmpty());
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.back(), content.size());
    // Progress must not run backwards, or a display fed from it would jump.
    EXPECT_TRUE(std::ranges::is_sorted(reports));

    // Missing folders on the way are made.
    client.upload(QUrl::fromLocalFile(local), QStringLiteral("new/deeper/up.bin"), std::nullopt, {},
                  [] { return false; });
    EXPECT_EQ(contentOf(root + QStringLiteral("/new/deeper/up.bin")), content);

    write(root + QStringLiteral("/half.bin"), content.left(5000));
    reports.clear();
    // The server has the first 5000 bytes, and the offset tells the client to send the rest and
    // append it.
    client.upload(QUrl::fromLocalFile(local), QStringLiteral("/half.bin"), 5000,
                  [&](qint64 bytes) { reports << bytes; }, [] { return false; });
    EXPECT_EQ(contentOf(root + QStringLiteral("/half.bin")), content);
    ASSERT_FALSE(reports.isEmpty());
    // Reports include the part that was already there, so even the first is at least 5000.
    EXPECT_GE(reports.front(), 5000);
}

TEST_F(FtpClientTest, AStoppedFreshUploadLeavesTheServersFileAlone)
{
    start();
    const QByteArray earlier = "the server's earlier file";
    write(root + QStringLiteral("/up.bin"), earlier);
    // 32 MiB, so that the upload is still under way when the stop check is asked for the 40th
    // time.
    const QString local = temp.file(QStringLiteral("local/up.bin"), pattern(32 << 20));
    // Stopped at once, before any byte, and after some have gone.
    for (const int stopAt : {1, 40}) {
        // Counts how often the client asks whether to stop. With 1 the first answer is already
        // yes; with 40 there are 39 refusals first. As the count only grows, the answer stays yes
        // from then on.
        std::atomic<int> asked = 0;
        const auto error = errorOf([&] {
            client.upload(QUrl::fromLocalFile(local), QStringLiteral("up.bin"), std::nullopt, {},
                          [&] { return ++asked >= stopAt; });
        });
        EXPECT_EQ(error, RemoteError::cancelled()) << stopAt;
        EXPECT_EQ(contentOf(root + QStringLiteral("/up.bin")), earlier) << stopAt;
        EXPECT_TRUE(partialFiles().isEmpty()) << stopAt;
    }
    // The later stop came after the partial file was begun, and it was removed.
    EXPECT_GE(sent(QStringLiteral("STOR .tarnwick-part-")), 1);
    // The partial file is removed by a command of the client, so the log shows the deletion as
    // well as the folder being clean.
    EXPECT_GE(sent(QStringLiteral("DELE .tarnwick-part-")), 1);
}

TEST_F(FtpClientTest, ADownloadDoesNotWriteThroughALink)
{
    start();
    write(root + QStringLiteral("/a.txt"), "remote");
    const QString elsewhere = temp.file(QStringLiteral("elsewhere.txt"), "keep me");
    const QString local = temp / QStringLiteral("a.txt");
    // Makes a symbolic link where the download wants to write. Followed, it would replace the
    // content of a file the user never named.
    ASSERT_TRUE(QFile::link(elsewhere, local));
    // Any error will do here; what matters is that the link's target keeps its content. Progress
    // and stop callbacks are empty.
    EXPECT_TRUE(errorOf([&] { client.download(QStringLiteral("a.txt"), QUrl::fromLocalFile(local), {}, {}); }));
    EXPECT_EQ(contentOf(elsewhere), "keep me");
}

TEST_F(FtpClientTest, CommandsMakeRenameAndDeleteInOrder)
{
    start();
    client.makeFolder(QStringLiteral("made"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/made")).isDir());
    temp.file(QStringLiteral("root/made/a.txt"), "a");
    // The two forms of path meet in one command: the source starts at the login folder and the
    // target at the server's top, which are the same folder here.
    client.rename(QStringLiteral("made/a.txt"), QStringLiteral("/b.txt"));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/b.txt")));
    // The flag marks a folder. Entries are removed in the given order, so a caller has to list the
    // contents of a folder before the folder itself.
    client.remove({{QStringLiteral("/b.txt"), false}, {QStringLiteral("made"), true}});
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/b.txt")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/made")));
    // An empty list is a normal case and not an error.
    EXPECT_NO_THROW(client.remove({}));

    // A folder that is not empty yet stops the run there.
    temp.file(QStringLiteral("root/full/x"), "x");
    // The server refuses to remove a folder that still holds a file. The kind is failed and not
    // notFound, because the folder does exist.
    const auto error = errorOf([&] { client.remove({{QStringLiteral("full"), true}}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), RemoteError::Kind::failed);
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/full/x")));
}

TEST_F(FtpClientTest, PathsWithLineBreaksAreRefusedBeforeAnythingIsSent)
{
    start();
    // Taken after start, so that logins made until then are not charged to the calls below.
    const int before = sent(QStringLiteral("USER"));
    // FTP commands end at a line break, so "a\nDELE b" sent as it is would reach the server as two
    // commands, the second one deleting b.
    for (const QString& path : {QStringLiteral("a\nDELE b"), QStringLiteral("a\rb")}) {
        EXPECT_EQ(errorOf([&] { client.makeFolder(path); })->kind(), RemoteError::Kind::failed);
        EXPECT_EQ(errorOf([&] { client.rename(QStringLiteral("x"), path); })->kind(), RemoteError::Kind::failed);
        // The bad path is second in the list. The whole list has to be checked before the first
        // command goes out, or x would be deleted before the error.
        EXPECT_EQ(errorOf([&] { client.remove({{QStringLiteral("x"), false}, {path, false}}); })->kind(),
                  RemoteError::Kind::failed);
    }
    EXPECT_EQ(sent(QStringLiteral("USER")), before);
}

TEST_F(FtpClientTest, ExplicitTlsWithItsPinAndWithout)
{
    const auto certificate = TestCertificate::make(temp, QStringLiteral("server"));
    FtpServer::Options options;
    options.certificate = certificate;
    start(options);
    // The port is not 990, so TLS is requested with AUTH on a plain connection, which the log
    // count below relies on.
    client.secure = true;
    // Without a pin the self-signed certificate is not trusted.
    EXPECT_EQ(errorOf([&] { client.makeFolder(QStringLiteral("unpinned")); }),
              RemoteError::tls(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/unpinned")));

    // The server refuses logins in the clear, so TLS was required.
    client.pin = CertificatePin{certificate.pinKey, certificate.fingerprint};
    // With a matching pin the self-signed certificate is accepted, although no authority vouches
    // for it.
    client.makeFolder(QStringLiteral("pinned"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/pinned")).isDir());
    // One AUTH comes from the attempt without a pin and one from the pinned attempt, so both got
    // as far as asking for TLS.
    EXPECT_EQ(sent(QStringLiteral("AUTH")), 2);

    // This pin does not match the server's key. The error pairs the fingerprint stored with the
    // pin and the one the server shows now.
    client.pin = CertificatePin{QStringLiteral("47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="), QStringLiteral("AA:BB")};
    EXPECT_EQ(errorOf([&] { client.makeFolder(QStringLiteral("changed")); }),
              RemoteError::certificateChanged(QStringLiteral("127.0.0.1"), QStringLiteral("AA:BB"),
                                              certificate.fingerprint));
    // The connection was refused before the command to make the folder could run.
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/changed")));
}
