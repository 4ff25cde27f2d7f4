/*
 * Checks which files TrustedLauncher::mayStart lets through. A desktop entry passes by its place,
 * inside an applications folder of the home or of a data folder, or by being executable and owned
 * by the user; an AppImage passes when it is executable. The fixture points the data folders into
 * temporary ones, so the answers do not hang on what the machine has installed.
 */
#include "platform/desktop/TrustedLauncher.h"

#include "platform/files/NativePath.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

constexpr QFileDevice::Permissions kPlain = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFileDevice::Permissions kExecutable = kPlain | QFile::ExeOwner;

class TrustedLauncherTest : public TempHomeTest {
protected:
    // Set before any entry is made, so that "system/applications" under the test's folder counts
    // as a data folder's applications folder.
    void SetUp() override { environment.set("XDG_DATA_DIRS", (temp / "system").toUtf8() + ":relative/share"); }

    // An entry under the test's folder, or under the home with "~/".
    QString made(const QString& relative, QFileDevice::Permissions permissions)
    {
        const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=/bin/true\n";
        // mid(2) drops the leading "~/", so the rest is taken relative to the home.
        const QString path = relative.startsWith(u'~') ? home.folder().file(relative.mid(2), entry)
                                                       : temp.file(relative, entry);
        // Set outright after writing, so that the umask of the test run has no say in the result.
        QFile::setPermissions(path, permissions);
        return path;
    }

    ScopedEnvironment environment;
};

TEST_F(TrustedLauncherTest, AnEntryRunsFromAnApplicationsFolderOrExecutableAndTheUsersAndAnAppImageWhenExecutable)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The rows with "~/.local/share" count on the data home being exactly there; elsewhere, their
    // files would lie outside the folder that is looked up.
    ASSERT_EQ(dataHome, home.path() + "/.local/share");
    temp.folder("system/applications");
    ASSERT_EQ(::symlink(nativePath(temp / "system/applications").constData(),
                        nativePath(temp / "linked").constData()), 0);

    struct Case {
        const char* what;
        QString path;
        bool trusted;
    };
    // The rows are built from top to bottom, and the one through the link uses the c.desktop made
    // just above it. "applications-old" begins with the same letters as the real folder, so
    // comparing paths without the separator after the name would wrongly accept it. The last rows
    // show that the execute bit helps only the known kinds of file.
    const Case cases[] = {
        {"in the home's applications folder", made("~/.local/share/applications/a.desktop", kPlain), true},
        {"in a subfolder of it", made("~/.local/share/applications/vendor/b.desktop", kPlain), true},
        {"in a data folder's applications folder", made("system/applications/c.desktop", kPlain), true},
        {"through a link to that folder", temp / "linked/c.desktop", true},
        {"saved in Downloads", made("Downloads/d.desktop", kPlain), false},
        {"in Downloads, executable and the user's", made("Downloads/e.desktop", kExecutable), true},
        {"beside an applications folder", made("system/apps/f.desktop", kPlain), false},
        {"named past the folder with ..", dataHome + "/applications/../../../Downloads/d.desktop", false},
        {"in a folder only named like it", made("system/applications-old/g.desktop", kPlain), false},
        {"in upper case, from Downloads", made("Downloads/H.DESKTOP", kPlain), false},
        {"missing", temp / "Downloads/none.desktop", false},
        {"a folder named like an entry", temp.folder("Downloads/folder.desktop"), false},
        {"an executable AppImage", made("Downloads/Tool.AppImage", kExecutable), true},
        {"an AppImage not executable", made("Downloads/Plain.AppImage", kPlain), false},
        {"an executable of another kind", made("Downloads/tool.sh", kExecutable), false},
    };
    // EXPECT and not ASSERT, so one wrong row does not hide the others.
    for (const Case& c : cases)
        EXPECT_EQ(TrustedLauncher::mayStart(c.path), c.trusted) << c.what;
}

TEST_F(TrustedLauncherTest, AnExecutableEntryOfAnotherUserIsNotTrusted)
{
    const QString path = made("Downloads/other.desktop", kExecutable);
    if (::chown(nativePath(path).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    // Apart from its owner this entry matches the executable one that passes in the test above, so
    // the refusal has to come from the ownership.
    EXPECT_FALSE(TrustedLauncher::mayStart(path));
}

} // namespace
} // namespace tarnwick::test
