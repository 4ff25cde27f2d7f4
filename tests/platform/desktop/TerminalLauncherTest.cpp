/*
 * Checks how TerminalLauncher turns a command and a title into a bash script, stores it in the
 * caches folder and hands its path to an opener. The first tests look at the texts and at open
 * with an opener that starts nothing. TerminalScriptRun then runs the written script in a tmux
 * server of its own, types keys into it, and reads the screen and the exit status. Failures are
 * heard through beepSound, a global hook that the fixture sets and clears.
 */
#include "platform/desktop/TerminalLauncher.h"

#include "platform/sound/SystemBeep.h"
#include "platform/store/AppFolders.h"
#include "support/PollUntil.h"
#include "support/TempHome.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

QString launcherFolder()
{
    return AppFolders::caches() + u"/Terminal"_s;
}

// Gives an empty string for a file that cannot be opened as well as for an empty one; status()
// relies on this while its file is not there yet.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class TerminalLauncherTest : public test::TempHomeTest {
protected:
    // The hook captures this, so the destructor has to clear it; otherwise a later beep would
    // count into a destroyed fixture.
    TerminalLauncherTest() { beepSound = [this] { ++beeps; }; }
    ~TerminalLauncherTest() override { beepSound = nullptr; }

    // An opener that only notes the script it was handed.
    TerminalLauncher::Opener noting()
    {
        // Answering true makes open take the terminal as started.
        return [this](const QString& script) {
            opened.append(script);
            return true;
        };
    }

    int beeps = 0;
    QStringList opened;
};

TEST_F(TerminalLauncherTest, TitlesBecomeFileNamesAndBannerLines)
{
    // Longer than the 80 characters of a title that a file name keeps; the banner is not cut.
    const QString long200 = QString(200, u'x');
    // The file name is the stricter form: slashes, backslashes, colons and line breaks become
    // dashes, with a CR LF pair giving one dash, outer blanks go, and a title with nothing left
    // becomes "Command". The banner only has to stay on one line, so it keeps slashes and outer
    // blanks, turns inner breaks into spaces and drops leading ones.
    const struct {
        QString title;
        QString file;
        QString banner;
    } cases[] = {
        {u"Install ffmpeg"_s, u"Install ffmpeg.command"_s, u"Install ffmpeg"_s},
        {u"Tools/Media: ffmpeg"_s, u"Tools-Media- ffmpeg.command"_s, u"Tools/Media: ffmpeg"_s},
        {u"back\\slash"_s, u"back-slash.command"_s, u"back\\slash"_s},
        {u"Two\r\nLines"_s, u"Two-Lines.command"_s, u"Two Lines"_s},
        {u"a\u2028b\u0085c\x0B" "d"_s, u"a-b-c-d.command"_s, u"a b c d"_s},
        {u"\n\nlead"_s, u"--lead.command"_s, u"lead"_s},
        {u"   \t "_s, u"Command.command"_s, u"   \t "_s},
        {QString(), u"Command.command"_s, QString()},
        {u"  padded\t"_s, u"padded.command"_s, u"  padded\t"_s},
        {long200, QString(80, u'x') + u".command"_s, long200},
        // Each accented letter is one character, two code points.
        {QString(100, u'e').replace(u"e"_s, u"e\u0301"_s), QString(80, u'e').replace(u"e"_s, u"e\u0301"_s)
             + u".command"_s, QString(100, u'e').replace(u"e"_s, u"e\u0301"_s)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title.toStdString());
        EXPECT_EQ(TerminalLauncher::fileName(each.title), each.file);
        EXPECT_EQ(TerminalLauncher::titleLine(each.title), each.banner);
        const QString script = TerminalLauncher::script(u"true"_s, each.title);
        // The banner stands in a shell comment here, so a line break left in it would end the
        // comment and let the rest of the title run as a command.
        EXPECT_TRUE(script.contains(u"# Tarnwick: "_s + each.banner + u". The command is typed in"_s));
        EXPECT_TRUE(script.contains(TerminalLauncher::quoted(u"Tarnwick · "_s + each.banner)));
    }
}

TEST_F(TerminalLauncherTest, AFileNameNeverPassesTheLimitOfTheFileSystem)
{
    // This character takes three bytes in UTF-8, so even with all 80 kept the name has 240 bytes
    // plus 8 for ".command", 248 in all.
    const QString name = TerminalLauncher::fileName(QString(80, QChar(0x4E2D)));
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(u".command"_s));
}

TEST_F(TerminalLauncherTest, TheInstallerCheckFollowsOnlyTheExactInstaller)
{
    const QString installer = TerminalLauncher::homebrewInstallCommand;
    // Tells by a piece of its text whether the script holds the extra check that is meant for the
    // installer alone.
    const auto checks = [](const QString& command) {
        return TerminalLauncher::script(command, u"Brew"_s).contains(u"then code=1; fi"_s);
    };
    EXPECT_TRUE(checks(installer));
    // One added space is enough to lose the check, as the command is compared whole.
    EXPECT_FALSE(checks(installer + u' '));
    EXPECT_FALSE(checks(u"sudo apt install ffmpeg"_s));
    const QStringList lines = TerminalLauncher::script(installer, u"Brew"_s).split(u'\n');
    EXPECT_EQ(lines.first(), u"#!/bin/bash"_s);
    // Splitting a text that ends in a line feed leaves an empty last piece, so the script's real
    // last line is the one before it.
    EXPECT_EQ(lines.last(), QString()) << "ends with one line feed";
    EXPECT_EQ(lines[lines.size() - 2], u"exit $code"_s);
}

TEST_F(TerminalLauncherTest, OpenWritesAPrivateScriptAndReplacesItOnReuse)
{
    ASSERT_TRUE(TerminalLauncher::open(u"echo one"_s, u"Same"_s, noting()));
    // The same title gives the same file name, so this call meets the script of the first one and
    // has to replace it, not add to it or write a second file.
    ASSERT_TRUE(TerminalLauncher::open(u"echo two"_s, u"Same"_s, noting()));
    const QString path = launcherFolder() + u"/Same.command"_s;
    EXPECT_EQ(opened, (QStringList{path, path}));
    EXPECT_EQ(readText(path), TerminalLauncher::script(u"echo two"_s, u"Same"_s));
    // The mask keeps the read, write and execute bits of owner, user, group and others. Qt reports
    // the rights of the current user beside those of the owner, so both sets appear; group and
    // others must have none.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                  | QFile::ExeUser);
    EXPECT_EQ(QDir(launcherFolder()).entryList(QDir::Files), QStringList{u"Same.command"_s});
    EXPECT_EQ(beeps, 0);
}

TEST_F(TerminalLauncherTest, AFolderThatCannotBeMadeOrAFailedStartBeepsAndAnswersFalse)
{
    // A file where the folder should be: mkdir cannot make it, even as root.
    QFile blocker(launcherFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(TerminalLauncher::open(u"true"_s, u"Blocked"_s, noting()));
    EXPECT_TRUE(opened.isEmpty()) << "no terminal";
    EXPECT_EQ(beeps, 1);

    // With the blocker gone the folder can be made, so this second failure comes from the opener's
    // false alone, and the count of beeps goes on from 1 to 2.
    ASSERT_TRUE(QFile::remove(launcherFolder()));
    EXPECT_FALSE(TerminalLauncher::open(u"true"_s, u"Refused"_s, [](const QString&) { return false; }));
    EXPECT_EQ(beeps, 2);
}

// The script run in a real terminal (tmux), typed into as a user would.
class TerminalScriptRun : public TerminalLauncherTest {
protected:
    void SetUp() override
    {
        // The socket lies in the test's folder, which keeps this tmux server apart from any other
        // the user has running.
        socket = temp / "tmux.socket";
        statusFile = temp / "status";
    }
    // The server runs on in the background after the tmux call that started it, so it has to be
    // ended here.
    void TearDown() override { tmux({u"kill-server"_s}); }

    // Waits up to ten seconds and gives what tmux printed to its standard output. Errors are not
    // reported, so a failed call shows only later, as a screen without the awaited text.
    QString tmux(const QStringList& arguments)
    {
        QProcess process;
        process.start(u"tmux"_s, QStringList{u"-S"_s, socket} + arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Starts the script of `command` in a fresh tmux window, the status
    // it ends with written to a file.
    void start(const QString& command, const QString& title = u"Run"_s)
    {
        // An ASSERT in this helper ends only start, not the test that called it. The opener notes
        // the path of the script, which opened.last() hands to tmux below.
        ASSERT_TRUE(TerminalLauncher::open(command, title, noting()));
        // The empty configuration and the bash options keep the user's own settings out. The width
        // of 200 columns keeps the long messages on one line, where a search of the screen can
        // find them.
        tmux({u"-f"_s, u"/dev/null"_s, u"new-session"_s, u"-d"_s, u"-x"_s, u"200"_s, u"-y"_s, u"50"_s,
              u"-s"_s, u"t"_s, u"-c"_s, QDir::homePath(), u"bash"_s, u"--norc"_s, u"--noprofile"_s});
        // tmux hands one command to sh, which must see the path as one word
        // and outlive a Control-C (a handled signal is not handed down).
        tmux({u"respawn-pane"_s, u"-k"_s, u"-t"_s, u"t"_s,
              u"trap : INT; "_s + TerminalLauncher::quoted(opened.last()) + u"; echo $? > "_s + TerminalLauncher::quoted(statusFile)});
        ASSERT_TRUE(waitFor(u"Press Return to run it."_s)) << screen().toStdString();
        // The command appears on the input line after the prompt, so the test waits for its first
        // 20 characters; keys sent earlier could reach a line that is still empty.
        ASSERT_TRUE(test::pollUntil([&] { return screen().contains(command.left(20)); }, 10s))
            << screen().toStdString();
    }
    QString screen() { return tmux({u"capture-pane"_s, u"-p"_s, u"-t"_s, u"t"_s}); }
    bool waitFor(const QString& text)
    {
        return test::pollUntil([&] { return screen().contains(text); }, 10s);
    }
    void keys(const QStringList& keys) { tmux(QStringList{u"send-keys"_s, u"-t"_s, u"t"_s} + keys); }
    // The script's exit status once it has ended, as the shell that
    // started it saw it; -1 while it runs.
    int status()
    {
        int code = -1;
        test::pollUntil(
            [&] {
                const QString written = readText(statusFile).trimmed();
                // The shell creates the file before echo writes into it, so an empty file means
                // the status is still to come.
                if (written.isEmpty())
                    return false;
                code = written.toInt();
                return true;
            },
            10s);
        // Removed so that the next run in the same test cannot read this status as its own.
        QFile::remove(statusFile);
        return code;
    }

    QString socket;
    QString statusFile;
};

TEST_F(TerminalScriptRun, ReturnRunsTheExactCommandAndTheLastLineSaysItWorked)
{
    const QString out = temp / "out.txt";
    // Quotes of both kinds, a dollar and a backslash reach the shell as typed.
    const QString command = u"printf '%s|' 'a b' \"it's\" '$HOME' 'x\\y' > "_s + TerminalLauncher::quoted(out);
    start(command, u"Quoting: it's"_s);
    EXPECT_TRUE(screen().contains(u"Tarnwick · Quoting: it's"_s));
    EXPECT_FALSE(QFile::exists(out)) << "nothing runs before Return";
    keys({u"Enter"_s});
    ASSERT_TRUE(waitFor(u"Done — you can close this window and go back to Tarnwick."_s)) << screen().toStdString();
    // printf repeats its format for each of the four arguments, so every one ends in a bar. The
    // dollar and the backslash survive because they stand in single quotes.
    EXPECT_EQ(readText(out), u"a b|it's|$HOME|x\\y|"_s);
    // The script is expected to hold its last line on the screen until a key comes, so one is sent
    // before its status is read.
    keys({u"q"_s});
    EXPECT_EQ(status(), 0);
}

TEST_F(TerminalScriptRun, EndingsOfTheRunGiveTheirStatus)
{
    // A pipe normally gives the status of its last part, so "false | true" yields 1 only if the
    // script lets any failing part count. Clearing the line and pressing Return runs nothing and
    // gives 0; Control-C gives 130, which is 128 plus the number of SIGINT.
    const struct {
        const char* name;
        QString command;
        QStringList typed;
        std::optional<QString> lastLine;
        int status;
    } cases[] = {
        {"failing", u"false | true"_s, {u"Enter"_s},
         u"The command stopped with an error — the reason is in the lines above."_s, 1},
        {"cleared", u"touch never"_s, {u"C-u"_s, u"Enter"_s}, std::nullopt, 0},
        {"cancelled", u"touch never"_s, {u"C-c"_s}, std::nullopt, 130},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        start(each.command);
        keys(each.typed);
        if (each.lastLine) {
            ASSERT_TRUE(waitFor(*each.lastLine)) << screen().toStdString();
            keys({u"q"_s});
        }
        EXPECT_EQ(status(), each.status) << screen().toStdString();
        // The window starts in the home folder, so this is where "touch never" would have left its
        // file.
        EXPECT_FALSE(QFile::exists(QDir::homePath() + u"/never"_s));
        // The next round makes a session with the same name, so the old server has to be gone
        // first.
        tmux({u"kill-server"_s});
    }
}

} // namespace
} // namespace tarnwick
