/*
 * Runs shown plans on real files and checks what is left afterwards: the folder tree, the report,
 * the history, the undo saved on disk and the centre's memory of the last command. The path is
 * plan, run, then perhaps undo, either from the session's card or from the menu through the
 * centre, and both work on the same run. Several tests change the disk between preview and run, or
 * stop a run before its first step, because what was previewed may no longer hold by then.
 */
#include "CommandSessionFixture.h"

#include "agent/run/AgentReport.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/sound/SystemBeep.h"
#include "support/FolderTree.h"
#include "support/RunTask.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The smallest plan that changes the disk, and so leaves a journal that can be undone.
constexpr const char* kMakeArchive = R"({"steps":[{"tool":"create_folders","folders":["Archive"]}]})";
// Runs without changing any file, so its journal stays empty.
constexpr const char* kSelectPdfs = R"({"steps":[{"tool":"select","kinds":["pdf"]}]})";

// Starts every test with two PDFs and a picture in Work, shown in the left pane with no names
// selected.
class CommandRunTest : public test::CommandSessionTest {
protected:
    void SetUp() override
    {
        // Comes first, as the temporary folder and the state used below belong to the base
        // fixture. The folder is shown last, once its files exist.
        CommandSessionTest::SetUp();
        temp.file(u"Work/a.pdf"_s, "%PDF-1.4 a");
        temp.file(u"Work/b.pdf"_s, "%PDF-1.4 b");
        temp.file(u"Work/c.png"_s, "png");
        show(*state().left().activeTab(), u"Work"_s);
    }

    // Plans the command with the model's answer and runs what is shown.
    VoiceSession& planAndRun(const QString& command, const char* answer)
    {
        answerPlans({answer});
        VoiceSession& asked = plan(command);
        // An EXPECT, since the ASSERT macros can only be used in functions returning void. After a
        // failure here the helper still goes on to run.
        EXPECT_EQ(asked.phase().kind, Kind::plan) << command.toStdString() << asked.phase().text.toStdString();
        runShown();
        return asked;
    }
};

TEST_F(CommandRunTest, ARunIsReportedSavedForUndoAndLoggedAndTheMenuUndoesIt)
{
    VoiceSession& asked = planAndRun(u"make a folder Archive"_s, kMakeArchive);

    ASSERT_EQ(asked.phase().kind, Kind::done);
    const Agent::Report& report = *asked.phase().report;
    EXPECT_TRUE(exists(u"Work/Archive"_s));
    EXPECT_FALSE(report.journal.isEmpty());
    // Read back from the file, so this checks what was written to disk and not what the session
    // holds.
    const std::optional<AgentUndo::Saved> saved = AgentUndo::read(AgentUndo::fileURL());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->command, u"make a folder Archive"_s);
    EXPECT_EQ(saved->journal, report.journal);
    const QList<AgentHistory::Item> logged = history();
    // Planning logged one item and running another. The newer one, the run, comes first.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(logged[0].ran, true);
    EXPECT_EQ(logged[0].lines, report.lines);
    EXPECT_FALSE(logged[0].failed);
    EXPECT_EQ(logged[1].ran, false);
    EXPECT_EQ(centre.memory().lastCommand, u"make a folder Archive"_s);
    EXPECT_EQ(centre.memory().lastResult, report.result);

    // Undone through the centre, as the menu does it. Besides removing the folder this must clear
    // the saved undo, so that the same run is not offered twice.
    test::runTask(centre.undoLastCommand(state()));
    EXPECT_FALSE(exists(u"Work/Archive"_s));
    EXPECT_FALSE(undoSaved());
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, u"“make a folder Archive” — undone."_s);
}

TEST_F(CommandRunTest, RunDoesNothingUnlessARunnablePlanIsShown)
{
    temp.file(u"Work/photo.jpg"_s, "jpg");
    show(*state().left().activeTab(), u"Work"_s, {u"photo.jpg"_s});
    // No check profile and no brand guide has that name.
    answerPlans({R"({"steps":[{"tool":"preflight","against":"Cinema DCP","source":"selection"}]})"});
    VoiceSession& asked = plan(u"check the photo for cinema"_s);
    ASSERT_EQ(asked.phase().kind, Kind::plan);
    // The plan is shown, but its step has a problem, so run() has to return without leaving the
    // plan phase.
    asked.run();
    EXPECT_EQ(asked.phase().kind, Kind::plan) << "a step with a problem cannot run";

    planAndRun(u"make a folder Archive"_s, kMakeArchive);
    ASSERT_EQ(asked.phase().kind, Kind::done);
    // Counted after the run. Neither the undo nor the two extra calls of run() below may add an
    // item.
    const qsizetype logged = history().size();
    asked.run();
    EXPECT_EQ(asked.phase().kind, Kind::done);

    test::runTask(asked.undo());
    ASSERT_EQ(asked.phase().kind, Kind::message);
    // After the undo a message is shown. Had the old plan been run again, the folder would be back
    // and the phase would have changed, which the wait below allows time for.
    asked.run();
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(asked.phase().kind, Kind::message);
    EXPECT_EQ(history().size(), logged);
    EXPECT_FALSE(exists(u"Work/Archive"_s));
}

TEST_F(CommandRunTest, TheLastCopyOrMoveLeavesItsDestinationAndOtherRunsLeaveTheOneBefore)
{
    // The rename comes after the copy and works on its results. It has no destination of its own
    // and must not wipe out the one the copy left.
    planAndRun(u"copy the PDFs to Copies and number them"_s,
               R"({"steps":[{"tool":"copy","kinds":["pdf"],"inside":"Copies"},)"
               R"({"tool":"rename","source":"previous","new_name":"doc {n}"}]})");
    EXPECT_EQ(centre.memory().lastDestination, url(u"Work/Copies/"_s));

    // Selecting moves nothing, so it replaces the remembered command but not the remembered
    // folder.
    planAndRun(u"select the PDFs"_s, kSelectPdfs);
    EXPECT_EQ(centre.memory().lastDestination, url(u"Work/Copies/"_s));
    EXPECT_EQ(centre.memory().lastCommand, u"select the PDFs"_s);
}

TEST_F(CommandRunTest, ARunThatOnlySelectsKeepsTheEarlierUndoWhichTheMenuStillUndoes)
{
    planAndRun(u"make a folder Archive"_s, kMakeArchive);
    const std::optional<AgentUndo::Saved> before = AgentUndo::read(AgentUndo::fileURL());
    ASSERT_TRUE(before);

    VoiceSession& asked = planAndRun(u"select the PDFs"_s, kSelectPdfs);
    ASSERT_EQ(asked.phase().kind, Kind::done);
    // With nothing to undo in this run, the saved file is left as it was. Writing the empty
    // journal over it would lose the way back from the first command.
    EXPECT_TRUE(asked.phase().report->journal.isEmpty());
    EXPECT_EQ(AgentUndo::read(AgentUndo::fileURL()), before);
    EXPECT_EQ(history().first().command, u"select the PDFs"_s);
    EXPECT_EQ(history().first().ran, true);

    // Undoes the command in the saved file, which is not the last one run: the notice names the
    // folder command although a selection followed it.
    test::runTask(centre.undoLastCommand(state()));
    EXPECT_FALSE(exists(u"Work/Archive"_s));
    EXPECT_EQ(state().notice()->text, u"“make a folder Archive” — undone."_s);
}

TEST_F(CommandRunTest, AFailedStepIsAMarkedLineAndAFailedHistoryItem)
{
    // Sub does not exist at the time of the preview, so the plan can still be run.
    answerPlans({R"({"steps":[{"tool":"create_folders","folders":["Archive"],"inside":"Sub"}]})"});
    VoiceSession& asked = plan(u"make a folder Archive in Sub"_s);
    ASSERT_EQ(asked.phase().kind, Kind::plan);
    // A file takes the name of the folder to hold it between the preview
    // and the run.
    temp.file(u"Work/Sub"_s, "not a folder");
    runShown();
    // A failed step does not make the phase a failed message. The run is done, and the report
    // holds the failures.
    ASSERT_EQ(asked.phase().kind, Kind::done);
    const Agent::Report& report = *asked.phase().report;
    ASSERT_FALSE(report.failures.isEmpty());
    const AgentHistory::Item ran = history().first();
    EXPECT_TRUE(ran.failed);
    // The history puts failures in with the other lines, marked by ✕.
    EXPECT_EQ(ran.lines.last(), u"✕ "_s + report.failures.last());
    EXPECT_FALSE(exists(u"Work/Archive"_s));
    // No folder was made, so there is nothing to save for undo.
    EXPECT_FALSE(undoSaved());
}

TEST_F(CommandRunTest, AFolderGoingToTheOtherPaneThatALinkShowsInsideItIsPassedOverWithNothingNested)
{
    temp.file(u"Work/Photos/2024/a.jpg"_s, "a");
    // Alias leads to Photos, so the right pane's Work/Alias/2024 is really Work/Photos/2024.
    // Putting Photos there would place it inside itself, which comparing the two paths as text
    // would not reveal.
    ASSERT_TRUE(QFile::link(temp / u"Work/Photos"_s, temp / u"Work/Alias"_s));
    show(*state().right().activeTab(), u"Work/Alias/2024"_s);
    const struct {
        const char* tool;
        QString line;
        bool leaves; // the file that goes is still in Work
    } cases[] = {
        {"copy", u"Copied 1 item to “2024”"_s, true},
        {"move", u"Moved 1 item to “2024”"_s, false},
    };
    for (const auto& c : cases) {
        // Both lines restore the start for the next round: the file is written again in case a
        // move took it, and the one that an earlier round left at the destination is removed so
        // that the names do not clash.
        temp.file(u"Work/b.jpg"_s, "b");
        QFile::remove(temp / u"Work/Photos/2024/b.jpg"_s);
        show(*state().left().activeTab(), u"Work"_s, {u"Photos"_s, u"b.jpg"_s});
        answerPlans({QByteArray(R"({"steps":[{"tool":")") + c.tool + R"(","source":"selection","place":"other_pane"}]})"});
        VoiceSession& asked = plan(u"%1 the selection to the other pane"_s.arg(QString::fromLatin1(c.tool)));
        ASSERT_EQ(asked.phase().kind, Kind::plan) << c.tool;
        ASSERT_EQ(asked.phase().previews.size(), 1);
        // Only the folder is passed over. The other selected item still goes, so one impossible
        // item does not block the step.
        EXPECT_EQ(asked.phase().previews[0].skipped, QStringList{u"Photos"_s}) << c.tool;
        EXPECT_EQ(asked.phase().previews[0].targets, QList<QUrl>{url(u"Work/b.jpg"_s)}) << c.tool;
        runShown();
        ASSERT_EQ(asked.phase().kind, Kind::done) << c.tool;
        EXPECT_EQ(asked.phase().report->lines, QStringList{c.line});
        EXPECT_TRUE(asked.phase().report->failures.isEmpty()) << c.tool;
        // The tree lists folders with a slash and files with their contents, so a copy of Photos
        // nested under 2024 would show up as extra entries.
        EXPECT_EQ(test::tree(temp / u"Work/Photos"_s), (QStringList{u"2024/"_s, u"2024/a.jpg=a"_s, u"2024/b.jpg=b"_s}))
            << c.tool;
        EXPECT_EQ(exists(u"Work/b.jpg"_s), c.leaves) << c.tool;
    }
}

TEST_F(CommandRunTest, ADestinationSwappedForALinkAfterThePreviewIsNotFollowedAndTheFileStays)
{
    temp.file(u"Work/a.txt"_s, "a");
    temp.folder(u"Work/Renders"_s);
    temp.folder(u"Outside"_s);
    show(*state().left().activeTab(), u"Work"_s, {u"a.txt"_s});
    answerPlans({R"({"steps":[{"tool":"move","source":"selection","inside":"Renders"}]})"});
    VoiceSession& asked = plan(u"move a.txt into Renders"_s);
    ASSERT_EQ(asked.phase().kind, Kind::plan);
    ASSERT_FALSE(asked.phase().previews[0].problem);

    // The folder seen by the preview is replaced by a link of the same name. The path still leads
    // to a folder, so the run has to look at what is there now.
    ASSERT_TRUE(QDir(temp / u"Work/Renders"_s).removeRecursively());
    ASSERT_TRUE(QFile::link(temp / u"Outside"_s, temp / u"Work/Renders"_s));
    runShown();
    ASSERT_EQ(asked.phase().kind, Kind::done);
    // The message gives the resolved path, and the temporary folder may itself be reached through
    // a link, so the expected path is resolved as well.
    const QString outside = QFileInfo(temp / u"Outside"_s).canonicalFilePath();
    EXPECT_EQ(asked.phase().report->failures,
              QStringList{u"“Renders” is a link to a folder elsewhere (%1). Open that folder in a pane and ask "
                          "again — I don't act through links."_s.arg(outside)});
    EXPECT_TRUE(asked.phase().report->journal.isEmpty());
    EXPECT_TRUE(exists(u"Work/a.txt"_s));
    // Nothing reached the folder behind the link.
    EXPECT_EQ(test::tree(temp / u"Outside"_s), QStringList{});
}

TEST_F(CommandRunTest, AFolderThePaneShowsThroughALinkIsStillTheDestinationItWasWhenPreviewed)
{
    temp.file(u"Work/a.txt"_s, "a");
    temp.folder(u"Outside"_s);
    ASSERT_TRUE(QFile::link(temp / u"Outside"_s, temp / u"Work/Alias"_s));
    show(*state().left().activeTab(), u"Work"_s, {u"a.txt"_s});
    // The counterpart of the swapped folder: here the link was already there at the preview and
    // the pane is open on it, so the destination is unchanged and the copy goes ahead.
    show(*state().right().activeTab(), u"Work/Alias"_s);
    VoiceSession& asked = planAndRun(u"copy it to the other pane"_s,
                                     R"({"steps":[{"tool":"copy","source":"selection","place":"other_pane"}]})");
    ASSERT_EQ(asked.phase().kind, Kind::done);
    EXPECT_TRUE(asked.phase().report->failures.isEmpty());
    EXPECT_EQ(test::tree(temp / u"Outside"_s), QStringList{u"a.txt=a"_s});
}

TEST_F(CommandRunTest, ARunUndoneFromTheMenuIsNotUndoneAgainByItsCardWhichStayedOpen)
{
    answerPlans({R"({"steps":[{"tool":"create_folders","folders":["Archive"],"inside":"Sub"},)"
                 R"({"tool":"copy","kinds":["pdf"],"inside":"Copies"}]})"});
    VoiceSession& asked = plan(u"make a folder Archive in Sub and copy the PDFs to Copies"_s);
    ASSERT_EQ(asked.phase().kind, Kind::plan);
    // The second step fails, so the card stays open with its Undo.
    temp.file(u"Work/Sub"_s, "not a folder");
    runShown();
    ASSERT_EQ(asked.phase().kind, Kind::done);
    ASSERT_FALSE(asked.phase().report->failures.isEmpty());
    ASSERT_TRUE(exists(u"Work/Copies/a.pdf"_s));

    test::runTask(centre.undoLastCommand(state()));
    EXPECT_FALSE(exists(u"Work/Copies"_s));
    // The menu's undo has to reach the open card as well, since the card would otherwise still
    // offer to undo the same run.
    EXPECT_TRUE(asked.phase().undone);
    // The user puts a file back where a copy was.
    temp.file(u"Work/Copies/a.pdf"_s, "mine");
    // A second undo would take the new a.pdf for the copy it once made and remove it. The phase
    // also stays done, where an undo that really happens ends in a message.
    test::runTask(asked.undo());
    EXPECT_EQ(test::tree(temp / u"Work/Copies"_s), QStringList{u"a.pdf=mine"_s});
    EXPECT_EQ(asked.phase().kind, Kind::done);
}

TEST_F(CommandRunTest, TheNextCommandIsToldTheNameOfTheFolderTheRunLeftItsFilesIn)
{
    planAndRun(u"move the PDFs to Archive"_s, R"({"steps":[{"tool":"move","kinds":["pdf"],"inside":"Archive"}]})");
    ASSERT_EQ(centre.memory().lastDestination, url(u"Work/Archive/"_s));
    answerPlans({kSelectPdfs});
    plan(u"select them"_s);
    const QStringList sent = contextsSent();
    // The first request belongs to the move and the second to "select them". Only the second has a
    // run before it to tell of.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[1].contains(u"; it left 2 files in \"Archive\" ("_s)) << sent[1].toStdString();
}

TEST_F(CommandRunTest, ARunStoppedByClosingTheAssistantIsStillRecorded)
{
    answerPlans({kMakeArchive});
    VoiceSession& asked = plan(u"make a folder Archive"_s);
    ASSERT_EQ(asked.phase().kind, Kind::plan);
    asked.run();
    // Checked before the event loop turns: run() shows the running phase at once and does its work
    // later, so closing now comes before the first step.
    EXPECT_EQ(asked.phase(), Phase::running(u"Working…"_s));
    centre.closeAssistant();
    // The record is written only after the run has noticed the stop, so it has to be waited for.
    // The two items are the plan and the run.
    ASSERT_TRUE(test::spinUntil([&] { return history().size() == 2; }));

    const AgentHistory::Item ran = history().first();
    EXPECT_EQ(ran.ran, true);
    EXPECT_EQ(ran.lines, QStringList{u"Stopped before step 1 of 1."_s});
    EXPECT_FALSE(exists(u"Work/Archive"_s));
    EXPECT_FALSE(undoSaved()) << "nothing changed";
    // Remembered as the last command even though it was stopped before doing anything.
    EXPECT_EQ(centre.memory().lastCommand, u"make a folder Archive"_s);
}

TEST_F(CommandRunTest, ARunOvertakenByANewCommandIsRecordedButLeavesTheNewPlanShown)
{
    answerPlans({kMakeArchive, kSelectPdfs});
    VoiceSession& asked = plan(u"make a folder Archive"_s);
    ASSERT_EQ(asked.phase().kind, Kind::plan);
    asked.run();
    // Planned while the first command is still running, which stops that run.
    plan(u"select the PDFs"_s);
    // Three items: the first plan, the stopped run and the second plan.
    ASSERT_TRUE(test::spinUntil([&] { return history().size() == 3; }));
    // Leaves time for the end of the old run to replace the new plan, if it were going to.
    test::runEventLoop(std::chrono::milliseconds(50));

    EXPECT_EQ(asked.phase().kind, Kind::plan);
    EXPECT_EQ(asked.planned(), u"select the PDFs"_s);
    const QList<AgentHistory::Item> logged = history();
    // The stopped run and the new plan finish independently, so their order in the history is not
    // relied on. The run is found by its ran mark.
    const auto ran = std::find_if(logged.begin(), logged.end(), [](const auto& item) { return item.ran == true; });
    ASSERT_NE(ran, logged.end());
    EXPECT_EQ(ran->command, u"make a folder Archive"_s);
    // The new command stopped it before its first step.
    EXPECT_EQ(ran->lines, QStringList{u"Stopped before step 1 of 1."_s});
    EXPECT_FALSE(undoSaved());
    // The newer command was only planned. The memory follows runs, so it still names the first.
    EXPECT_EQ(centre.memory().lastCommand, u"make a folder Archive"_s);
}

} // namespace
} // namespace tarnwick
