/*
 * Drives the command line panel the way a user does, by typing lines, clicking its buttons and
 * dragging its handle. A line goes to the command session in the state, which moves the tab itself
 * for plain cd lines and hands the others to a real shell. The panel shows the session's output,
 * so several tests compare the two. Shell runs end in their own time and are awaited by spinning
 * the event loop. Most tests list a folder first, because a line runs in the folder of the active
 * tab.
 */
#include "ui/command/CommandLinePanel.h"

#include "actions/shell/CommandSession.h"
#include "state/chrome/WindowBars.h"
#include "support/EventLoop.h"
#include "support/ScopedEnvironment.h"
#include "ui/PaneFixture.h"
#include "ui/command/CommandField.h"
#include "ui/command/PanelResizeHandle.h"
#include "ui/kit/SheetButton.h"
#include "ui/tabstrip/CloseTabButton.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class CommandLinePanelTest : public PaneWidgetTest {
protected:
    CommandLinePanelTest()
    {
        environment.unset("SHELL");
        // A fixed shell keeps the results from depending on the login shell of whoever runs the
        // tests. It is set before any panel is made or line run.
        environment.set("SHELL", "/bin/bash");
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // Built on first use, so a test can list its folder before the panel exists. The window is
    // shown along with it, because isVisible() is false for any child of a hidden window.
    CommandLinePanel& panel()
    {
        if (!panel_) {
            panel_ = new CommandLinePanel(state(), &window);
            layout->addWidget(panel_);
            showWindow(900, 400);
        }
        return *panel_;
    }

    // Replaces whatever the field holds, then presses Return. It does not wait, so a shell line
    // may still be running when it returns.
    void type(const QString& line)
    {
        panel().field().setText(line);
        QTest::keyClick(&panel().field(), Qt::Key_Return);
    }

    // Types `line` and waits until its run has ended and the tab reloaded.
    void runToEnd(const QString& line)
    {
        type(line);
        // A failed ASSERT leaves only this helper; the test that called it goes on to its own
        // checks.
        ASSERT_TRUE(test::spinUntil([&] { return !state().command().isRunning(); }));
        settle();
    }

    TabModel& tab() { return *state().pane(state().activeSide()).activeTab(); }

    ScopedEnvironment environment;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    // Owned by the window. A test that deletes the panel must set this to null, or panel() would
    // hand out the dead one.
    CommandLinePanel* panel_ = nullptr;
};

// The cases build on each other, so their order matters: "cd Shots" goes from Work to Work/Shots,
// and the "cd .." after it leads back to Work.
TEST_F(CommandLinePanelTest, CdLinesMoveTheTabInTheAppAndNeverStartTheShell)
{
    temp.folder("Work/Shots");
    temp.folder("Work/Old Renders");
    temp.file("Work/notes.txt", "x");
    QDir(home.path()).mkpath("Documents");
    list(PaneSide::left, "Work");
    struct Case {
        QString line;
        QString folder;
    };
    const QString work = temp / "Work";
    const Case cases[] = {
        {"cd Shots", work + "/Shots"},
        {"cd ..", work},
        {"cd 'Old Renders'", work + "/Old Renders"},
        {"cd ~", home.path()},
        {"cd " + work, work},
        {"cd", home.path()},
        {"cd ~/Documents", home.path() + "/Documents"},
    };
    for (const Case& c : cases) {
        type(c.line);
        deliverListings();
        EXPECT_EQ(tab().url().toLocalFile(), QDir::cleanPath(c.folder)) << c.line.toStdString();
        // The prompt has only the last part of the path, such as "Shots $"; the full path is in
        // the tooltip.
        EXPECT_EQ(panel().prompt().text(), QFileInfo(c.folder).fileName() + " $");
        EXPECT_EQ(panel().prompt().toolTip(), QDir::cleanPath(c.folder));
    }
    EXPECT_FALSE(state().command().isRunning());
    EXPECT_EQ(state().command().output(), "");

    type("cd " + work);
    deliverListings();
    type("cd notes.txt");
    type("cd missing");
    // Failed cd lines are reported by the app in the session's output. A file is refused with the
    // same words as a missing folder, and the tab stays in Work.
    EXPECT_EQ(state().command().output(),
              "cd: no such directory: " + work + "/notes.txt\ncd: no such directory: " + work + "/missing\n");
    EXPECT_EQ(tab().url().toLocalFile(), work);
}

// The echoed "Work $ ..." line shows that these went to the shell. A cd there changes only the
// shell's own folder, so the tab must not move.
TEST_F(CommandLinePanelTest, CdDashAndCdWithoutASpaceGoToTheShell)
{
    list(PaneSide::left, "Work");
    runToEnd("cd -");
    EXPECT_TRUE(state().command().output().startsWith("Work $ cd -\n")) << state().command().output().toStdString();
    runToEnd("cd&&ls");
    EXPECT_TRUE(state().command().output().contains("Work $ cd&&ls\n"));
    EXPECT_EQ(tab().url().toLocalFile(), temp / "Work");
}

TEST_F(CommandLinePanelTest, ALineRunsInTheTabsFolderAndTheTabShowsWhatItMade)
{
    list(PaneSide::left, "Work");
    runToEnd("touch made.psd; printf 'done\\n'");
    EXPECT_TRUE(test::spinUntil(
        [&] {
            // Listings are delivered again on every turn, because the reload that finds the new
            // file may come at any time after the run.
            deliverListings();
            for (const FileItem& item : tab().listing().items()) {
                if (item.name == "made.psd")
                    return true;
            }
            return false;
        }));
    EXPECT_TRUE(panel().output().toPlainText().endsWith("done\n"));
    EXPECT_EQ(panel().output().toPlainText(), state().command().output());
    EXPECT_TRUE(panel().field().text().isEmpty());
}

TEST_F(CommandLinePanelTest, AFailingLineShowsTheBadgeUntilTheNextRun)
{
    list(PaneSide::left, "Work");
    // `false` prints nothing and exits with 1, so the last line of the output has to come from the
    // session's handling of the status.
    runToEnd("false");
    EXPECT_TRUE(panel().badge().isVisible());
    EXPECT_EQ(panel().badge().text(), "exit 1");
    EXPECT_TRUE(panel().output().toPlainText().endsWith("[exit 1]\n"));
    EXPECT_TRUE(panel().clearButton().isEnabled());
    QTest::mouseClick(&panel().clearButton(), Qt::LeftButton);
    EXPECT_EQ(panel().output().toPlainText(), "");
    EXPECT_FALSE(panel().clearButton().isEnabled());
    EXPECT_TRUE(panel().badge().isVisible()) << "Clear empties the output only";
    runToEnd("true");
    EXPECT_FALSE(panel().badge().isVisible());
}

TEST_F(CommandLinePanelTest, StopEndsTheLineAndItsChildAndFreesTheField)
{
    list(PaneSide::left, "Work");
    // The shell starts sleep as a child, notes its process id and waits. Ending the shell alone
    // would leave sleep running, which is what the test looks for.
    type("sleep 100 & echo $! > pid; wait");
    EXPECT_TRUE(panel().stopButton().isVisible());
    EXPECT_FALSE(panel().field().isEnabled());
    // The shell creates the file before echo writes to it, so the wait is for content and not just
    // for the file.
    ASSERT_TRUE(test::spinUntil([&] { return QFileInfo(temp / "Work/pid").size() > 0; }));
    QFile file(temp / "Work/pid");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString child = QStringLiteral("/proc/%1").arg(file.readAll().trimmed().toInt());
    ASSERT_TRUE(QFileInfo::exists(child));
    QTest::mouseClick(&panel().stopButton(), Qt::LeftButton);
    // The field is free as soon as Stop is clicked, before the process has reported its end. The
    // status awaited below, 15, is the number of SIGTERM.
    EXPECT_TRUE(panel().field().isEnabled());
    EXPECT_FALSE(panel().stopButton().isVisible());
    ASSERT_TRUE(test::spinUntil([&] { return state().command().lastStatus() == 15; }));
    EXPECT_EQ(panel().badge().text(), "exit 15");
    // A killed process stays in /proc as a zombie until its parent collects it. State Z, right
    // after the name in parentheses, therefore counts as gone.
    const auto gone = [&] {
        QFile stat(child + "/stat");
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    EXPECT_TRUE(test::spinUntil(gone));
}

TEST_F(CommandLinePanelTest, EndlessOutputStaysUnderTheCapInTheView)
{
    list(PaneSide::left, "Work");
    // Lines of a hundred characters: a text view of a million short lines
    // takes many seconds to fill on its own, which is not what this test
    // looks at. The limit only keeps a broken run from hanging.
    const QString line(100, u'y');
    type("yes " + line);
    // The ellipsis at the top appears once old output has been cut, so from here on the cap is at
    // work. The next 300 ms let more output run against it before Stop.
    ASSERT_TRUE(test::spinUntil([&] { return panel().output().document()->firstBlock().text() == "…"; }));
    QTest::qWait(300);
    QTest::mouseClick(&panel().stopButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return state().command().lastStatus() == 15; }));
    settle();
    const QString shown = panel().output().toPlainText();
    EXPECT_LE(shown.size(), CommandSession::kOutputLimit);
    EXPECT_EQ(shown, state().command().output());
    EXPECT_TRUE(shown.endsWith("y\n\n[exit 15]\n"));
    EXPECT_TRUE(shown.startsWith("…\n")) << "the oldest output was not the part cut";
}

TEST_F(CommandLinePanelTest, HistoryKeepsFiftyNewestFirstOnceEachAndTheKeysWalkIt)
{
    list(PaneSide::left, "Work");
    // A blank line is neither run nor remembered, and it stays in the field. With no history yet,
    // Up has nothing to put in its place.
    panel().field().setText("   ");
    QTest::keyClick(&panel().field(), Qt::Key_Return);
    EXPECT_EQ(panel().field().text(), "   ");
    EXPECT_TRUE(state().bars().commandHistory().isEmpty());
    QTest::keyClick(&panel().field(), Qt::Key_Up);
    EXPECT_EQ(panel().field().text(), "   ");

    // The repeated "cd ." moves to the front instead of being added again, which leaves two
    // entries from three lines.
    for (const char* line : {"cd .", "cd ..", "cd ."})
        type(line);
    EXPECT_EQ(state().bars().commandHistory(), QStringList({"cd .", "cd .."}));
    EXPECT_EQ(defaults.list("commandHistory"), QVariantList({"cd .", "cd .."}));
    panel().field().setText("half");
    QTest::keyClick(&panel().field(), Qt::Key_Down);
    EXPECT_EQ(panel().field().text(), "half");
    QTest::keyClick(&panel().field(), Qt::Key_Up);
    EXPECT_EQ(panel().field().text(), "cd .");
    // Editing a recalled line does not restart the walk: Up goes on to the older entry and drops
    // the edit. At the oldest entry Up stays put, and Down past the newest brings back the draft
    // "half".
    QTest::keyClicks(&panel().field(), "x");
    QTest::keyClick(&panel().field(), Qt::Key_Up);
    EXPECT_EQ(panel().field().text(), "cd ..");
    QTest::keyClick(&panel().field(), Qt::Key_Up);
    EXPECT_EQ(panel().field().text(), "cd ..");
    QTest::keyClick(&panel().field(), Qt::Key_Down);
    EXPECT_EQ(panel().field().text(), "cd .");
    QTest::keyClick(&panel().field(), Qt::Key_Down);
    EXPECT_EQ(panel().field().text(), "half");
    EXPECT_EQ(state().bars().commandHistory(), QStringList({"cd .", "cd .."}));

    for (int i = 0; i < 60; ++i)
        type(QStringLiteral("cd ./%1").arg(i));
    // Sixty lines, numbered 0 to 59, meet a limit of fifty: 59 down to 10 remain, and the two
    // earlier entries are pushed out as well.
    EXPECT_EQ(state().bars().commandHistory().size(), 50);
    EXPECT_EQ(state().bars().commandHistory().first(), "cd ./59");
    EXPECT_EQ(state().bars().commandHistory().last(), "cd ./10");
}

TEST_F(CommandLinePanelTest, DraggingTheHandleSetsTheHeightWithinItsLimitsAndSavesAtTheEnd)
{
    list(PaneSide::left, "Work");
    EXPECT_EQ(state().bars().commandPanelHeight(), 160);
    EXPECT_EQ(panel().output().height(), 160);
    QWidget& handle = panel().handle();
    const QPoint middle = handle.rect().center();
    struct Case {
        int dy;
        double height;
    };
    // Dragging up makes the panel taller. From 160, up by 500 would give 660 and is held at 600;
    // down by 100 would give 60 and is held at 90.
    for (const Case& c : {Case{-500, 600}, Case{100, 90}}) {
        state().bars().setCommandPanelHeight(160);
        state().save();
        QTest::mousePress(&handle, Qt::LeftButton, {}, middle);
        QTest::mouseMove(&handle, middle + QPoint(0, c.dy / 2));
        QTest::mouseMove(&handle, middle + QPoint(0, c.dy));
        EXPECT_EQ(state().bars().commandPanelHeight(), c.height) << c.dy;
        EXPECT_EQ(defaults.number("commandPanelHeight"), 160) << "not saved during the drag";
        QTest::mouseRelease(&handle, Qt::LeftButton, {}, middle + QPoint(0, c.dy));
        EXPECT_EQ(defaults.number("commandPanelHeight"), c.height);
        settle();
        EXPECT_EQ(panel().output().height(), int(c.height));
    }
}

TEST_F(CommandLinePanelTest, TheCloseCrossHidesThePanelAndTheSessionKeepsItsOutput)
{
    list(PaneSide::left, "Work");
    state().bars().setShowCommandLine(true);
    runToEnd("echo kept");
    QTest::mouseClick(&panel().closeButton(), Qt::LeftButton);
    EXPECT_FALSE(state().bars().showCommandLine());
    EXPECT_EQ(defaults.flag("showCommandLine"), false);
    // A second panel is built on the same state. That it shows the old output proves the text
    // belongs to the session and not to the widget.
    delete panel_;
    panel_ = nullptr;
    EXPECT_TRUE(panel().output().toPlainText().endsWith("kept\n"));
    EXPECT_TRUE(panel().field().text().isEmpty());
}

TEST_F(CommandLinePanelTest, ARootTabShowsASlashPrompt)
{
    // The root has no last path part to show, so the prompt uses the slash itself.
    tab().navigate(QUrl::fromLocalFile("/"));
    deliverListings();
    EXPECT_EQ(panel().prompt().text(), "/ $");
}

} // namespace
} // namespace tarnwick::test
