/*
 * Checks the install hints shown to the user and the search for helper programs such as deno. The
 * search walks a list of folders that combines the login shell's path with the application's own
 * tools folder. Programs are small scripts in a temporary home, and the shell's answer comes from
 * a script run by LoginShellPath::probe and then kept in a cache.
 */
#include "media/download/InstallHints.h"

#include "platform/process/LoginShellPath.h"
#include "platform/store/AppFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

class InstallHintsTest : public test::TempHomeTest {
protected:
    // Writes a script and sets its permissions exactly, so a test can also have a file with the
    // right name that must not be taken.
    QString program(const QString& path, bool executable) const
    {
        const QString made = temp.file(path, "#!/bin/sh\nexit 0\n");
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(made, permissions);
        return made;
    }
};

TEST_F(InstallHintsTest, TheHintsNameTheDistributionsPackagesAndNoScriptFromTheNetwork)
{
    EXPECT_EQ(notInstalledMessage(), u"yt-dlp is not installed. In Terminal: sudo apt install yt-dlp ffmpeg"_s);
    EXPECT_EQ(ytDlpInstallCommand(), u"sudo apt install yt-dlp ffmpeg"_s);
    EXPECT_EQ(ffmpegInstallCommand(), u"sudo apt install ffmpeg"_s);
    EXPECT_EQ(denoHint(), u"Put the deno program from deno.com into “"_s + AppFolders::toolsPath() + u"”"_s);
    // No hint may ask the user to pipe a download into a shell.
    for (const QString& hint : {notInstalledMessage(), ytDlpInstallCommand(), ffmpegInstallCommand(), denoHint()})
        EXPECT_FALSE(hint.contains(u"curl"_s) || hint.contains(u"| sh"_s) || hint.contains(u"bash"_s));
}

TEST_F(InstallHintsTest, TheFirstExecutableAlongAbsoluteFoldersIsFoundAndTheToolFolderIsAlwaysSearched)
{
    program(u"plain/deno"_s, false);
    const QString found = program(u"tools/deno"_s, true);
    program(u"later/deno"_s, true);
    // Passed over in turn: a missing folder, a file that is not executable, and a relative folder.
    // The absolute tools folder then wins over later.
    EXPECT_EQ(toolInSearchPath(u"deno"_s, {temp / u"missing"_s, temp / u"plain"_s, u"tools"_s, temp / u"tools"_s,
                                           temp / u"later"_s}),
              QUrl::fromLocalFile(found));
    EXPECT_FALSE(toolInSearchPath(u"deno"_s, {temp / u"plain"_s}));

    // Whatever the login shell said, or before it said anything, the
    // program's own tool folder is part of the search.
    const QString own = AppFolders::toolsPath() + u"/deno"_s;
    QDir().mkpath(AppFolders::toolsPath());
    // The copy keeps the executable bit, without which the search would skip it.
    QFile::copy(found, own);
    EXPECT_TRUE(toolSearchFolders().contains(AppFolders::toolsPath()));
    EXPECT_EQ(toolInSearchPath(u"deno"_s), QUrl::fromLocalFile(own));
}

TEST_F(InstallHintsTest, TheLoginShellsFoldersComeFirstEachOnceAndRelativeOnesAreSkipped)
{
    {
        // The changed SHELL is needed only for the probe; the checks after the block use the
        // cached answer.
        test::ScopedEnvironment environment;
        const QString shell = program(u"login-shell"_s, true);
        QFile script(shell);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The path is read from between the two markers.
        script.write("#!/bin/sh\nprintf '<<VL>>/opt/a:bin:/opt/a:./x:/opt/b<<VL>>'\n");
        script.close();
        environment.set("SHELL", QFile::encodeName(shell));
        LoginShellPath::probe();
    }
    ASSERT_EQ(LoginShellPath::cached(), u"/opt/a:bin:/opt/a:./x:/opt/b"_s);
    const QStringList folders = toolSearchFolders();
    ASSERT_GE(folders.size(), 3);
    // Of the five entries, bin and ./x are relative and the second /opt/a is a repeat, which
    // leaves two.
    EXPECT_EQ(folders.mid(0, 2), (QStringList{u"/opt/a"_s, u"/opt/b"_s}));
    EXPECT_EQ(folders.count(u"/opt/a"_s), 1);
    for (const QString& folder : folders)
        EXPECT_TRUE(folder.startsWith(u'/')) << folder.toStdString();
}

} // namespace
} // namespace tarnwick::VideoDownload
