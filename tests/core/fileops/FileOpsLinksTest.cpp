/*
 * Checks alias creation, copying paths as text and starting a terminal by their effects on a
 * temporary folder, the clipboard and a small script run as the terminal. The beep is replaced by
 * a counter for each test. Clipboard and environment are shared by the whole process, so the
 * terminal test puts back the variable it changes.
 */
#include "core/fileops/FileOpsLinks.h"
#include "core/files/FreeNames.h"
#include "platform/sound/SystemBeep.h"

#include "support/TempFolder.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class FileOpsLinksTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }

    void SetUp() override { beepSound = [this] { ++beeps; }; }
    // The replacement captures this fixture, so it has to be gone before the fixture is destroyed.
    void TearDown() override { beepSound = nullptr; }

    int beeps = 0;
};

TEST_F(FileOpsLinksTest, AliasesAreLinksNamedByTheCopyRuleAndGoneItemsArePassedOver)
{
    temp.file("docs/Report.pdf", "r");
    temp.folder("docs/Photos");
    FileOps::makeAliases({url("docs/Report.pdf"), url("docs/gone.txt"), url("docs/Photos")}, url("docs"));
    // Asked for before the second alias is made, while the name is still free; afterwards the same
    // call would give the name after it.
    const QUrl second = FileOps::duplicateURL(url("docs/Report.pdf alias"));
    FileOps::makeAliases({url("docs/Report.pdf")}, url("docs"));

    EXPECT_EQ(QFileInfo(temp / "docs/Report.pdf alias").symLinkTarget(), temp / "docs/Report.pdf");
    EXPECT_EQ(QFileInfo(second.toLocalFile()).symLinkTarget(), temp / "docs/Report.pdf");
    EXPECT_EQ(QFileInfo(temp / "docs/Photos alias").symLinkTarget(), temp / "docs/Photos");
    // Five entries are the report, the Photos folder and three aliases. The System filter also
    // lists broken links, so an alias made for gone.txt would be counted.
    EXPECT_EQ(QDir(temp / "docs").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 5);
}

TEST_F(FileOpsLinksTest, ADanglingLinkTakesTheAliasNameAndIsLeftAlone)
{
    temp.file("docs/Report.pdf", "r");
    // An existence check that follows links reports a dangling link as absent, so the name looks
    // free although it is taken.
    QFile::link(temp / "nowhere", temp / "docs/Report.pdf alias");

    FileOps::makeAliases({url("docs/Report.pdf")}, url("docs"));

    EXPECT_EQ(QFileInfo(temp / "docs/Report.pdf alias").symLinkTarget(), temp / "nowhere");
    // Without the System filter the dangling link would not be listed. The new alias is found by
    // elimination, so the test does not depend on its exact name.
    QStringList made = QDir(temp / "docs").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    made.removeAll("Report.pdf");
    made.removeAll("Report.pdf alias");
    ASSERT_EQ(made.size(), 1) << "no alias was made beside the dangling one";
    EXPECT_EQ(QFileInfo(temp / "docs/" + made.front()).symLinkTarget(), temp / "docs/Report.pdf");
}

TEST_F(FileOpsLinksTest, CopiedPathsAreOneALineAndAnEmptySelectionOnlyBeeps)
{
    FileOps::copyPaths({QUrl::fromLocalFile("/data/a.txt"), QUrl::fromLocalFile("/data/b folder"),
                        QUrl::fromLocalFile("/data/ça.txt")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/data/a.txt\n/data/b folder\n/data/ça.txt");
    EXPECT_EQ(beeps, 0);

    // An empty selection must leave the earlier text on the clipboard instead of replacing it with
    // nothing.
    FileOps::copyPaths({});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/data/a.txt\n/data/b folder\n/data/ça.txt");
}

TEST_F(FileOpsLinksTest, TerminalStartsInTheFolderWhateverItsName)
{
    // A stand-in terminal that writes where it was started.
    const QString script = temp.file("bin/term", "#!/bin/sh\npwd > \"$0.out\"\n");
    QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // If the name reached a shell unquoted, the semicolon would split the command and the
    // substitution would create a file called hacked.
    const QString folder = temp.folder("my folder; $(touch hacked) -x");
    // A null value means the variable was unset, as opposed to set but empty, and decides below
    // between removing it and restoring it.
    const QByteArray saved = qgetenv("TERMINAL");
    qputenv("TERMINAL", QFile::encodeName(script));

    FileOps::openInTerminal(QUrl::fromLocalFile(folder));

    // The script runs as a separate process, so its output is polled for up to 100 times 50 ms, or
    // 5 s. The size is tested because the shell creates the file before pwd writes to it.
    for (int wait = 0; wait < 100 && !QFileInfo(script + ".out").size(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QFile output(script + ".out");
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.readAll().trimmed(), QFile::encodeName(folder));
    EXPECT_FALSE(QFileInfo::exists(temp / "hacked"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/hacked"));
    if (saved.isNull())
        qunsetenv("TERMINAL");
    else
        qputenv("TERMINAL", saved);
}

} // namespace
