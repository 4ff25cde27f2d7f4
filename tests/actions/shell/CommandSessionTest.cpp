/*
 * Drives a CommandSession with real shell processes, then checks its static helpers for trimming,
 * cd lines and history, and the choice of login shell. A run finishes through the Qt event loop,
 * so the tests spin that loop until the state changes before they read the output or status.
 * Output gathers across the runs of one session, which is why several checks look only at the end
 * of the text. The session tests set SHELL to /bin/bash, so the account's own shell plays no part.
 */
#include "actions/shell/CommandSession.h"
#include "platform/process/LoginShell.h"

#include "support/EventLoop.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

class CommandSessionTest : public TempFolderTest {
protected:
    CommandSessionTest() { environment.set("SHELL", "/bin/bash"); }

    // Runs `line` in `folder` (the temporary folder without one) and waits
    // for its end.
    void runToEnd(const QString& line, const QString& folder = {})
    {
        session.run(line, folder.isEmpty() ? temp.path() : folder);
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(test::spinUntil([&] { return !session.isRunning(); })) << line.toStdString();
        // The end's text comes in the same turn as the idle state.
        QCoreApplication::processEvents();
    }

    ScopedEnvironment environment;
    CommandSession session;
};

// Tells whether a process still runs; a zombie, state Z, counts as dead because it has ended and
// merely waits to be collected.
bool alive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself contain a closing one, so the last is
    // the one to trust. The state letter follows after a space: in "12 (sleep) S 1" the
    // parenthesis is at 9 and the S at 11.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line[close + 2] != 'Z';
}

TEST_F(CommandSessionTest, ALineRunsInItsFolderWithBothStreamsAndTheDumbTerminal)
{
    temp.folder("Work Folder");
    // The two bytes of é come from separate printf commands and may arrive in separate reads, so
    // decoding has to carry the first over. The byte FF is never valid UTF-8 and turns into
    // U+FFFD.
    runToEnd("pwd; echo out; echo err >&2; echo \"$TERM $CLICOLOR\"; printf 'caf\\xc3'; printf '\\xa9 \\xff\\n'",
             temp / "Work Folder");
    // The prompt shows only the folder's last name, while pwd prints the full path.
    EXPECT_EQ(session.output(), "Work Folder $ pwd; echo out; echo err >&2; echo \"$TERM $CLICOLOR\"; printf "
                                "'caf\\xc3'; printf '\\xa9 \\xff\\n'\n"
                                    + temp / "Work Folder" + "\nout\nerr\ndumb 0\ncafé \uFFFD\n");
    EXPECT_EQ(session.lastStatus(), 0);
}

TEST_F(CommandSessionTest, ANonZeroEndShowsTheExitLineAndTheNextRunClearsTheStatus)
{
    runToEnd("false");
    EXPECT_EQ(session.lastStatus(), 1);
    EXPECT_TRUE(session.output().endsWith("$ false\n\n[exit 1]\n")) << session.output().toStdString();
    session.run("sleep 0.2", temp.path());
    EXPECT_TRUE(session.isRunning());
    // The sleep keeps the run going long enough to see that the old status 1 vanishes at the
    // start, not at the end.
    EXPECT_EQ(session.lastStatus(), std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return !session.isRunning(); }));
    EXPECT_EQ(session.lastStatus(), 0);
    // A zero status adds no exit line, so the text stops at the prompt line, which a blank line
    // parts from the run before.
    EXPECT_TRUE(session.output().endsWith("\n\n" + QFileInfo(temp.path()).fileName() + " $ sleep 0.2\n"));
}

TEST_F(CommandSessionTest, ColourEscapesAreRemoved)
{
    // Covers two kinds of escape: the colour codes, and the window title ended by the bell
    // character, whose text "title" must go as well.
    runToEnd("printf '\\033[1;31mred\\033[0m \\033]0;title\\007plain\\n'");
    EXPECT_TRUE(session.output().endsWith("\nred plain\n")) << session.output().toStdString();
}

TEST_F(CommandSessionTest, StopEndsTheShellAndWhatItStartedAndTheBadgeReadsFifteen)
{
    const QString pidFile = temp / "pid";
    // The background child reports its pid, and wait keeps the shell alive, so stop has both a
    // shell and a child to end.
    session.run("sleep 100 & echo $! > '" + pidFile + "'; wait", temp.path());
    // The redirection creates the file before echo writes to it, so its existence is not enough;
    // the size must be above zero.
    ASSERT_TRUE(test::spinUntil([&] { return QFileInfo(pidFile).size() > 0; }));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t child = file.readAll().trimmed().toInt();
    ASSERT_TRUE(alive(child));
    session.stop();
    // The session is idle as soon as stop returns, but the status follows later through the event
    // loop. 15 is the number of SIGTERM.
    EXPECT_FALSE(session.isRunning());
    EXPECT_TRUE(test::spinUntil([&] { return session.lastStatus() == 15; }));
    EXPECT_TRUE(session.output().endsWith("\n[exit 15]\n"));
    EXPECT_FALSE(alive(child));
}

TEST_F(CommandSessionTest, ASecondRunStopsTheFirstWhoseEndDoesNotTouchTheNewState)
{
    session.run("echo first; sleep 100", temp.path());
    // The prompt line holds "first;" and not "first" with a line end, so this matches only what
    // the shell printed.
    ASSERT_TRUE(test::spinUntil([&] { return session.output().contains("first\n"); }));
    // The half second leaves time for the first shell's end to arrive while the second still runs.
    runToEnd("sleep 0.5; echo second");
    EXPECT_EQ(session.lastStatus(), 0);
    ASSERT_TRUE(test::spinUntil([&] { return session.output().contains("[exit 15]"); }));
    // The late exit line of the first run joins the output, but its 15 must not replace the second
    // run's 0.
    EXPECT_EQ(session.lastStatus(), 0);
    EXPECT_TRUE(session.output().contains("second\n"));
}

TEST_F(CommandSessionTest, AShellThatCannotStartSaysSoAndIsIdle)
{
    environment.set("SHELL", (temp / "no-shell").toUtf8());
    runToEnd("true");
    EXPECT_TRUE(session.output().endsWith("\ncannot start shell: No such file or directory\n"))
        << session.output().toStdString();
    // No process ran, so there is no status to show.
    EXPECT_EQ(session.lastStatus(), std::nullopt);
}

TEST_F(CommandSessionTest, EndlessOutputStaysUnderTheLimitAndTheRunStops)
{
    QSignalSpy resets(&session, &CommandSession::reset);
    QSignalSpy cuts(&session, &CommandSession::cut);
    session.run("yes", temp.path());
    // Waits for five signals of either kind, so the output is checked after repeated changes and
    // not after a first one.
    ASSERT_TRUE(test::spinUntil([&] { return cuts.size() + resets.size() >= 5; }));
    EXPECT_LE(session.output().size(), CommandSession::kOutputLimit);
    // The text opens with the marker and whole lines, so the cut fell on a line boundary.
    EXPECT_TRUE(session.output().startsWith("…\ny\ny\n"));
    session.stop();
    EXPECT_TRUE(test::spinUntil([&] { return session.lastStatus() == 15; }));
    QCoreApplication::processEvents();
    // The exit line is added to a text already near its limit, so the limit must hold again
    // afterwards.
    EXPECT_LE(session.output().size(), CommandSession::kOutputLimit);
    EXPECT_TRUE(session.output().endsWith("\n[exit 15]\n"));
}

TEST_F(CommandSessionTest, MessagesStartOnALineOfTheirOwnAndClearEmpties)
{
    session.appendLine("one");
    runToEnd("printf half");
    // printf leaves its line open, so the message needs a line end in front of it.
    session.appendLine("compress: failed");
    EXPECT_TRUE(session.output().startsWith("one\n\n"));
    EXPECT_TRUE(session.output().endsWith("half\ncompress: failed\n"));
    QSignalSpy resets(&session, &CommandSession::reset);
    session.clear();
    EXPECT_EQ(session.output(), "");
    // Clearing an empty session sends no signal, hence one reset for two calls.
    session.clear();
    EXPECT_EQ(resets.size(), 1);
}

// keepNewest shortens the text in place and returns how many characters it took from the front.
// The marker line costs two characters: with limit 8, six remain, enough for "bb" and "cc" with
// their line ends, so 3 go. With limit 7 only five remain, so "bb" goes too and the count is 6. An
// old marker is counted among the removed: 2 plus 3 gives 5. A text with no line end is cut inside
// its line.
TEST(CommandSessionCutTest, OldWholeLinesGoBehindOneMarkerLine)
{
    struct Case {
        QString text;
        qsizetype limit;
        QString kept;
        qsizetype count;
    };
    const Case cases[] = {
        {"aa\nbb\ncc\n", 20, "aa\nbb\ncc\n", 0},
        {"aa\nbb\ncc\n", 8, "…\nbb\ncc\n", 3},
        {"aa\nbb\ncc\n", 7, "…\ncc\n", 6},
        {"…\nbb\ncc\ndd\n", 8, "…\ncc\ndd\n", 5},
        {"abcdefghij", 6, "…\nghij", 6},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(CommandSession::keepNewest(text, c.limit), c.count) << c.text.toStdString();
        EXPECT_EQ(text, c.kept) << c.text.toStdString();
        EXPECT_LE(text.size(), std::max(c.limit, c.text.size()));
    }
}

TEST(CommandSessionCdTest, CdLinesNameTheirFolderAndOthersGoToTheShell)
{
    const QString cwd = "/work/Projects";
    const QString home = "/home/ana";
    struct Case {
        const char* line;
        std::optional<QString> target;
    };
    // Quotes are dropped only as a pair, so a lone one stays in the folder name. Everything after
    // "cd " is taken as one name, which makes "foo && ls" a folder below the current one. No value
    // means that the line is the shell's to run, as for "cd -" and "cd&&ls".
    const Case cases[] = {
        {"cd", home},
        {"  cd  ", home},
        {"cd ~", home},
        {"cd ~/Documents", home + "/Documents"},
        {"cd ..", "/work"},
        {"cd ./a/../b", cwd + "/b"},
        {"cd 'My Disk'", cwd + "/My Disk"},
        {"cd \"/Volumes/My Disk\"", "/Volumes/My Disk"},
        {"cd '", cwd + "/'"},
        {"cd /etc/", "/etc"},
        {"cd foo && ls", cwd + "/foo && ls"},
        {"cd -", std::nullopt},
        {"cd&&ls", std::nullopt},
        {"cdrom", std::nullopt},
        {"ls", std::nullopt},
        {"echo cd x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandSession::cdTarget(c.line, cwd, home), c.target) << c.line;
}

TEST(CommandSessionHistoryTest, TheLineGoesFirstOnceAndTheListKeepsItsLimit)
{
    // The line is trimmed before it is compared, so " ls" with a line end moves the old "ls" to
    // the front and adds no second one. A blank line changes nothing.
    EXPECT_EQ(CommandSession::updatedHistory({"pwd", "ls", "git status"}, " ls\n", 50),
              QStringList({"ls", "pwd", "git status"}));
    EXPECT_EQ(CommandSession::updatedHistory({"pwd"}, "  ", 50), QStringList({"pwd"}));
    QStringList history;
    // One line more than the limit pushes out the oldest, so "1" is gone and "2" is last.
    for (int i = 1; i <= 51; ++i)
        history = CommandSession::updatedHistory(history, QString::number(i), 50);
    EXPECT_EQ(history.size(), 50);
    EXPECT_EQ(history.first(), "51");
    EXPECT_EQ(history.last(), "2");
}

TEST(LoginShellTest, TheShellIsSHELLThenTheAccountsThenSh)
{
    ScopedEnvironment environment;
    environment.set("SHELL", "/bin/bash");
    EXPECT_EQ(loginShell(), "/bin/bash");
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const QString accountShell = QString::fromLocal8Bit(account->pw_shell);
    // The expected value follows the account this test runs under, with /bin/sh when its shell is
    // not an absolute path.
    const QString expected = QDir::isAbsolutePath(accountShell) ? accountShell : QStringLiteral("/bin/sh");
    // A bare name and an empty value are passed over just as if SHELL were not set.
    for (const QByteArray& value : {QByteArray("zsh"), QByteArray()}) {
        environment.set("SHELL", value);
        EXPECT_EQ(loginShell(), expected) << value.constData();
    }
    environment.unset("SHELL");
    EXPECT_EQ(loginShell(), expected);
}

} // namespace
} // namespace tarnwick::test
