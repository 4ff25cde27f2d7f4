/*
 * Checks the two ways to undo a command: the menu, which works from the undo file on disk, and the
 * card, which works from the journal of the run it shows. Tests build journals by hand over real
 * files, save them, put them on a card, or both, and then run the undo coroutines. The two ways
 * can meet on the same run, so several tests start one while the other is pending or already done.
 * Results are read from the files, the notice, the card's phase, the count of beeps and the
 * centre's remembered last result.
 */
#include "agent/backends/VoiceCommand.h"
#include "agent/run/AgentReport.h"
#include "agent/run/AgentUndo.h"
#include "llm/clients/OllamaClient.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/command/VoiceSession.h"
#include "support/FolderTree.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Phase = VoiceSession::Phase;
using Agent::Entry;
using Agent::Journal;

class CommandUndoTest : public test::FolderStateTest {
protected:
    void SetUp() override
    {
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
        // A fresh model name for each test keeps anything remembered by model name from carrying
        // over between tests in one process.
        defaults.set(QString::fromLatin1(VoiceCommand::kModelKey),
                     u"vision-%1"_s.arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        server.answer("/api/generate", test::LoopbackHttpServer::Answer::json("{}"));
        // The hook is global and captures this test object, so TearDown has to clear it before the
        // object goes away.
        beepSound = [this] { ++beeps; };
        // Seeds a remembered result, so a test can tell an undo that clears it from a press that
        // does nothing and leaves it.
        centre.setLastResult({url(u"earlier.png"_s)});
    }
    void TearDown() override { beepSound = nullptr; }

    // A copy the run made, now to go to the Trash.
    Journal copyMade(const QString& name) const { return {Entry::copied(fileURL(temp.file(name, "copy")))}; }
    // Moves whose old places are all taken again: one line each.
    Journal fiveTaken() const
    {
        Journal journal;
        // Both ends of each move hold a file. For n = 3, f3.png contains "new" and Moved/f3.png
        // contains "moved", so moving back would overwrite a file and has to be refused.
        for (int n = 1; n <= 5; ++n) {
            const QString name = u"f%1.png"_s.arg(n);
            temp.file(name, "new");
            temp.file(u"Moved/"_s + name, "moved");
            journal.append(Entry::moved(url(name), url(u"Moved/"_s + name)));
        }
        return journal;
    }
    void saveLast(const QString& command, const Journal& journal) const
    {
        // Writes to the same path the menu reads, replacing any command saved there before.
        AgentUndo::save({QDateTime::currentDateTimeUtc(), command, journal}, AgentUndo::fileURL());
    }
    bool lastSaved() const { return QFileInfo::exists(localPath(AgentUndo::fileURL())); }
    QByteArray contents(const QString& name) const
    {
        QFile file(temp / name);
        // A file that cannot be opened gives an empty array, the same as an empty file, so compare
        // with text the file is known to hold.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A finished run on the card; its end told the centre that a run was
    // saved for undo, as every run with a journal does.
    VoiceSession& showingRun(const Journal& journal)
    {
        centre.savedForUndo();
        centre.openAssistant(state(), false);
        VoiceSession& session = *centre.session();
        auto report = std::make_shared<Agent::Report>();
        report->journal = journal;
        // The finished phase is set directly and nothing is run, so the journal is all that the
        // card's undo has to go by.
        session.setPhase(Phase::done(report));
        return session;
    }

    test::LoopbackHttpServer server;
    VoiceCommandCenter centre;
    int beeps = 0;
};

TEST_F(CommandUndoTest, TheMenuUndoesTheSavedCommandRemovesItAndSaysSo)
{
    saveLast(u"duplicate the logo"_s, copyMade(u"logo copy.svg"_s));
    test::runTask(centre.undoLastCommand(state()));
    EXPECT_FALSE(QFileInfo::exists(temp / u"logo copy.svg"_s));
    EXPECT_FALSE(lastSaved());
    // The remembered files may no longer exist after an undo, so the result seeded in SetUp must
    // be gone.
    EXPECT_TRUE(centre.memory().lastResult.isEmpty());
    ASSERT_TRUE(state().notice().has_value());
    EXPECT_EQ(state().notice()->title, u"Undo Last Command"_s);
    EXPECT_EQ(state().notice()->text, u"“duplicate the logo” — undone."_s);
    EXPECT_FALSE(state().notice()->failed);
    EXPECT_EQ(beeps, 0);
}

TEST_F(CommandUndoTest, TheMenuBeepsAndDoesNothingElseWithoutACommandToUndo)
{
    // The first press finds no undo file at all, the second finds one that does not decode. Each
    // has to beep, which makes two.
    test::runTask(centre.undoLastCommand(state()));
    QDir().mkpath(QFileInfo(localPath(AgentUndo::fileURL())).path());
    QFile broken(localPath(AgentUndo::fileURL()));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"date\": 12}");
    broken.close();
    test::runTask(centre.undoLastCommand(state()));
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(state().notice().has_value());
    // The seeded result is still there, which shows that neither press got as far as undoing
    // anything.
    EXPECT_EQ(centre.memory().lastResult, QList<QUrl>{url(u"earlier.png"_s)});
    // The file that does not decode stays for whoever can read it.
    EXPECT_TRUE(lastSaved());
}

TEST_F(CommandUndoTest, FiveFailuresShowTwoInTheNoticeAndThreeOnTheCard)
{
    saveLast(u"sort"_s, fiveTaken());
    test::runTask(centre.undoLastCommand(state()));
    ASSERT_TRUE(state().notice().has_value());
    EXPECT_TRUE(state().notice()->failed);
    // Entries are undone from the last to the first, so f5 leads. Of the five failures the notice
    // names two, f5 and f4.
    EXPECT_EQ(state().notice()->text, u"Undone, except: “f5.png” — the old place is taken now. "
                                      "“f4.png” — the old place is taken now."_s);

    // The card has room for one more, f3. The journal is built again over the same names, so all
    // five old places are taken here too.
    VoiceSession& session = showingRun(fiveTaken());
    test::runTask(session.undo());
    EXPECT_EQ(session.phase(), Phase::message(u"Undone, except: “f5.png” — the old place is taken now. "
                                              "“f4.png” — the old place is taken now. "
                                              "“f3.png” — the old place is taken now."_s,
                                              true));
}

TEST_F(CommandUndoTest, TheCardUndoesItsRunAndRemovesTheSavedCommandOnlyWhenItIsThatRun)
{
    const Journal shown = copyMade(u"a copy.png"_s);
    saveLast(u"copy it"_s, shown);
    VoiceSession& session = showingRun(shown);
    test::runTask(session.undo());
    EXPECT_EQ(session.phase(), Phase::message(u"Undone — everything is back as it was."_s, false));
    EXPECT_FALSE(QFileInfo::exists(temp / u"a copy.png"_s));
    // The saved journal equals the one on the card, so the card's undo uses up the saved command
    // as well.
    EXPECT_FALSE(lastSaved());
    EXPECT_TRUE(centre.memory().lastResult.isEmpty());

    // Another pane's command saved since keeps its only undo.
    const Journal other = copyMade(u"b copy.png"_s);
    saveLast(u"copy the other"_s, other);
    // The card now shows the run that made c copy.png while the file on disk holds the one for b
    // copy.png. Undoing the card must leave both the file and b copy.png alone.
    VoiceSession& again = showingRun(copyMade(u"c copy.png"_s));
    test::runTask(again.undo());
    EXPECT_EQ(AgentUndo::read(AgentUndo::fileURL())->journal, other);
    EXPECT_TRUE(QFileInfo::exists(temp / u"b copy.png"_s));
    EXPECT_FALSE(QFileInfo::exists(temp / u"c copy.png"_s));
}

TEST_F(CommandUndoTest, ASecondPressWhileTheFirstUndoRunsUndoesNothingTwice)
{
    temp.file(u"Moved/a.png"_s, "moved");
    VoiceSession& session = showingRun({Entry::moved(url(u"a.png"_s), url(u"Moved/a.png"_s))});
    // A QCoro task starts running when it is called, so the first undo is already under way before
    // the second is made. The second has to see that and end without touching the files.
    QCoro::Task<> first = session.undo();
    test::runTask(session.undo());
    test::runTask(std::move(first));
    // Once only: a second pass would find the old place taken by the file itself.
    EXPECT_EQ(session.phase(), Phase::message(u"Undone — everything is back as it was."_s, false));
    EXPECT_TRUE(QFileInfo(temp / u"a.png"_s).isFile());
}

TEST_F(CommandUndoTest, AfterTheMenuUndidTheShownRunTheCardTurnsNothingBackAndTheUsersNewFileStays)
{
    const Journal shown = copyMade(u"a copy.png"_s);
    saveLast(u"copy it"_s, shown);
    VoiceSession& session = showingRun(shown);
    test::runTask(centre.undoLastCommand(state()));
    ASSERT_FALSE(QFileInfo::exists(temp / u"a copy.png"_s));
    // The menu's undo does not replace the card's phase, it only marks the run on it as undone.
    // That mark is what stops a later press on the card.
    EXPECT_EQ(session.phase().kind, Phase::Kind::done);
    EXPECT_TRUE(session.phase().undone) << "the card no longer offers the run's undo";

    // The user puts a file of their own where the copy was.
    temp.file(u"a copy.png"_s, "mine");
    // The journal still names a copy at this path. Replaying it would throw away the user's own
    // file, which now has the same name.
    test::runTask(session.undo());
    EXPECT_EQ(contents(u"a copy.png"_s), "mine");
    EXPECT_EQ(session.phase().kind, Phase::Kind::done) << "no second “Undone — everything is back as it was.”";
    EXPECT_TRUE(session.phase().undone);
}

TEST_F(CommandUndoTest, TheMenuFindsNothingToUndoOnceTheCardBeganUndoingTheSameRun)
{
    temp.file(u"Moved/a.png"_s, "moved");
    const Journal shown{Entry::moved(url(u"a.png"_s), url(u"Moved/a.png"_s))};
    saveLast(u"move it"_s, shown);
    VoiceSession& session = showingRun(shown);
    // Started but not awaited yet, so the menu's undo below runs while the card's is pending.
    QCoro::Task<> card = session.undo();
    test::runTask(centre.undoLastCommand(state()));
    test::runTask(std::move(card));
    // Undone once: a second pass would find the old place taken by the file itself.
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(state().notice().has_value());
    EXPECT_EQ(session.phase(), Phase::message(u"Undone — everything is back as it was."_s, false));
    EXPECT_EQ(contents(u"a.png"_s), "moved");
    // The file went back to its old place, so the folder it had been moved to is left empty.
    EXPECT_EQ(test::tree(temp / u"Moved"_s), QStringList{});

    // And afterwards too.
    test::runTask(centre.undoLastCommand(state()));
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(state().notice().has_value());
}

TEST_F(CommandUndoTest, ACardClosedWhileItsUndoRunsStillFinishesTheUndo)
{
    const Journal shown = copyMade(u"a copy.png"_s);
    saveLast(u"copy it"_s, shown);
    // A QPointer turns null when the session is deleted, which lets the test prove that the card
    // is gone before the undo ends.
    QPointer<VoiceSession> session = &showingRun(shown);
    QCoro::Task<> undoing = session->undo();
    centre.closeAssistant();
    // Closing only lets go of the session. This carries out the pending deletion, so the rest of
    // the coroutine runs without the object it was started on.
    deleteDroppedTabs();
    ASSERT_TRUE(session.isNull());
    test::runTask(std::move(undoing));
    EXPECT_FALSE(QFileInfo::exists(temp / u"a copy.png"_s));
    // Removing the saved command and clearing the last result are part of the undo too, and have
    // to happen even with no card left to show the outcome.
    EXPECT_FALSE(lastSaved());
    EXPECT_TRUE(centre.memory().lastResult.isEmpty());
}

TEST_F(CommandUndoTest, TheCardDoesNothingUnlessItShowsAFinishedRun)
{
    const Journal journal = copyMade(u"a copy.png"_s);
    VoiceSession& session = showingRun(journal);
    // Replaces the finished phase, and the journal with it. The copy is still on disk, so an undo
    // that went by an earlier run would be noticed.
    session.setPhase(Phase::message(u"Which folder?"_s, false));
    test::runTask(session.undo());
    EXPECT_EQ(session.phase(), Phase::message(u"Which folder?"_s, false));
    EXPECT_TRUE(QFileInfo::exists(temp / u"a copy.png"_s));
    EXPECT_EQ(centre.memory().lastResult, QList<QUrl>{url(u"earlier.png"_s)});
}

} // namespace
} // namespace tarnwick
