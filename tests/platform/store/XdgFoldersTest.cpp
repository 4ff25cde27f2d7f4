/*
 * Checks that relative paths in the XDG variables are ignored: single folders fall back to their
 * defaults below the home, lists lose their relative entries, and the runtime folder has no value
 * at all. The fixture makes a temporary folder the current one, so a relative path used by mistake
 * would leave something there for the tests to find.
 */
#include "platform/store/AppFolders.h"
#include "platform/store/XdgFolders.h"
#include "platform/trash/Trash.h"

#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Runs the test inside a folder of its own, so whatever a relative path
// creates shows up there.
class XdgFoldersTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        previous = QDir::currentPath();
        QDir::setCurrent(temp.folder("working folder"));
    }
    // The current folder belongs to the whole process, so it is put back before another test runs.
    void TearDown() override { QDir::setCurrent(previous); }

    // Hidden entries are listed too, since a stray folder may begin with a dot.
    QStringList madeInWorkingFolder() const
    {
        return QDir(temp / "working folder").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QString previous;
    ScopedEnvironment environment;
};

TEST_F(XdgFoldersTest, RelativeBaseFoldersAreIgnoredForTheDefaults)
{
    const struct {
        const char* variable;
        // A function and not a ready path, because the folder must be asked for after the variable
        // has been set.
        std::function<QString()> folder;
        const char* expected; // below the home
    } cases[] = {
        {"XDG_DATA_HOME", AppFolders::applicationData, "/.local/share/Tarnwick"},
        {"XDG_DATA_HOME", [] { return AppFolders::dataFile("journal.json"); }, "/.local/share/Tarnwick/journal.json"},
        {"XDG_CACHE_HOME", AppFolders::caches, "/.cache/Tarnwick"},
        {"XDG_CONFIG_HOME", AppFolders::configuration, "/.config/Tarnwick"},
        {"XDG_STATE_HOME", AppFolders::logs, "/.local/state/Tarnwick/Logs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        for (const char* relative : {"relative", "./here", "../up"}) {
            environment.set(c.variable, relative);
            EXPECT_EQ(c.folder(), home.path() + c.expected);
        }
    }
    EXPECT_EQ(madeInWorkingFolder(), QStringList{});
}

TEST_F(XdgFoldersTest, RelativeDataHomeNeverPutsTheTrashInTheWorkingFolder)
{
    environment.set("XDG_DATA_HOME", "share");
    const QString item = temp.file("working folder/notes.txt", "notes");

    const QUrl trashed = trashItemReturningURL(QUrl::fromLocalFile(item));

    EXPECT_EQ(trashed.toLocalFile(), home.path() + "/.local/share/Trash/files/notes.txt");
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/.local/share/Trash/info/notes.txt.trashinfo"));
    // The item itself started out in this folder, so an empty listing shows both that it was moved
    // away and that no share folder was made.
    EXPECT_EQ(madeInWorkingFolder(), QStringList{});
}

TEST_F(XdgFoldersTest, ListsAndTheRuntimeFolderKeepOnlyAbsoluteEntries)
{
    // Of the five entries, share, relative and the empty one between the two colons are dropped;
    // /opt/data/ stays but loses its trailing slash.
    environment.set("XDG_DATA_DIRS", "share:/opt/data/:relative::/usr/share");
    EXPECT_EQ(XdgFolders::dataDirs(), (QStringList{"/opt/data", "/usr/share"}));
    // With no absolute entry left, the list counts as unset and the default pair is used.
    environment.set("XDG_DATA_DIRS", "only/relative");
    EXPECT_EQ(XdgFolders::dataDirs(), (QStringList{"/usr/local/share", "/usr/share"}));

    // Unlike the other folders this one has no default to fall back on.
    environment.set("XDG_RUNTIME_DIR", "run");
    EXPECT_EQ(XdgFolders::runtimeDir(), std::nullopt);
    environment.set("XDG_RUNTIME_DIR", "/run/user/7/");
    EXPECT_EQ(XdgFolders::runtimeDir(), "/run/user/7");
}

} // namespace
