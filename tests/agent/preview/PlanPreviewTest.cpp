/*
 * Runs previewPlan over lists of steps in a real temporary folder and checks the preview that
 * comes back for each step: what it would act on, what it hands on, and what it skips, refuses or
 * asks to confirm. A test first fills the shared context and creates its files, then calls
 * previewed, which runs the plan and checks that the folder tree is unchanged. Steps with
 * Source::previous show how the outputs of one step become the targets of the next. The last tests
 * cover the limit on a deep listing and the thread a listing runs on.
 */
#include "agent/preview/PlanPreview.h"
#include "agent/preview/TargetDescriptions.h"
#include "platform/files/NativePath.h"
#include "support/FolderTree.h"
#include "support/LockingFaults.h"
#include "support/PresentChecker.h"
#include "support/PreviewSteps.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The tail of the skipped line for tag and comment steps; a test puts the count before it, as in
// "1 link" or "2 links".
const QString kLinksSkipped = u" (tags and comments would land on the original, which can be outside this folder)"_s;

using test::LockingFaults;

// Plans previewed over real folders: a home with the open folder "Job" in
// it. Every preview must leave every file as it found it.
class PlanPreviewTest : public test::TempFolderTest {
protected:
    // The base class is built first, so temp can already make folders in this initializer. The
    // open folder must lie inside home, because the tests write their paths as home/Job.
    PlanPreviewTest() : context(fileURL(temp.folder(u"home"_s)))
    {
        context.current = fileURL(temp.folder(u"home/Job"_s));
        context.now = QDateTime::currentDateTimeUtc();
        // Present, so a share step's problem is the frame's own.
        context.tools.sharer = [](QList<QUrl>, std::optional<ShareDestination>) -> QCoro::Task<StepResult<QString>> {
            // ADD_FAILURE records the failure and goes on. FAIL would expand to a plain return,
            // which a coroutine does not allow, and the caller still needs a result.
            ADD_FAILURE() << "the preview shared";
            co_return StepResult<QString>::failed(QString());
        };
    }

    QUrl file(const QString& relative, const QByteArray& content = {}) const
    {
        return fileURL(temp.file(relative, content));
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
    // The target is stored as given and need not exist, which is how the dangling links are made.
    // A failed ASSERT ends this helper only, not the test that called it.
    void link(const QString& target, const QString& relative) const
    {
        ASSERT_EQ(::symlink(nativePath(target).constData(), nativePath(temp / relative).constData()), 0);
    }

    // Runs the plan to its end and checks the two rules that hold for the plans passed here: the
    // tree is the same before and after, and there is one preview for each step. ASSERT cannot be
    // used in a function that returns a value, so a wrong count does not stop the test; callers
    // check the size themselves or use value with a fallback before they read a preview.
    QList<Preview> previewed(const QList<Step>& steps)
    {
        const QStringList before = test::tree(temp.path());
        QList<Preview> previews = test::runTask(previewPlan(steps, context));
        EXPECT_EQ(test::tree(temp.path()), before);
        EXPECT_EQ(previews.size(), steps.size());
        return previews;
    }

    // Each test gets a new fixture object, so what one test sets here does not reach the next.
    // Within a test it keeps its values from one previewed call to the next.
    Context context;
};

using test::stepOf;

TEST_F(PlanPreviewTest, NoStepsNoPreviewsAndAFirstPreviousStepTakesTheLastResult)
{
    EXPECT_TRUE(previewed({}).isEmpty());

    const Step move = stepOf(Tool::move, Source::previous);
    // The fallback keeps a missing preview from being an out-of-range read; the checks below then
    // fail in the ordinary way.
    Preview preview = previewed({move}).value(0, Preview(move));
    EXPECT_EQ(preview.problem, u"There are no files from the previous step."_s);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_TRUE(preview.outputs.isEmpty());
    EXPECT_FALSE(preview.confirm);

    const QUrl last = file(u"home/Out/cut.mov"_s);
    // gone.mov is never created, so of the two remembered files only cut.mov is left as a target.
    context.lastResult = {url(u"home/Out/gone.mov"_s), last};
    preview = previewed({move}).value(0, Preview(move));
    EXPECT_FALSE(preview.problem);
    EXPECT_EQ(preview.targets, QList<QUrl>{last});
    EXPECT_EQ(preview.confirm, u"“them” are the files of the previous command"_s);
}

TEST_F(PlanPreviewTest, AMoveOfThePreviousStepTakesWhatTheSelectHandsOn)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl locked = file(u"home/Job/locked.jpg"_s);
    file(u"home/Job/c.png"_s);
    // Has to be in scope while the plan is previewed, since the locked file is told from the
    // others by this fault and not by anything on disk.
    const LockingFaults faults(localPath(locked));
    context.other = fileURL(temp.folder(u"home/Out"_s));
    const Step select = stepOf(Tool::select, Source::match, [](Step& s) { s.match.names = {u"*.jpg"_s}; });
    const Step move = stepOf(Tool::move, Source::previous, [](Step& s) { s.place = VoiceCommand::Place::otherPane; });
    const QList<Preview> previews = previewed({select, move});
    ASSERT_EQ(previews.size(), 2);
    // The select hands on the locked file too; being locked matters only to the step that would
    // move it. c.png is left out by the pattern.
    EXPECT_EQ(previews[0].outputs, (QList<QUrl>{a, b, locked}));
    // All three arrive; the move leaves the locked one where it is.
    EXPECT_EQ(previews[1].targets, (QList<QUrl>{a, b}));
    EXPECT_EQ(previews[1].locked, QList<QUrl>{locked});
    // These are the paths the files would have after the move. Nothing is moved, so they are built
    // with url and do not exist.
    EXPECT_EQ(previews[1].outputs, (QList<QUrl>{url(u"home/Out/a.jpg"_s), url(u"home/Out/b.jpg"_s)}));
    EXPECT_FALSE(previews[1].problem);
}

TEST_F(PlanPreviewTest, AFailingMiddleStepStillLeavesThreePreviews)
{
    file(u"home/Job/a.png"_s);
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    const QList<Preview> previews = previewed({
        stepOf(Tool::select, Source::match, [](Step& s) { s.match.names = {u"*.png"_s}; }),
        stepOf(Tool::share, Source::selection),
        stepOf(Tool::select, Source::match, [](Step& s) { s.match.names = {u"*.txt"_s}; }),
    });
    ASSERT_EQ(previews.size(), 3);
    EXPECT_FALSE(previews[0].problem);
    // The selection is empty, so this step fails by itself. The select after it makes its own
    // match in the open folder and does not depend on what the share hands on.
    EXPECT_EQ(previews[1].problem, u"Nothing is selected."_s);
    EXPECT_FALSE(previews[2].problem);
    EXPECT_EQ(previews[2].targets, QList<QUrl>{notes});
}

TEST_F(PlanPreviewTest, AStepNamingALinkedFolderIsRefusedAndHandsOnNothing)
{
    file(u"Elsewhere/Renders/frame.png"_s);
    file(u"home/Job/a.png"_s);
    link(temp / u"Elsewhere/Renders"_s, u"home/Job/Renders"_s);
    // Renders is found inside the open folder, but it is a link whose target lies outside home.
    // The frame.png behind it must not turn up as a target.
    const Step trash = stepOf(Tool::trash, Source::match, [](Step& s) { s.inside = u"Renders"_s; });
    const QList<Preview> previews = previewed({trash, stepOf(Tool::select, Source::previous)});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].problem, u"“Renders” is a link to a folder elsewhere ("_s + temp / u"Elsewhere/Renders"_s
                                       + u"). Open that folder in a pane and ask again — I don't act through links."_s);
    EXPECT_TRUE(previews[0].targets.isEmpty());
    EXPECT_TRUE(previews[0].outputs.isEmpty());
    EXPECT_TRUE(previews[1].targets.isEmpty());
    // The select receives an empty list and reports no problem of its own, so the refusal appears
    // on the trash step alone.
    EXPECT_FALSE(previews[1].problem);

    // The Renders link is still in the open folder for these. The refusal does not come when the
    // step names no folder or when the tool is open, and it does not replace a problem the step
    // already has.
    const struct {
        const char* what;
        Step step;
        std::optional<QString> problem;
    } others[] = {
        {"no folder named", stepOf(Tool::trash, Source::match), std::nullopt},
        {"an open step", stepOf(Tool::open, Source::none, [](Step& s) { s.inside = u"Renders"_s; }), std::nullopt},
        {"a problem already", stepOf(Tool::share, Source::selection, [](Step& s) { s.inside = u"Renders"_s; }),
         u"Nothing is selected."_s},
    };
    for (const auto& other : others)
        EXPECT_EQ(previewed({other.step}).value(0, Preview(other.step)).problem, other.problem) << other.what;
}

TEST_F(PlanPreviewTest, TagStepsDropLinksFromTargetsAndOutputsAndMovesKeepThem)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl c = file(u"home/Job/c.png"_s);
    temp.folder(u"Elsewhere"_s);
    // Three kinds of link: one to a file beside it, one to a folder outside home, and one to a
    // path where nothing exists.
    link(temp / u"home/Job/a.jpg"_s, u"home/Job/a link.jpg"_s);
    link(temp / u"Elsewhere"_s, u"home/Job/folder link"_s);
    link(temp / u"home/Job/nothing"_s, u"home/Job/dangling"_s);
    const QUrl fileLink = url(u"home/Job/a link.jpg"_s);
    const QUrl folderLink = url(u"home/Job/folder link"_s);
    const QUrl dangling = url(u"home/Job/dangling"_s);

    // Five items with two links among them, one of them dangling: three remain, in the order of
    // the selection, and the skipped line counts two.
    context.selection = {a, fileLink, b, dangling, c};
    Preview tag = previewed({stepOf(Tool::tag, Source::selection)}).value(0, Preview(Step(Tool::tag)));
    EXPECT_EQ(tag.targets, (QList<QUrl>{a, b, c}));
    EXPECT_EQ(tag.outputs, (QList<QUrl>{a, b, c}));
    // Calling last on an empty list is not allowed, so the test has to stop here if nothing was
    // skipped.
    ASSERT_FALSE(tag.skipped.isEmpty());
    EXPECT_EQ(tag.skipped.last(), u"2 links"_s + kLinksSkipped);

    context.selection = {folderLink, a};
    tag = previewed({stepOf(Tool::comment, Source::selection)}).value(0, Preview(Step(Tool::comment)));
    EXPECT_EQ(tag.targets, QList<QUrl>{a});
    EXPECT_EQ(tag.skipped, QStringList{u"1 link"_s + kLinksSkipped});

    // All three links are in this selection. A move keeps the five items as they are and has no
    // skipped line.
    context.selection = {a, fileLink, b, dangling, folderLink};
    context.other = fileURL(temp.folder(u"home/Out"_s));
    const Step toOther = stepOf(Tool::move, Source::selection, [](Step& s) { s.place = VoiceCommand::Place::otherPane; });
    const Preview move = previewed({toOther}).value(0, Preview(toOther));
    EXPECT_EQ(move.targets, context.selection);
    EXPECT_TRUE(move.skipped.isEmpty());
}

// The tag step learns from the match's own listing which of the files handed
// on are links (a dangling one among them), and the tag after a second
// match, in another folder, from that match's listing.
TEST_F(PlanPreviewTest, FilesAMatchHandsOnAreToldLinksFromWhatItsListingRead)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    file(u"home/Job/c.png"_s);
    link(temp / u"home/Job/a.jpg"_s, u"home/Job/a link.jpg"_s);
    link(temp / u"home/Job/nothing.jpg"_s, u"home/Job/dangling.jpg"_s);
    const QUrl fileLink = url(u"home/Job/a link.jpg"_s);
    const QUrl dangling = url(u"home/Job/dangling.jpg"_s);
    const Step select = stepOf(Tool::select, Source::match, [](Step& s) { s.match.names = {u"*.jpg"_s}; });
    const Step tag = stepOf(Tool::tag, Source::previous, [](Step& s) { s.tag = u"Red"_s; });

    QList<Preview> previews = previewed({select, tag});
    ASSERT_EQ(previews.size(), 2);
    // Compared as a set, because the order in which the match lists the files is not what is
    // tested here.
    const QSet<QUrl> matched(previews[0].outputs.cbegin(), previews[0].outputs.cend());
    EXPECT_EQ(matched, (QSet<QUrl>{a, b, fileLink, dangling}));
    EXPECT_EQ(QSet<QUrl>(previews[1].targets.cbegin(), previews[1].targets.cend()), (QSet<QUrl>{a, b}));
    // This one compares lists, so the tag step must hand on its files in the same order as its
    // targets.
    EXPECT_EQ(previews[1].outputs, previews[1].targets);
    ASSERT_FALSE(previews[1].skipped.isEmpty());
    EXPECT_EQ(previews[1].skipped.last(), u"2 links"_s + kLinksSkipped);

    const QUrl other = file(u"home/Job/Other/d.jpg"_s);
    link(temp / u"home/Job/Other/d.jpg"_s, u"home/Job/Other/d link.jpg"_s);
    const Step inOther = stepOf(Tool::select, Source::match, [](Step& s) {
        s.match.names = {u"*.jpg"_s};
        s.inside = u"Other"_s;
    });
    const Step tagInOther = stepOf(Tool::tag, Source::previous, [](Step& s) { s.tag = u"Red"_s; });
    // The first match holds two links and the second one. The last tag must see only what the
    // second match handed on: d.jpg as its target and one link skipped. Links or files carried
    // over from the first match would change both.
    previews = previewed({select, tag, inOther, tagInOther});
    ASSERT_EQ(previews.size(), 4);
    EXPECT_EQ(previews[3].targets, QList<QUrl>{other});
    ASSERT_FALSE(previews[3].skipped.isEmpty());
    EXPECT_EQ(previews[3].skipped.last(), u"1 link"_s + kLinksSkipped);
}

TEST_F(PlanPreviewTest, APreflightStepNamingItsProfileInItsDescriptionChecksAgainstIt)
{
    const QUrl clip = file(u"home/Job/clip.mp4"_s);
    context.tools.profiles = {u"TV"_s, u"Meta Reels 9:16"_s, u"TikTok 9:16"_s};
    context.tools.checker = test::presentChecker();
    const auto described = [](Tool tool, const QString& description) {
        Step step(tool);
        step.match.description = description;
        return step;
    };

    // The word is part of just one of the three profile names and differs from it in case. The
    // step in the preview is therefore not the step passed in: against gets the full name and the
    // description is emptied.
    Preview preview = previewed({described(Tool::preflight, u"reels"_s)}).value(0, Preview(Step(Tool::preflight)));
    EXPECT_EQ(preview.step.against, u"Meta Reels 9:16"_s);
    EXPECT_TRUE(preview.step.match.description.isEmpty());
    // The description no longer asks what the pictures show.
    EXPECT_FALSE(preview.problem);
    EXPECT_EQ(preview.targets, QList<QUrl>{clip});

    // Neither step is rewritten: the first text fits no profile name, and the second would fit one
    // but belongs to a tool other than preflight.
    const struct {
        Step step;
    } unchanged[] = {{described(Tool::preflight, u"sunsets"_s)}, {described(Tool::brandCheck, u"reels"_s)}};
    for (const auto& c : unchanged) {
        preview = previewed({c.step}).value(0, Preview(c.step));
        EXPECT_EQ(preview.step, c.step);
    }
    // A profile already named wins over the description. The whole step is compared, so the
    // description must be kept as well.
    Step named = described(Tool::preflight, u"reels"_s);
    named.against = u"TV"_s;
    EXPECT_EQ(previewed({named}).value(0, Preview(named)).step, named);
}

TEST_F(PlanPreviewTest, CloudOnlyFilesAreCountedOnceAcrossStepsAndEveryStepIsClosed)
{
    const QUrl drive = fileURL(temp.folder(u"home/GoogleDrive-me"_s));
    const QUrl first = file(u"home/GoogleDrive-me/cut.mov"_s, "12345");
    const QUrl second = file(u"home/GoogleDrive-me/take.mov"_s, "123");
    const QUrl local = file(u"home/Job/local.mov"_s);
    context.cloudDisks = {{drive, u"Google Drive"_s, std::nullopt}};
    // Stands in for the file system's own answer: whatever lies under the drive folder counts as
    // cloud-only, though the files are really on disk with the sizes written above.
    context.dataless = [drive](const QUrl& url) { return localPath(url).startsWith(localPath(drive)); };
    context.selection = {first, second, local};

    const QList<Preview> previews = previewed({
        stepOf(Tool::copy, Source::selection),
        stepOf(Tool::compress, Source::selection),
        stepOf(Tool::move, Source::previous),
    });
    ASSERT_EQ(previews.size(), 3);
    ASSERT_TRUE(previews[0].cloudOnly);
    // cut.mov has 5 bytes and take.mov 3, which makes 8. local.mov lies outside the drive and is
    // not counted.
    EXPECT_EQ(previews[0].cloudOnly->count, 2);
    EXPECT_EQ(previews[0].cloudOnly->bytes, 8);
    EXPECT_EQ(previews[0].cloudOnly->disk, u"Google Drive"_s);
    // The compress step has the same selection, but the copy before it has already counted both
    // cloud files. The move gets those files again from the compress step and has nothing new to
    // count either.
    EXPECT_FALSE(previews[1].cloudOnly);
    EXPECT_FALSE(previews[2].cloudOnly);
    // Each step is closed by the loop: its outputs, cloud-only estimate and
    // line are written whatever its tool did.
    for (const Preview& preview : previews)
        EXPECT_EQ(preview.confirm, targetDescription(preview, context));
    EXPECT_EQ(previews[0].outputs.size(), 2); // the copies; the local file is in the open folder already
    // The compress step hands on the files it was given, which is why the move after it meets the
    // same three.
    EXPECT_EQ(previews[1].outputs, context.selection);
    EXPECT_EQ(previews[0].confirm, previews[0].cloudOnly->note());
    EXPECT_FALSE(previews[1].confirm);
}

TEST_F(PlanPreviewTest, ADeepMatchTakesTheFirstTwentyThousandItems)
{
    // 25 folders, part00 to part24, with 1000 files each make 25000 files, enough to pass the
    // limit of 20000.
    for (int part = 0; part < 25; ++part) {
        const QString folder = temp.folder(u"home/Job/Deep/part%1"_s.arg(part, 2, 10, QChar(u'0')));
        for (int index = 0; index < 1000; ++index)
            ::close(::creat(nativePath(folder + u"/f%1.jpg"_s.arg(index)).constData(), 0644));
    }
    context.current = url(u"home/Job/Deep"_s);
    Step deep(Tool::select);
    deep.match.subfolders = true;
    Step shallow(Tool::select);
    // Runs the task directly and not through previewed, so the tree is not read and compared
    // before and after this plan.
    const QList<Preview> previews = test::runTask(previewPlan({deep, shallow}, context));
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].targets.size(), 20000);
    EXPECT_EQ(previews[0].warning, u"All 20000 items in “Deep”."_s);
    // Without subfolders the same folder holds just the 25 part folders. The deep step's cut
    // listing does not affect this one.
    EXPECT_EQ(previews[1].targets.size(), 25);
}

// Stops the first listing of `folder` until the main thread has turned its
// event loop, and notes on which thread the listing ran.
class ListingWitness : public FileSystemFaults {
public:
    explicit ListingWitness(QString folder) : folder_(std::move(folder)) {}

    // Returns 0, meaning no error, on every path, so the listing itself goes on as usual and is
    // only delayed.
    int error(Call call, const QString& path) override
    {
        // The exchange must come last: it runs only for a listing of the watched folder, so other
        // calls do not set the flag. It gives back the old value, so a second listing of that
        // folder passes without waiting.
        if (call != Call::list || path != folder_ || listed.exchange(true))
            return 0;
        offMainThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        // Queued, so it runs only when the main thread gets back to its event loop. Were this
        // listing on the main thread, the wait below would block that loop and turned would stay
        // false until the limit.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { turned = true; }, Qt::QueuedConnection);
        // Without a limit, a main thread that never turns its loop would hang the test; after ten
        // seconds the listing goes on and the test's check of turned fails.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!turned && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }

    // Atomic because the listing thread and the main thread both use these flags without a lock.
    std::atomic<bool> listed = false;
    std::atomic<bool> offMainThread = false;
    std::atomic<bool> turned = false;

private:
    QString folder_;
};

TEST_F(PlanPreviewTest, TheFolderIsListedOffTheMainThreadWhileItsEventLoopTurns)
{
    const QUrl photo = file(u"home/Job/a.jpg"_s);
    // The path must equal the one the listing is called with, character for character, or the
    // witness takes no notice of it.
    const ListingWitness witness(temp / u"home/Job"_s);
    const QList<Preview> previews = previewed({Step(Tool::select)});
    // Checked first because the other two flags stay false when the watched folder was never
    // listed, which would look like a threading failure.
    EXPECT_TRUE(witness.listed);
    EXPECT_TRUE(witness.offMainThread);
    EXPECT_TRUE(witness.turned);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].targets, QList<QUrl>{photo});
}

} // namespace
} // namespace tarnwick::Agent
