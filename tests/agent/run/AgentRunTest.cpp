/*
 * Runs short plans of previews through AgentRun over real files in a temporary folder and checks
 * what comes out: the report, the calls the pane recorded and the tree on disk. The fixture's
 * helpers build previews, run() plays them to the end, and `pane` and `cancel` are shared with the
 * run, so a case can read or change them from outside. Cases that need a stop in the middle swap
 * one tool's branch in StepBranches. The last case covers RunEngines, which looks up an engine
 * record by its type.
 */
#include "agent/run/AgentRun.h"
#include "agent/run/RecordingPane.h"
#include "agent/run/RunChecks.h"
#include "agent/run/StepBranches.h"
#include "platform/files/NativePath.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class AgentRunTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    Preview preview(Tool tool, Source source, QList<QUrl> targets = {}) const
    {
        Step step(tool);
        step.source = source;
        Preview made(step);
        made.targets = std::move(targets);
        return made;
    }

    // A preview that carries a problem. It has a target as well, so a run that passes it over does
    // so because of the problem and not for want of input.
    Preview problem(Tool tool) const
    {
        Preview made = preview(tool, Source::selection, {url(u"a.png"_s)});
        made.problem = u"The command needs clarifying."_s;
        return made;
    }

    // Plans folders at fixed places: each name becomes a full URL below `destination`, so "Shots"
    // with "A" plans Shots/A whatever the steps before it did.
    Preview createIn(const QString& destination, const QStringList& names) const
    {
        Preview made = preview(Tool::createFolders, Source::none);
        made.destination = url(destination);
        for (const QString& name : names)
            made.newFolders.append(url(destination + u'/' + name));
        return made;
    }

    // Gives only the names and leaves the places open. The folders go inside whatever items the
    // step receives, which is how a case can tell which input the run chose.
    Preview createInside(Source source, const QStringList& names, QList<QUrl> targets = {}) const
    {
        Preview made = preview(Tool::createFolders, source, std::move(targets));
        made.step.folders = names;
        return made;
    }

    // Builds a new AgentRun on each call, but `pane` and `cancel` are the fixture's own. Recorded
    // calls therefore pile up over several runs until a case clears them, and nothing here resets
    // a flag once cancelled.
    Report run(QList<Preview> previews, const StepBranches& branches = StepBranches::standard())
    {
        AgentRun running(std::move(previews), pane, Tools(QUrl()), {u"en"_s, u"en"_s}, {}, cancel, {}, branches);
        return test::runTask(running.run());
    }

    std::shared_ptr<test::RecordingPane> pane = std::make_shared<test::RecordingPane>();
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
};

TEST_F(AgentRunTest, EmptyAndAllProblemPlansGiveAnEmptyReportAndTouchNoPane)
{
    EXPECT_EQ(run({}), Report{});
    temp.file(u"a.png"_s);
    EXPECT_EQ(run({problem(Tool::select), problem(Tool::createFolders)}), Report{});
    EXPECT_TRUE(pane->calls.isEmpty());
}

TEST_F(AgentRunTest, PreviousIsTargetsFirstThenWhatTheLatestStepHandedOnEvenEmpty)
{
    temp.file(u"a.png"_s);
    temp.file(u"b.png"_s);
    // The first step has no earlier step to follow and falls back to its own target, a.png. The
    // second does have one, so it shows a.png and its own b.png is ignored; the result stays
    // a.png.
    const Report report = run({
        preview(Tool::select, Source::previous, {url(u"a.png"_s)}),
        preview(Tool::show, Source::previous, {url(u"b.png"_s)}),
    });
    EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Showing 1 item"_s}));
    EXPECT_EQ(report.result, QList<QUrl>{url(u"a.png"_s)});

    // An empty hand-over still counts as one. The select passes on nothing, the problem step
    // between is skipped without replacing that, and the last step shows 0 items instead of
    // falling back to b.png.
    const Report afterEmpty = run({
        preview(Tool::select, Source::selection, {}),
        problem(Tool::select),
        preview(Tool::show, Source::previous, {url(u"b.png"_s)}),
    });
    EXPECT_EQ(afterEmpty.lines, (QStringList{u"Selected 0 items"_s, u"Showing 0 items"_s}));
    EXPECT_TRUE(afterEmpty.result.isEmpty());
}

TEST_F(AgentRunTest, ASkippedStepKeepsTheOlderResultAndLastTool)
{
    temp.folder(u"Shots"_s);
    // The last step names Shots as its own target but must receive Shots/A from the first. X
    // landing in Shots/A rather than in Shots shows which of the two was used.
    const Report report = run({
        createIn(u"Shots"_s, {u"A"_s}),
        problem(Tool::select),
        createInside(Source::previous, {u"X"_s}, {url(u"Shots"_s)}),
    });
    // The third step still follows the create_folders step, across the skipped one.
    EXPECT_TRUE(QFileInfo(temp / u"Shots/A/X"_s).isDir());
    EXPECT_EQ(report.lines.back(), u"Created 1 folder inside 1 folder"_s);
}

TEST_F(AgentRunTest, GoneItemsAreDroppedSilentlyAndOnlyPresentLockedOnesAreReportedFirst)
{
    temp.file(u"a.png"_s);
    temp.file(u"b.png"_s);
    temp.file(u"c.png"_s);
    Preview select = preview(Tool::select, Source::selection,
                             {url(u"a.png"_s), url(u"gone.png"_s), url(u"b.png"_s), url(u"c.png"_s)});
    // Listed in another order than the targets, with one item that doesn't exist. The failures
    // follow this list (c, then b) while the result follows the targets (a, b, c), and a locked
    // item is still handed on.
    select.locked = {url(u"c.png"_s), url(u"gone-locked.png"_s), url(u"b.png"_s)};
    const Report report = run({select});
    const QString sentence = u": It is locked. Unlock it (sudo chattr -i), then try again."_s;
    EXPECT_EQ(report.failures, (QStringList{u"c.png"_s + sentence, u"b.png"_s + sentence}));
    EXPECT_EQ(report.result, (QList<QUrl>{url(u"a.png"_s), url(u"b.png"_s), url(u"c.png"_s)}));
}

TEST_F(AgentRunTest, MetadataStepsLoseLinksAndOtherStepsKeepThem)
{
    temp.file(u"a.png"_s);
    QFile::link(temp / u"a.png"_s, temp / u"link.png"_s);
    // QFile::link doesn't need its target to exist, so this leaves a link that points nowhere.
    QFile::link(temp / u"nowhere.png"_s, temp / u"dangling.png"_s);
    const QList<QUrl> three{url(u"a.png"_s), url(u"link.png"_s), url(u"dangling.png"_s)};
    // The dangling link must survive here too, so a link counts as present by its own entry and
    // not by what it points to.
    EXPECT_EQ(stepInput(three, Tool::select), three);
    EXPECT_EQ(stepInput(three, Tool::tag), QList<QUrl>{url(u"a.png"_s)});
}

TEST_F(AgentRunTest, APlanOfOnlySelectingChangesNothingSoNothingIsShownAgain)
{
    temp.file(u"a.png"_s);
    run({preview(Tool::select, Source::selection, {url(u"a.png"_s)})});
    EXPECT_EQ(pane->names(), QStringList{u"showFiles"_s});
}

TEST_F(AgentRunTest, AFinalSelectIsShownAfterTheRefreshInsteadOfTheCreatedFolders)
{
    temp.folder(u"Shots"_s);
    temp.file(u"a.png"_s);
    // The plan both creates a folder and ends in a select. The select runs once as its step and
    // once more after the refresh, which would otherwise leave the selection to the created
    // folder.
    run({createIn(u"Shots"_s, {u"A"_s}), preview(Tool::select, Source::selection, {url(u"a.png"_s)})});
    ASSERT_EQ(pane->names(), (QStringList{u"showFiles"_s, u"refreshAll"_s, u"showFiles"_s}));
    EXPECT_EQ(pane->calls.back().urls, QList<QUrl>{url(u"a.png"_s)});

    pane->calls.clear();
    // The same plan with show as its last step. Show isn't repeated after the refresh, so the
    // created folders B and C end up selected.
    run({createIn(u"Shots"_s, {u"B"_s, u"C"_s}), preview(Tool::show, Source::selection, {url(u"a.png"_s)})});
    ASSERT_EQ(pane->names(), (QStringList{u"showList"_s, u"refreshAll"_s, u"selectFiles"_s}));
    EXPECT_EQ(pane->calls.back().urls, (QList<QUrl>{url(u"Shots/B"_s), url(u"Shots/C"_s)}));
}

TEST_F(AgentRunTest, WithoutAPaneOrWithItsStateGoneFilesStillChangeAndTheReportIsTheSame)
{
    temp.folder(u"Shots"_s);
    const Report withPane = run({createIn(u"Shots"_s, {u"A"_s})});
    // Takes the created folder away again so the next run starts from the same tree; with Shots/A
    // still there the two reports could not be compared.
    QDir(temp / u"Shots/A"_s).removeRecursively();
    pane->calls.clear();
    pane->attached = false;
    EXPECT_EQ(run({createIn(u"Shots"_s, {u"A"_s})}), withPane);
    EXPECT_TRUE(pane->calls.isEmpty());
    // From here the run gets a null pane, not just a detached one, and has to give the same
    // report.
    pane = nullptr;
    QDir(temp / u"Shots/A"_s).removeRecursively();
    EXPECT_EQ(run({createIn(u"Shots"_s, {u"A"_s})}), withPane);
}

TEST_F(AgentRunTest, AStopDuringStepTwoOfThreeEndsBeforeStepThree)
{
    temp.file(u"a.png"_s);
    StepBranches branches = StepBranches::standard();
    // Stands in for the show step. The co_return makes the lambda a coroutine even though it
    // awaits nothing, and the captured `this` lives in the closure, so `branches` is kept as a
    // local until the run has ended.
    branches.set(Tool::show, [this](RunStep& in) -> QCoro::Task<> {
        cancel->cancel();
        in.run.report().lines.append(u"Shown"_s);
        co_return;
    });
    temp.folder(u"Shots"_s);
    const Report report = run({preview(Tool::select, Source::selection, {url(u"a.png"_s)}),
                               preview(Tool::show, Source::previous),
                               createIn(u"Shots"_s, {u"A"_s})},
                              branches);
    // The branch never asks shouldStop() and finishes its work, so the stop is reported as coming
    // before step 3. The move in the next case does ask, breaks off, and is reported as stopped
    // during its step.
    EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Shown"_s, u"Stopped before step 3 of 3."_s}));
    EXPECT_FALSE(QFileInfo::exists(temp / u"Shots/A"_s));
}

TEST_F(AgentRunTest, AStopBetweenTwoMovesKeepsTheFirstJournalled)
{
    temp.file(u"a.png"_s);
    temp.file(u"b.png"_s);
    temp.folder(u"Done"_s);
    // A move as its branch runs it: one background task per item, the stop
    // flag asked before each, an entry right after each change. The user
    // presses Stop while the first item moves.
    StepBranches branches = StepBranches::standard();
    // Trace: a.png finds the flag clear, is moved and journalled, then sets the flag; b.png finds
    // it set and the loop ends. The line "Moved" is still added, as the code after the loop runs
    // either way.
    branches.set(Tool::move, [flag = cancel](RunStep& in) -> QCoro::Task<> {
        for (const QUrl& item : in.inputs) {
            if (in.run.shouldStop())
                break;
            const QString to = in.preview.destination->toLocalFile() + u'/' + item.fileName();
            // EXPECT and not ASSERT: a failing ASSERT does a plain return, which a coroutine
            // doesn't allow.
            EXPECT_TRUE(QFile::rename(item.toLocalFile(), to));
            in.run.report().journal.append(Entry::moved(item, QUrl::fromLocalFile(to)));
            flag->cancel();
        }
        in.run.report().lines.append(u"Moved"_s);
        co_return;
    });
    Preview move = preview(Tool::move, Source::selection, {url(u"a.png"_s), url(u"b.png"_s)});
    move.destination = url(u"Done"_s);
    const Report report = run({move, preview(Tool::select, Source::previous)}, branches);
    EXPECT_EQ(report.journal, Journal{Entry::moved(url(u"a.png"_s), url(u"Done/a.png"_s))});
    EXPECT_EQ(report.lines.back(), u"Stopped during step 1 of 2."_s);
    EXPECT_TRUE(QFileInfo::exists(temp / u"b.png"_s));
    // The panes still show what changed; the select that never ran shows nothing.
    EXPECT_EQ(pane->names(), QStringList{u"refreshAll"_s});
}

// An engine record as a step family declares it beside its steps.
struct Sizer {
    std::function<qint64(const QUrl&)> size;
    // What get() falls back to when no record of this type was set. The -1 only has to differ from
    // the 42 set later.
    static Sizer standard() { return {[](const QUrl&) { return qint64(-1); }}; }
};

TEST(RunEnginesTest, AStepGetsTheRecordSetBeforeTheRunElseTheStandardOne)
{
    RunEngines engines;
    EXPECT_EQ(engines.get<Sizer>().size(QUrl()), -1);
    engines.set(Sizer{[](const QUrl&) { return qint64(42); }});
    // The copy must carry the record along, and get() must work on a const object.
    const RunEngines copied = engines;
    EXPECT_EQ(copied.get<Sizer>().size(QUrl()), 42);
}

} // namespace
} // namespace tarnwick::Agent
