/*
 * Checks the helper that hands a password to ssh through an askpass program. While an AskPass
 * lives, a script in a private folder can fetch the password over a Unix socket, and stop takes
 * the folder away. The tests play the part of ssh: they run the script with the helper's variables
 * added and read what it prints. The last test covers a start that fails.
 */
#include "remote/servers/AskPass.h"
#include "remote/servers/RemoteError.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// What ssh does with the helper: run the askpass program with the helper's
// variables added and read the password from its output.
QByteArray askedPassword(const AskPass& helper)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto added = helper.environment();
    // Inserted over the inherited values, so the helper's DISPLAY and SSH_ASKPASS replace those of
    // the session.
    for (auto it = added.begin(); it != added.end(); ++it)
        environment.insert(it.key(), it.value());
    child.setProcessEnvironment(environment);
    child.start(environment.value(QStringLiteral("SSH_ASKPASS")), {});
    child.closeWriteChannel();
    // The wait is bounded, so a helper that never answers gives a failed comparison instead of a
    // hanging test.
    child.waitForFinished(10000);
    return child.readAllStandardOutput();
}

mode_t modeOf(const QString& path)
{
    // Zeroed first, so a failed lstat gives mode 0, which matches no expected mode. lstat looks at
    // a link itself and not at its target.
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    // Drops the file type bits and keeps the permission bits, with set-id and sticky bits among
    // them.
    return status.st_mode & 07777;
}

// Reading the folder opens a descriptor that is counted too, so only the difference between two
// calls has a meaning.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST(AskPassTest, EveryConnectionReadsThePasswordOnce)
{
    // Quotes, a backslash and a letter outside ASCII must pass through unchanged as UTF-8. It is
    // asked twice because ssh may connect more than once.
    AskPass helper(QStringLiteral("pä\"ss\\word 'x'"));
    const QByteArray expected = QStringLiteral("pä\"ss\\word 'x'\n").toUtf8();
    EXPECT_EQ(askedPassword(helper), expected);
    EXPECT_EQ(askedPassword(helper), expected);
    helper.stop();
}

TEST(AskPassTest, AnEmptyPasswordIsOneLineFeed)
{
    AskPass helper{QString()};
    EXPECT_EQ(askedPassword(helper), "\n");
    helper.stop();
}

TEST(AskPassTest, FolderAndSocketArePrivateAndGoneAfterStop)
{
    AskPass helper(QStringLiteral("secret"));
    EXPECT_EQ(modeOf(helper.folder()), 0700u);
    EXPECT_EQ(modeOf(helper.socketPath()), 0600u);
    EXPECT_TRUE(S_ISSOCK([&] {
        struct stat status {};
        ::lstat(QFile::encodeName(helper.socketPath()).constData(), &status);
        return status.st_mode;
    }()));
    EXPECT_EQ(modeOf(helper.script()), 0700u);
    QFile script(helper.script());
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.readAll(), QByteArray("#!/bin/sh\nexec /usr/bin/nc -d -U \"$VL_ASKPASS_SOCKET\"\n"));
    EXPECT_EQ(QFileInfo(helper.socketPath()).fileName(), "s");
    EXPECT_EQ(QFileInfo(helper.script()).fileName(), "askpass");
    // Copied before stop so that the path can still be checked afterwards.
    const QString folder = helper.folder();
    helper.stop();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(AskPassTest, EnvironmentHoldsTheFourVariables)
{
    AskPass helper(QStringLiteral("x"));
    const QMap<QString, QString> expected = {{"SSH_ASKPASS", helper.script()},
                                             {"SSH_ASKPASS_REQUIRE", "force"},
                                             {"VL_ASKPASS_SOCKET", helper.socketPath()},
                                             {"DISPLAY", ":0"}};
    EXPECT_EQ(helper.environment(), expected);
    helper.stop();
}

TEST(AskPassTest, ASocketPathOverTheLimitFailsAndLeavesNothing)
{
    TempFolder temp;
    // A Unix socket path on Linux has room for 108 bytes. These 100 letters, together with the
    // temporary folder before them and the helper's own folder after them, go beyond that.
    const QString deep = temp.folder(QString(100, u'd'));
    ScopedEnvironment environment;
    environment.set("TMPDIR", QFile::encodeName(deep));
    const int before = openDescriptors();
    try {
        AskPass helper(QStringLiteral("x"));
        helper.stop();
        FAIL() << "the helper started";
    } catch (const RemoteError& error) {
        EXPECT_EQ(error, RemoteError::failed(QStringLiteral("Can’t prepare the password helper.")));
    }
    // The constructor threw, so no destructor of the helper ran; it had to close its descriptors
    // and remove its folder itself.
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(QDir(deep).isEmpty());
}
