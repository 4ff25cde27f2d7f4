/*
 * Runs the source stage on single steps over real temporary folders and checks the targets,
 * problem, warning and after-check state it leaves in a preview. A test sets up `context`
 * (selection, sidebar places, search tool) and `run` (simulated state and what earlier steps
 * handed on), then passes a step through `sourced`. That helper makes a new preview for each call,
 * while `context` and `run` carry over, so the expectations inside a test depend on the order of
 * the lines before them.
 */
#include "agent/preview/StepSources.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "support/PreviewSteps.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QCoro/QCoroTimer>

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

// The source stage of one step over real folders: a home, an open folder
// "Job" in it, and what the plan so far left in `run`.
class StepSourcesTest : public test::TempFolderTest {
protected:
    // The home folder has to exist before `context` is built from its URL; "Job" is then created
    // inside it.
    StepSourcesTest() : context(fileURL(temp.folder(u"home"_s)))
    {
        context.current = folder(u"home/Job"_s);
        context.now = QDateTime::currentDateTimeUtc();
        // The simulated folder starts equal to the open one. Tests later move `here` alone, so
        // `context.current` stays "Job" while the plan looks elsewhere.
        run.simulation.here = context.current;
    }

    QUrl file(const QString& relative) const { return fileURL(temp.file(relative)); }
    QUrl folder(const QString& relative) const { return fileURL(temp.folder(relative)); }
    // A file last changed `ago` before now.
    QUrl dated(const QString& relative, std::chrono::seconds ago) const
    {
        // The file has to be created before its times are set, because utimensat changes an
        // existing entry and creates none.
        const QUrl url = file(relative);
        const qint64 when = QDateTime::currentSecsSinceEpoch() - ago.count();
        // The first entry is the access time and the second the modification time; both get the
        // same whole second, with no nanoseconds.
        const timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, nativePath(url).constData(), times, 0);
        return url;
    }

    // The step's preview as the source stage leaves it; `steps` is the
    // plan, the step alone by default.
    Preview sourced(const Step& step, QList<Step> steps = {})
    {
        // An empty list stands for a plan of this one step, so a truly empty plan cannot be passed
        // through here.
        if (steps.isEmpty())
            steps = {step};
        // A new preview for each call keeps a problem or warning from an earlier call out of the
        // next expectation.
        Preview preview(step);
        test::runTask(resolveSources(step, steps, context, run, preview));
        return preview;
    }

    // Both members live as long as one test: googletest builds a new fixture for each, but several
    // `sourced` calls in a test share them.
    Context context;
    PreviewRun run;
};

// Keeps the order of the list, so a comparison checks order as well as names without spelling out
// temporary paths.
QStringList names(const QList<QUrl>& urls)
{
    QStringList named;
    for (const QUrl& url : urls)
        named.append(lastPathComponent(url));
    return named;
}

using test::stepOf;

TEST_F(StepSourcesTest, TheSelectionIsWhatStillExistsAsThePlanLeavesIt)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const Step select = stepOf(Tool::select, Source::selection);

    // With nothing selected and nothing noted as gone, the empty result is a problem the user has
    // to hear about.
    Preview preview = sourced(select);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.problem, u"Nothing is selected."_s);

    context.selection = {a, b};
    EXPECT_EQ(sourced(select).targets, (QList<QUrl>{a, b}));
    // Trashed by an earlier step: no targets, and no problem either.
    run.simulation.noteGone(a);
    // The selection still lists two files here, which sets this case apart from the empty
    // selection above, although both end with no targets.
    run.simulation.noteGone(b);
    preview = sourced(select);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_FALSE(preview.problem);
}

TEST_F(StepSourcesTest, ThePreviousFilesAreMissedOnlyBeforeAnyStepWorkedOnFiles)
{
    const Step move = stepOf(Tool::move, Source::previous);
    // Neither flag is set and nothing was handed on, so "previous" refers to nothing.
    EXPECT_EQ(sourced(move).problem, u"There are no files from the previous step."_s);

    // Once a step has worked on files, an empty handover is a valid result and no longer a
    // problem.
    run.earlierWork = true;
    Preview preview = sourced(move);
    EXPECT_FALSE(preview.problem);
    EXPECT_TRUE(preview.targets.isEmpty());

    // What a check hands on is known only after it ran.
    run.earlierWork = false;
    run.afterCheck = true;
    preview = sourced(move);
    EXPECT_FALSE(preview.problem);
    // The state is copied from the run to the preview, so later stages can word the step as not
    // yet known.
    EXPECT_TRUE(preview.afterCheck);

    const QUrl kept = file(u"home/Job/kept.jpg"_s);
    // The first URL is only composed, never created, so it drops out as missing from disk;
    // `kept.jpg` stays although `afterCheck` is still set.
    run.previousOutputs = {fileURL(temp / u"home/Job/gone.jpg"_s), kept};
    EXPECT_EQ(sourced(move).targets, QList<QUrl>{kept});
}

TEST_F(StepSourcesTest, ALinkStepNamingAFolderTakesThatFolderWhateverItsSource)
{
    const QUrl renders = folder(u"home/Job/Renders"_s);
    const QUrl selected = file(u"home/Job/a.jpg"_s);
    // Two sidebar places share the last component "Archive", and neither lies in the open folder,
    // so the name alone cannot decide between them.
    const QUrl first = folder(u"Volumes/One/Archive"_s);
    const QUrl second = folder(u"Volumes/Two/Archive"_s);
    context.selection = {selected};
    context.places = {first, second};
    // Builds a link step whose source is the selection but which also names a folder; `loose`
    // decides whether an unmatched name may fall back to that selection.
    const auto link = [](const QString& name, bool loose) {
        Step step = stepOf(Tool::copyLink, Source::selection);
        step.options.linkFolder = name;
        step.options.linkFolderLoose = loose;
        return step;
    };

    // The source was the selection; the link is for the folder alone.
    Preview preview = sourced(link(u"renders"_s, false));
    // "renders" finds "Renders", so letter case is ignored. The expected URL needs the directory
    // flag because the resolved folder carries it.
    EXPECT_EQ(preview.targets, QList<QUrl>{withDirectoryFlag(renders, true)});
    EXPECT_FALSE(preview.problem);

    // Two matches give a problem instead of the first match, and the selected file is not used as
    // a substitute.
    preview = sourced(link(u"Archive"_s, false));
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.problem, u"There are 2 folders called “Archive” in the sidebar — select the one you mean, "
                               "then ask again."_s);

    preview = sourced(link(u"Finals"_s, true));
    EXPECT_EQ(preview.targets, QList<QUrl>{selected});
    EXPECT_EQ(preview.warning, u"No folder called “Finals” here or in the sidebar — the link is for the selected "
                               "items instead."_s);
    // The loose fallback needs something to fall back on: with the selection empty, the same step
    // turns from a warning into a problem.
    context.selection.clear();
    preview = sourced(link(u"Finals"_s, true));
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.problem, u"There's no folder “Finals” here or in the sidebar — open it or select it, then "
                               "ask again."_s);
}

TEST_F(StepSourcesTest, TheVideoJustDownloadedIsTheNewestRecentOneHereElseTheOnlyOneInDownloads)
{
    Step share = stepOf(Tool::share, Source::selection);
    share.options.downloadedVideo = true;
    // At 72 hours this video is too old to count as recent; the ones of 5 minutes and 2 hours both
    // count, and the newer is taken.
    dated(u"home/Job/old.mov"_s, 72h);
    const QUrl newest = dated(u"home/Job/cut.mov"_s, 5min);
    dated(u"home/Job/earlier.mp4"_s, 2h);
    Preview preview = sourced(share);
    EXPECT_EQ(preview.targets, QList<QUrl>{newest});
    EXPECT_EQ(preview.warning, u"Nothing is selected — taking “cut.mov”, the newest video in “Job”."_s);

    // Nothing recent in the open folder: the only recent video in Downloads.
    run.simulation.here = folder(u"home/Quiet"_s);
    dated(u"home/Quiet/old.mov"_s, 72h);
    // Creating the file also provides the home's Downloads folder, which is consulted only after
    // the open folder yields nothing recent.
    const QUrl download = dated(u"home/Downloads/talk.mp4"_s, 30min);
    dated(u"home/Downloads/older.mp4"_s, 96h);
    preview = sourced(share);
    EXPECT_EQ(preview.targets, QList<QUrl>{download});
    EXPECT_EQ(preview.warning, u"Nothing is selected — taking “talk.mp4”, the only recent video in Downloads."_s);

    // Downloads now holds two recent videos, 10 and 30 minutes old. Unlike in the open folder, the
    // newest is not picked there; the step asks instead.
    dated(u"home/Downloads/second.mov"_s, 10min);
    preview = sourced(share);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.problem,
              u"Which file? I can't tell which video was downloaded — select it, or say its name."_s);
}

TEST_F(StepSourcesTest, ANamedFolderIsLookedInUnlessItIsOpenOrAnotherStepFillsIt)
{
    const QUrl here = file(u"home/Job/here.png"_s);
    const QUrl rendered = file(u"home/Job/Renders/frame.png"_s);
    const Step trash = stepOf(Tool::trash, Source::match, [](Step& s) { s.inside = u"renders"_s; });
    // The name is in other letters than the trash step's "renders", so the comparison between
    // steps has to ignore case as well.
    Step move = stepOf(Tool::move, Source::selection, [](Step& s) { s.inside = u"RENDERS"_s; });

    EXPECT_EQ(sourced(trash).targets, QList<QUrl>{rendered});
    // Another step puts files into a folder of that name: it names where
    // they go, not where to look.
    EXPECT_EQ(names(sourced(trash, {move, trash}).targets), (QStringList{u"here.png"_s, u"Renders"_s}));
    // The open folder is itself the one named.
    run.simulation.here = folder(u"home/Job/Renders"_s);
    EXPECT_EQ(sourced(trash).targets, QList<QUrl>{rendered});

    run.simulation.here = context.current;
    // A named folder that does not exist stops the step; falling back to the open folder would put
    // files in the Trash that nobody named.
    const Step missing = stepOf(Tool::trash, Source::match, [](Step& s) { s.inside = u"Selects"_s; });
    Preview preview = sourced(missing);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.problem, u"There's no folder “Selects” here."_s);

    // With no folder at all, a match has no place to start, even though `context.current` is still
    // set.
    run.simulation.here.reset();
    preview = sourced(stepOf(Tool::select, Source::match));
    EXPECT_EQ(preview.problem, u"Open a folder first — there's nowhere to look."_s);
}

TEST_F(StepSourcesTest, TakingAllItemsIsSaidWithTheCountBeforeExclusionsButNotForOrganize)
{
    // Ten pictures and the two .tmp files below make the 12 items that the warnings count.
    for (int index = 1; index <= 10; ++index)
        file(u"home/Job/Raw/shot%1.jpg"_s.arg(index));
    file(u"home/Job/Raw/a.tmp"_s);
    file(u"home/Job/Raw/b.tmp"_s);
    run.simulation.here = folder(u"home/Job/Raw"_s);

    Preview preview = sourced(Step(Tool::select));
    EXPECT_EQ(preview.targets.size(), 12);
    EXPECT_EQ(preview.warning, u"All 12 items in “Raw”."_s);

    EXPECT_FALSE(sourced(Step(Tool::organize)).warning);

    Step files = Step(Tool::trash);
    // Asking for files alone still counts as taking everything. The exclusion leaves 10 of 12
    // targets, but the warning keeps the 12.
    files.match.kinds = {Kind::file};
    files.match.excludeNames = {u"*.tmp"_s};
    preview = sourced(files);
    EXPECT_EQ(preview.targets.size(), 10);
    EXPECT_EQ(preview.warning, u"All 12 items in “Raw”."_s);

    Step one = Step(Tool::select);
    // A name is a real condition, so the step no longer takes all items and nothing is announced.
    one.match.names = {u"shot1.jpg"_s};
    EXPECT_FALSE(sourced(one).warning);

    // A tool window on nothing looks at nothing.
    preview = sourced(stepOf(Tool::openTool, Source::none));
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(preview.warning);
}

TEST_F(StepSourcesTest, TheIndexIsSearchedByDescriptionAndNamesThenMatchedOnTheRest)
{
    const QUrl red = file(u"elsewhere/red car.jpg"_s);
    const QUrl clip = file(u"elsewhere/red car.mov"_s);
    const QUrl trashed = file(u"home/Job/car.jpg"_s);
    const QUrl missing = fileURL(temp / u"elsewhere/gone.jpg"_s);
    // The searcher holds this list by reference, so clearing it later changes the next answer
    // without a new searcher.
    QList<QUrl> answer{red, clip, trashed, missing};
    QStringList asked;
    context.tools.searcher = [&](QString phrase) -> QCoro::Task<QList<QUrl>> {
        asked.append(phrase);
        // The pause makes the search really suspend, so the stage has to wait for the answer and
        // cannot count on an immediate one.
        co_await QCoro::sleepFor(1ms);
        co_return answer;
    };
    run.simulation.noteGone(trashed);

    Step search = stepOf(Tool::select, Source::match, [](Step& s) {
        s.scope = Scope::index;
        s.match.description = u"red car"_s;
        s.match.kinds = {Kind::image};
        s.match.subfolders = true;
        // No such folder exists. In a folder search that would be a problem, but a search of the
        // index pays no attention to it.
        s.inside = u"Nowhere"_s;
    });
    Preview preview = sourced(search);
    // One of four answers is left: the .mov is no image, `car.jpg` was noted as gone, and
    // `gone.jpg` was never on disk.
    EXPECT_EQ(preview.targets, QList<QUrl>{red});
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(preview.warning);

    // Names join the search phrase after the description, giving "red car a b"; the kinds never
    // appear in it and only filter the answer.
    search.match.names = {u"a"_s, u"b"_s};
    search.match.kinds.clear();
    answer.clear();
    preview = sourced(search);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_FALSE(preview.problem);
    // Two entries for two calls also show that each step asks the index once.
    EXPECT_EQ(asked, (QStringList{u"red car"_s, u"red car a b"_s}));

    // This local hides the helper function `names` for the rest of the test.
    Match names;
    names.names = {u"a"_s, u"b"_s};
    EXPECT_EQ(indexQuery(names), u"a b"_s);
    EXPECT_EQ(indexQuery(Match()), QString());

    // An empty function means there is no index, which is reported as a problem, unlike a search
    // that found nothing.
    context.tools.searcher = nullptr;
    preview = sourced(search);
    EXPECT_EQ(preview.problem, u"The visual index isn't available."_s);
}

} // namespace
} // namespace tarnwick::Agent
