/*
 * Checks how the login shell's PATH is asked for, cached and merged with the tool folders. probe()
 * runs the program that SHELL names and looks for a value between two <<VL>> markers, cached()
 * gives the last good value, and searchPath() joins such a value with the tool folders. Small
 * scripts play the shell, so each probe needs SHELL set first.
 */
#include "platform/process/LoginShellPath.h"

#include "platform/process/ToolFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

namespace tarnwick::test {
namespace {

using namespace LoginShellPath;

// A fake login shell: a script that answers the probe as `body` says.
QString fakeShell(const TempFolder& temp, const QString& name, const QByteArray& body)
{
    const QString path = temp / name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    // Closing writes out the script and gives up write access; Linux refuses to run a file that is
    // open for writing.
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeUser);
    return path;
}

using LoginShellPathTest = TempFolderTest;

// One test walks the cache through its states, since it lives as long as
// the process.
TEST_F(LoginShellPathTest, OnlyAValueBetweenTheMarkersReplacesTheCache)
{
    ScopedEnvironment environment;
    environment.set("SHELL", "/bin/bash");
    // The real bash fills the cache first, so later steps test replacing a value and keeping one.
    probe();
    ASSERT_TRUE(cached().has_value());
    EXPECT_TRUE(cached()->split(':').contains("/usr/bin")) << cached()->toStdString();

    // The greeting before the first marker and the "bye" after the second are dropped.
    environment.set("SHELL", fakeShell(temp, "banner", "echo 'Welcome!'; echo '<<VL>>/opt/a:/usr/bin<<VL>>bye'").toUtf8());
    probe();
    EXPECT_EQ(cached(), "/opt/a:/usr/bin");

    // Nothing between the markers, a single marker, and no output with a failing status: each
    // leaves the earlier value in place.
    for (const QByteArray& body : {QByteArray("echo '<<VL>><<VL>>'"), QByteArray("echo '<<VL>>/half'"),
                                   QByteArray("exit 3")}) {
        environment.set("SHELL", fakeShell(temp, "failing", body).toUtf8());
        probe();
        EXPECT_EQ(cached(), "/opt/a:/usr/bin") << body.constData();
    }
    environment.set("SHELL", (temp / "missing").toUtf8());
    probe();
    EXPECT_EQ(cached(), "/opt/a:/usr/bin");

    // A shell that hangs is asked to end after five seconds.
    environment.set("SHELL", fakeShell(temp, "hanging", "sleep 60").toUtf8());
    const auto started = std::chrono::steady_clock::now();
    probe();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, std::chrono::seconds(5));
    // The script would sleep for 60 seconds; the margin above five leaves time to end it.
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_EQ(cached(), "/opt/a:/usr/bin");
}

TEST(LoginShellPathCommandTest, FishGetsItsOwnCommandAndEveryOtherShellThePosixOne)
{
    // In fish PATH is a list, hence the join with colons. The program's whole name decides, so
    // fish3 gets the POSIX command.
    EXPECT_EQ(probeCommand("/usr/bin/fish"), "printf '<<VL>>%s<<VL>>' (string join : $PATH)");
    const QString posix = probeCommand("/usr/bin/fish3");
    EXPECT_EQ(posix, "printf '<<VL>>%s<<VL>>' \"$PATH\"");
    // The count confirms that the quotes around $PATH are bare, with no backslash before them.
    EXPECT_EQ(posix.size(), 31);
    EXPECT_EQ(probeCommand("/bin/bash"), posix);
}

TEST(LoginShellPathMergeTest, LoginFoldersComeFirstAndEachFolderOnce)
{
    const QStringList tools = ToolFolders::searchPath().split(':');
    EXPECT_EQ(searchPath(std::nullopt), tools.join(':'));
    // The empty entries from "::" and the last colon vanish. Folders are compared as text, so
    // /usr/bin and /usr/bin/ both stay.
    const QString merged = searchPath("/opt/homebrew/bin::/usr/bin:/usr/bin/:");
    QStringList expected{"/opt/homebrew/bin", "/usr/bin", "/usr/bin/"};
    for (const QString& folder : tools) {
        if (!expected.contains(folder))
            expected.append(folder);
    }
    EXPECT_EQ(merged, expected.join(':'));
}

} // namespace
} // namespace tarnwick::test
