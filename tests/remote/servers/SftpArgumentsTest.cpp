/*
 * Checks the parts of SFTPClient that need no server: the argument list for sftp, the quoting of
 * paths, the mapping of failed runs to RemoteError, the refusal of line breaks, and the private
 * folder for shared connections. Most cases feed a value straight into one function and compare
 * the result. The refusal test instead points the client at a program that cannot start, so the
 * kind of exception tells whether a run was attempted. The folder test works on real directories
 * in a temporary folder.
 */
#include "platform/files/NativePath.h"
#include "remote/servers/SFTPClient.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Catches RemoteError alone. Another exception, such as a LaunchError, passes through and fails
// the test, which is what tells a refusal from an attempted run.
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

// ssh exits with 255 on an error of its own, so the connection cases pass that; the default of 1
// serves for batch commands that failed after login.
ProcessRunner::Result failedRun(const QByteArray& stderrText, qint32 status = 1)
{
    ProcessRunner::Result result;
    result.status = status;
    result.stderr = stderrText;
    return result;
}

// Uses lstat so that a link is not followed. A missing path gives 0, which cannot be mistaken for
// the expected 0700.
mode_t modeOf(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

TEST(SftpArgumentsTest, TheOptionsComeFirstThenTheBatchFlagThePortAndTheDestination)
{
    SFTPClient client;
    client.host = QStringLiteral("fe80::1");
    client.user = QStringLiteral("admin");
    const QStringList withoutPort = client.arguments();
    // Ten "-o" pairs fill indexes 0 to 19, "-b" and "-" take 20 and 21, and the destination is at
    // 22, which makes 23. The loop below steps by two to land on each "-o".
    ASSERT_EQ(withoutPort.size(), 23);
    EXPECT_EQ(withoutPort.last(), u"admin@[fe80::1]");
    EXPECT_EQ(withoutPort.mid(20, 2), (QStringList{"-b", "-"}));
    EXPECT_TRUE(withoutPort.contains(u"BatchMode=yes"));
    EXPECT_TRUE(withoutPort.contains(u"StrictHostKeyChecking=yes")) << "a new key is never recorded by itself";
    EXPECT_TRUE(withoutPort.contains(QStringLiteral("ControlPath=") + SFTPClient::controlFolder() + QStringLiteral("/%C")));
    EXPECT_TRUE(withoutPort.contains(u"ConnectTimeout=15"));
    for (qsizetype index = 0; index < 20; index += 2)
        EXPECT_EQ(withoutPort[index], u"-o");

    client.port = 2222;
    client.password = QStringLiteral("secret");
    client.user = QString();
    client.host = QStringLiteral("files.example.org");
    const QStringList withPort = client.arguments();
    // "-P" and its number add two to the 23. Index 19 is the value of the last "-o" pair, so the
    // slice shows everything that follows the options. With no user set, the destination is the
    // bare host.
    ASSERT_EQ(withPort.size(), 25);
    EXPECT_EQ(withPort.mid(19), (QStringList{"ServerAliveCountMax=3", "-b", "-", "-P", "2222", "files.example.org"}));
    // BatchMode=yes would stop ssh from asking for a password, so a client that has one must turn
    // it off.
    EXPECT_TRUE(withPort.contains(u"BatchMode=no"));
    // Arguments can be read by other local users in the process list, so the password must not be
    // among them.
    EXPECT_FALSE(withPort.join(u' ').contains(u"secret"));
}

TEST(SftpArgumentsTest, QuotingEscapesBackslashesAndDoubleQuotesAndKeepsADashFromLeading)
{
    // Only backslashes and double quotes gain a backslash. Pattern characters pass through
    // unchanged, so quote() alone does not make them literal. A leading dash gets "./" in front,
    // since sftp would read it as an option, while the dash in "a-b" stays as it is. An empty path
    // still yields a pair of quotes.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("plain.txt"), QStringLiteral("\"plain.txt\"")},
        {QStringLiteral("say \"hi\".txt"), QStringLiteral("\"say \\\"hi\\\".txt\"")},
        {QStringLiteral("back\\slash"), QStringLiteral("\"back\\\\slash\"")},
        {QStringLiteral("star*?[x].txt"), QStringLiteral("\"star*?[x].txt\"")},
        {QStringLiteral("it's"), QStringLiteral("\"it's\"")},
        {QStringLiteral("-n.txt"), QStringLiteral("\"./-n.txt\"")},
        {QStringLiteral("a-b"), QStringLiteral("\"a-b\"")},
        {QString(), QStringLiteral("\"\"")},
    };
    for (const auto& [path, quoted] : cases)
        EXPECT_EQ(SFTPClient::quote(path), quoted) << path.toStdString();
}

TEST(SftpArgumentsTest, FailuresMapFromWhatOpenSshSays)
{
    SFTPClient keys;
    keys.host = QStringLiteral("127.0.0.1");
    SFTPClient withPassword = keys;
    withPassword.password = QStringLiteral("p");
    const QString host = QStringLiteral("127.0.0.1");

    // OpenSSH 9.2's own words.
    const QByteArray denied = "ann@127.0.0.1: Permission denied (publickey,password).\r\nConnection closed";
    // The same refusal has two meanings: without a password the user has to be asked for one, and
    // with a password set that password was wrong.
    EXPECT_EQ(keys.failure(failedRun(denied, 255), false), RemoteError::needsPassword(host));
    EXPECT_EQ(withPassword.failure(failedRun(denied, 255), false), RemoteError::login(host));
    // Matching ignores case, and a denied login wins over "connection refused" in the same text.
    EXPECT_EQ(keys.failure(failedRun("PERMISSION DENIED (publickey). connection refused", 255), false),
              RemoteError::needsPassword(host));

    const QByteArray changed = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n"
                               "@    WARNING: REMOTE HOST IDENTIFICATION HAS CHANGED!     @\n"
                               "Host key verification failed.\r\nConnection closed";
    // Both this text and the next contain "Host key verification failed", so that line cannot
    // decide the kind. The changed-key warning does, and for an unknown key the type is read from
    // the "No ECDSA host key" line.
    EXPECT_EQ(keys.failure(failedRun(changed, 255), false), RemoteError::hostKeyChanged(host));
    const QByteArray unknown = "No ECDSA host key is known for [127.0.0.1]:2222 and you have requested strict "
                               "checking.\r\nHost key verification failed.\r\nConnection closed";
    EXPECT_EQ(keys.failure(failedRun(unknown, 255), false), RemoteError::newHostKey(host, QStringLiteral("ECDSA")))
        << "an unknown key is not a changed one";

    const QByteArray unreachable[] = {
        "ssh: Could not resolve hostname nowhere.invalid: Name or service not known\r\nConnection closed",
        "ssh: connect to host 127.0.0.1 port 1: Connection refused\r\nConnection closed",
        "Connection timed out during banner exchange\r\nConnection to 127.0.0.1 port 2 timed out",
        "ssh: connect to host 10.255.255.1 port 22: No route to host",
        "ssh: connect to host 10.0.0.1 port 22: Network is unreachable",
    };
    for (const QByteArray& text : unreachable)
        EXPECT_EQ(keys.failure(failedRun(text, 255), false), RemoteError::unreachable(host)) << text.constData();

    // The echoed "sftp> get" line is dropped, so the message holds only what went wrong.
    EXPECT_EQ(keys.failure(failedRun("sftp> get \"/x\" \"/tmp/x\"\nFile \"/x\" not found."), false),
              RemoteError::notFound(QStringLiteral("File \"/x\" not found.")));
    EXPECT_EQ(keys.failure(failedRun("remote mkdir \"/a/b\": No such file or directory"), false),
              RemoteError::notFound(QStringLiteral("remote mkdir \"/a/b\": No such file or directory")));
    // "Failure" names no cause, so the kind stays general; the trailing line feeds are trimmed
    // from the message.
    EXPECT_EQ(keys.failure(failedRun("remote mkdir \"/a\": Failure\n\n"), false),
              RemoteError::failed(QStringLiteral("remote mkdir \"/a\": Failure")));
    // With nothing on stderr the exit status is all there is to report.
    EXPECT_EQ(keys.failure(failedRun("", 255), false), RemoteError::failed(QStringLiteral("sftp failed (255)")));
    // The flag for a stopped run outranks the text: what would be a denied login counts as
    // cancelled.
    EXPECT_EQ(keys.failure(failedRun(denied, 255), true), RemoteError::cancelled());
}

TEST(SftpArgumentsTest, ALineBreakInAnyPathIsRefusedBeforeAnythingRuns)
{
    // A program that does not exist: starting it would throw a LaunchError,
    // not the RemoteError a refusal is.
    SFTPClient client;
    client.host = QStringLiteral("127.0.0.1");
    client.sftp = QStringLiteral("/nonexistent/sftp");
    const TempFolder local;
    const QString broken = QStringLiteral("two\nlines");
    // Local and remote paths are both covered, and a carriage return counts as a line break. In
    // the last case a good item comes before the broken one, so the whole list has to be checked
    // before the run starts.
    const std::function<void()> operations[] = {
        [&] { client.list(broken); },
        [&] { client.download(broken, fileURL(local / QStringLiteral("x")), {}, {}); },
        [&] { client.download(QStringLiteral("x"), fileURL(local / QStringLiteral("a\rb")), {}, {}); },
        [&] { client.upload(fileURL(local / QStringLiteral("a\nb")), QStringLiteral("x"), std::nullopt, {}, {}); },
        [&] { client.makeFolder(broken); },
        [&] { client.rename(QStringLiteral("x"), broken); },
        [&] { client.remove({{QStringLiteral("fine"), false}, {broken, true}}); },
    };
    for (const auto& operation : operations) {
        const auto error = errorOf(operation);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), RemoteError::Kind::failed);
    }
    // Nothing to remove starts nothing at all.
    EXPECT_NO_THROW(client.remove({}));
    // Proves that the loop above means something: with an acceptable path the same client does try
    // to start the program, and fails with a LaunchError.
    EXPECT_THROW(client.makeFolder(QStringLiteral("fine")), ProcessRunner::LaunchError);
}

TEST(SftpArgumentsTest, TheSharingFolderIsMadePrivateOrReplacedByAFreshOne)
{
    const TempFolder temp;
    const QByteArray open = nativePath(temp / QStringLiteral("open"));
    ASSERT_EQ(::mkdir(open.constData(), 0755), 0);
    // An existing folder of the user's own is kept and tightened from 0755 to 0700.
    EXPECT_EQ(SFTPClient::privateFolder(open), pathText(open));
    EXPECT_EQ(modeOf(open), mode_t(0700));

    const QByteArray missing = nativePath(temp / QStringLiteral("missing"));
    EXPECT_EQ(SFTPClient::privateFolder(missing), pathText(missing));
    EXPECT_EQ(modeOf(missing), mode_t(0700));

    const QByteArray link = nativePath(temp / QStringLiteral("link"));
    // The link leads to a folder that by now is private and the user's own, so it is being a link
    // that rules it out.
    ASSERT_EQ(::symlink(open.constData(), link.constData()), 0);
    const QString instead = SFTPClient::privateFolder(link);
    EXPECT_TRUE(instead.startsWith(pathText(link) + u'-')) << instead.toStdString();
    // Seven characters more than the link's path: the dash and a suffix of six.
    EXPECT_EQ(instead.size(), pathText(link).size() + 7);
    EXPECT_EQ(modeOf(nativePath(instead)), mode_t(0700));

    const QByteArray file = nativePath(temp / QStringLiteral("file"));
    QFile(pathText(file)).open(QIODevice::WriteOnly);
    EXPECT_NE(SFTPClient::privateFolder(file), pathText(file));

    // Only root may give a folder to another owner, so this case runs for root alone. The mode is
    // already 0700, which leaves the owner as the reason to refuse.
    if (::geteuid() == 0) {
        const QByteArray foreign = nativePath(temp / QStringLiteral("foreign"));
        ASSERT_EQ(::mkdir(foreign.constData(), 0700), 0);
        ASSERT_EQ(::chown(foreign.constData(), 65534, 65534), 0);
        EXPECT_NE(SFTPClient::privateFolder(foreign), pathText(foreign));
    }
    const QString folder = SFTPClient::controlFolder();
    // The path must not change between calls, because the ControlPath option is built from it and
    // a later run finds the shared connection only under the same path.
    EXPECT_EQ(SFTPClient::controlFolder(), folder);
    EXPECT_EQ(modeOf(nativePath(folder)), mode_t(0700));
}
