/*
 * Runs the copy-link preview on a temporary folder tree and checks the links it lists, the
 * sentences it shows and the files it hands to the next step. One fixture builds the ToolStage by
 * hand, so a test fills context and run first and then passes the targets in; the other goes
 * through previewPlan, where a folder named in the step has to be resolved before it can be
 * linked. Both fixtures' helpers compare the tree before and after the run, which holds the
 * preview to leaving the disk alone, so a test makes its files before calling them.
 */
#include "agent/preview/CopyLinkPreview.h"
#include "agent/preview/PlanPreview.h"
#include "platform/mounts/MountTable.h"
#include "remote/lucidlink/LucidLink.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

// Ends the summaries that name one file, folder or source. Summaries that count links end in “·
// nothing is uploaded” instead and are written out in full.
const QString kNothingUploaded = u" — nothing is uploaded"_s;
// Compared as the whole warning when an upload is reused, and searched for as a part of the
// warning when it must not be.
const QString kReused = u"Reuses the link of an earlier upload — anyone with the link can open it."_s;

class CopyLinkPreviewTest : public test::ToolStageTest {
protected:
    // A file last changed `ago` before now.
    QUrl dated(const QString& relative, std::chrono::seconds ago) const
    {
        // The file has to exist before its time can be set, and writing it afterwards would move
        // the time to now again.
        const QUrl url = file(relative, "x");
        const qint64 when = QDateTime::currentSecsSinceEpoch() - ago.count();
        // The first entry is the access time and the second the modification time. With `ago` at
        // 1h both become now minus 3600 seconds, with no nanoseconds.
        const timespec times[2] = {{when, 0}, {when, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, nativePath(url).constData(), times, 0), 0);
        return url;
    }

    // Ages here count back from context.now, while dated() counts back from the system clock. The
    // reuse cases compare the two, so context.now has to stay close to real time.
    SharedItem upload(const QList<QUrl>& files, std::chrono::seconds ago, const QString& link) const
    {
        QStringList paths;
        for (const QUrl& file : files)
            paths.append(file.toLocalFile());
        // The title is “2 items” whatever the number of files; no expectation reads it.
        return {QUuid::createUuid(), u"2 items"_s, link, context.now.addSecs(-ago.count()), u"Drive"_s, paths};
    }

    // The step's preview with the LucidLink volumes of `table`; none by default.
    Previewed linked(const Step& step, const QList<QUrl>& targets, const QList<MountEntry>& table = {},
                     bool afterCheck = false)
    {
        // Taken before the stage exists, so anything the preview creates, renames or removes shows
        // up as a difference below.
        const QStringList before = test::tree(temp.path());
        Preview preview(step);
        // Set by hand because previewCopyLink is called directly, without the plan stage that
        // would find the targets.
        preview.targets = targets;
        preview.afterCheck = afterCheck;
        const PictureMatcher matcher;
        const ProgressReporter progress;
        ToolStage stage{step, preview, run, context, matcher, progress};
        // The lookup answers from the given table instead of the machine's own mounts, so the
        // result doesn't depend on where the tests run. The table is captured by value and lives
        // as long as the lookup does.
        HandedOn handed = test::runTask(
            previewCopyLink(stage, [table](const QUrl& file) { return LucidLink::mountPoint(file, table); }));
        EXPECT_EQ(test::tree(temp.path()), before);
        // The preview may be moved out only now: the stage has been writing its results into it
        // until runTask returned.
        return {std::move(preview), std::move(handed)};
    }

    // A mount table in which `folder` is a LucidLink filespace.
    static QList<MountEntry> lucidAt(const QString& folder)
    {
        // Both rows of the table carry the folder's real device number, so a device with major 8
        // and minor 1 is written as 8:1.
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        const QByteArray device =
            QByteArray::number(major(status.st_dev)) + ':' + QByteArray::number(minor(status.st_dev));
        // Two mountinfo rows: an ext4 root with id 22 and, as its child, the LucidLink mount at
        // `folder`. A file in the folder lies below both mount points, so the deeper one has to
        // win for it to count as being on a filespace. Fields are split at spaces and the path
        // goes in unescaped, so `folder` must not contain one.
        return parseMountTable("22 1 " + device + " / / rw - ext4 /dev/sda1 rw\n"
                               "90 22 " + device + " / " + QFile::encodeName(folder)
                               + " rw - fuse.lucidfs lucid rw\n");
    }

    static Step linkStep(Source source) { return test::stepOf(Tool::copyLink, source); }
};

TEST_F(CopyLinkPreviewTest, AFileWithALucidLinkGetsItAndTheServiceIsAskedOnceForTheTargets)
{
    const QUrl cut = file(u"home/Job/cut.mov"_s, "c");
    QList<QList<QUrl>> asked;
    // The list is taken by value so that it stays valid in the coroutine. `asked` is captured by
    // reference and belongs to the test, which outlasts the run.
    context.tools.lucidLinks = [&asked](QList<QUrl> files) -> QCoro::Task<QHash<QUrl, QString>> {
        asked.append(files);
        QHash<QUrl, QString> links;
        links.insert(files.value(0), u"lucid://filespace/cut.mov"_s);
        co_return links;
    };
    const auto [preview, handed] = linked(linkStep(Source::selection), {cut}, lucidAt(temp.path()));
    // One inner list means one call, and its single entry means that just the target was asked
    // about. A second call, even with an empty list, would add an entry and fail this.
    EXPECT_EQ(asked, QList<QList<QUrl>>{{cut}});
    EXPECT_EQ(preview.links, QList<LinkLine>({{{cut}, u"lucid://filespace/cut.mov"_s, LinkSource::lucid, {}, {}}}));
    EXPECT_EQ(preview.summary, u"Copy the Lucid link to “cut.mov”"_s + kNothingUploaded);
    EXPECT_FALSE(preview.warning);
    EXPECT_FALSE(preview.problem);
    // Copying a link leaves the file as it is, so the step after it receives the same file.
    EXPECT_EQ(handed.outputs, QList<QUrl>{cut});
    EXPECT_FALSE(handed.afterCheck);
}

// With no lucidLinks function set the link can't be had, and the local path takes its place.
TEST_F(CopyLinkPreviewTest, WithoutTheLucidServiceAFileOnAFilespaceGetsItsPathAndTheNote)
{
    const QString filespace = temp.folder(u"home/Job/Lucid"_s);
    const QUrl cut = file(u"home/Job/Lucid/cut.mov"_s, "c");
    // An earlier upload of the file must not stand in for its Lucid link.
    context.tools.shareHistory = {upload({cut}, 1h, u"https://s/cut"_s)};
    const auto [preview, handed] = linked(linkStep(Source::selection), {cut}, lucidAt(filespace));
    EXPECT_EQ(preview.links, QList<LinkLine>({{{cut}, cut.toLocalFile(), LinkSource::path, {}, {}}}));
    // Compared as a whole, so the note that an earlier upload is reused can't be mixed into it.
    EXPECT_EQ(preview.warning, u"Lucid didn't give a link for “cut.mov” — is the Lucid app running? Its path is "
                               "copied instead."_s);
    EXPECT_EQ(preview.summary, u"Copy the path of “cut.mov”"_s + kNothingUploaded);
}

// An upload is reused when it is less than seven days old and none of its files changed after it.
// One failed condition is enough to fall back to paths.
TEST_F(CopyLinkPreviewTest, OneEarlierUploadOfExactlyTheFilesIsReusedWhileRecentAndUnchanged)
{
    // Ten days is older than the oldest upload in the table, eight days, so these two files count
    // as unchanged in each row.
    const QUrl a = dated(u"home/Job/a.jpg"_s, 10 * 24h);
    const QUrl b = dated(u"home/Job/b.jpg"_s, 10 * 24h);
    // In the last row the upload is 3h old and this file changed 1h ago, two hours after it was
    // uploaded. The other file is unchanged, so one newer file spoils the reuse.
    const QUrl touched = dated(u"home/Job/c.jpg"_s, 1h);
    // The second row stops two minutes short of seven days, at 604680 of 604800 seconds, which
    // leaves room for the time the test itself takes. The limit itself is not tried.
    const struct {
        const char* what;
        QList<QUrl> files;
        std::chrono::seconds uploaded;
        bool reused;
    } cases[] = {
        {"a day ago", {a, b}, 24h, true},
        {"just inside seven days", {a, b}, 7 * 24h - 2min, true},
        {"eight days ago", {a, b}, 8 * 24h, false},
        {"a file touched after it", {a, touched}, 3h, false},
    };
    for (const auto& c : cases) {
        // Replaces the history instead of adding to it, so an upload from the row before can't be
        // picked up.
        context.tools.shareHistory = {upload(c.files, c.uploaded, u"https://s/both"_s)};
        const auto [preview, handed] = linked(linkStep(Source::selection), c.files);
        if (c.reused) {
            // Stops the test here if the count is wrong, because first() must not be called on an
            // empty list.
            ASSERT_EQ(preview.links.size(), 1) << c.what;
            // One line stands for both files, as they share the earlier link. Without reuse there
            // is a line for each file, which is why the summary says “1 earlier link” in one case
            // and “2 paths” in the other.
            EXPECT_EQ(preview.links.first().urls, c.files) << c.what;
            EXPECT_EQ(preview.links.first().source, LinkSource::earlier) << c.what;
            EXPECT_EQ(preview.links.first().text, u"https://s/both"_s) << c.what;
            EXPECT_EQ(preview.warning, kReused) << c.what;
            EXPECT_EQ(preview.summary, u"Copy links for 2 items (selected) — 1 earlier link · nothing is uploaded"_s)
                << c.what;
        } else {
            ASSERT_EQ(preview.links.size(), 2) << c.what;
            EXPECT_EQ(preview.links.first().source, LinkSource::path) << c.what;
            // Other notes are allowed here, such as the one about paths, so just the reuse
            // sentence is ruled out. A missing warning passes too.
            EXPECT_FALSE(preview.warning.value_or(QString()).contains(kReused)) << c.what;
            EXPECT_EQ(preview.summary, u"Copy links for 2 items (selected) — 2 paths · nothing is uploaded"_s)
                << c.what;
        }
        EXPECT_EQ(handed.outputs, c.files) << c.what;
    }
}

// Builds the stage itself because linked() starts from a preview without a problem, and this test
// needs one that is already set.
TEST_F(CopyLinkPreviewTest, NothingSelectedKeepsTheFramesProblemAndSaysTheFileYouMean)
{
    const Step step = linkStep(Source::selection);
    const QStringList before = test::tree(temp.path());
    Preview preview(step);
    preview.problem = u"Nothing is selected."_s;
    const PictureMatcher matcher;
    const ProgressReporter progress;
    ToolStage stage{step, preview, run, context, matcher, progress};
    test::runTask(previewCopyLink(stage));
    // The problem found earlier is kept and not replaced by “Which file? Nothing here matches”,
    // which an empty target list gives when no problem was set before.
    EXPECT_EQ(preview.problem, u"Nothing is selected."_s);
    EXPECT_TRUE(preview.links.isEmpty());
    EXPECT_EQ(preview.summary, u"Copy a link to the file you mean (selected)"_s + kNothingUploaded);
    EXPECT_EQ(test::tree(temp.path()), before);
}

// While the files are still subject to a check, the summary speaks of the previous step's files
// without counting them.
TEST_F(CopyLinkPreviewTest, AfterACheckTheLinksWaitAndTheChecksFilesAreHandedOn)
{
    const QUrl earlier = file(u"home/Job/a.mov"_s, "a");
    run.previousOutputs = {earlier};
    run.afterCheck = true;
    // The flag is needed twice: on the run, set above, and on the preview, which the last argument
    // sets.
    const auto [preview, handed] = linked(linkStep(Source::previous), {}, {}, true);
    EXPECT_TRUE(preview.links.isEmpty());
    EXPECT_EQ(preview.summary, u"Copy links for the files of the previous step"_s + kNothingUploaded);
    EXPECT_FALSE(preview.problem);
    // The target list is empty, so this file can only have come from run.previousOutputs.
    EXPECT_EQ(handed.outputs, QList<QUrl>{earlier});
    EXPECT_TRUE(handed.afterCheck);
}

// No plan stage looks for the folder here. The name in the step serves the summary, and the empty
// targets make the preview set the problem itself.
TEST_F(CopyLinkPreviewTest, ANamedFolderLeftWithoutFilesAsksWhichFileAndNamesTheFolder)
{
    Step step = linkStep(Source::selection);
    step.options.linkFolder = u"Brand"_s;
    const auto [preview, handed] = linked(step, {});
    EXPECT_EQ(preview.problem, u"Which file? Nothing here matches — select the file, or say its name."_s);
    EXPECT_EQ(preview.summary, u"Copy the link to the folder “Brand”"_s + kNothingUploaded);
    EXPECT_TRUE(preview.links.isEmpty());
}

// The named folder resolved by the plan preview's source stage, then linked.
class CopyLinkPlanTest : public test::ToolStageTest {
protected:
    // The plan holds this one step. If it gave back no preview, a blank one is returned, so the
    // expectations fail without reading past the end of the list.
    Preview previewedAlone(const Step& step)
    {
        const QStringList before = test::tree(temp.path());
        const QList<Preview> previews = test::runTask(previewPlan({step}, context));
        EXPECT_EQ(test::tree(temp.path()), before);
        return previews.value(0, Preview(step));
    }

    // `loose` decides whether a folder that isn't found may give way to the selection, as in the
    // last test of this class.
    static Step folderStep(const QString& name, bool loose)
    {
        Step step = test::stepOf(Tool::copyLink, Source::selection);
        step.options.linkFolder = name;
        step.options.linkFolderLoose = loose;
        return step;
    }
};

TEST_F(CopyLinkPlanTest, AFolderFoundTwiceAsksWhichAndLinksNothing)
{
    // Two different folders share their last name, so the name alone can't choose between them.
    // The problem gives the count, 2, and no link is made for either.
    context.places = {folder(u"Volumes/One/Archive"_s), folder(u"Volumes/Two/Archive"_s)};
    const Preview preview = previewedAlone(folderStep(u"Archive"_s, false));
    EXPECT_EQ(preview.problem, u"There are 2 folders called “Archive” in the sidebar — select the one you mean, "
                               "then ask again."_s);
    EXPECT_TRUE(preview.links.isEmpty());
    EXPECT_EQ(preview.summary, u"Copy the link to the folder “Archive”"_s + kNothingUploaded);
}

// The folder is found, then the step's own exclusions take it away again:
// the step asks which file and still names the folder.
TEST_F(CopyLinkPlanTest, ANamedFolderTheStepExcludesLeavesItAskingWhichFile)
{
    const QUrl brand = folder(u"home/Job/Brand"_s);
    Step step = folderStep(u"Brand"_s, false);
    // Run first without the exclusion. It proves that the folder can be found, so the empty result
    // further down must come from excludeNames.
    const Preview found = previewedAlone(step);
    // QUrl compares paths as text, so the expected URL needs the same directory form as the one
    // the plan produces.
    EXPECT_EQ(found.targets, QList<QUrl>{withDirectoryFlag(brand, true)});
    EXPECT_EQ(found.links.size(), 1);
    EXPECT_FALSE(found.problem);

    // Written in lower case although the folder is “Brand”: the exclusion ignores case.
    step.match.excludeNames = {u"brand"_s};
    const Preview excluded = previewedAlone(step);
    EXPECT_TRUE(excluded.targets.isEmpty());
    EXPECT_TRUE(excluded.links.isEmpty());
    EXPECT_EQ(excluded.problem, u"Which file? Nothing here matches — select the file, or say its name."_s);
    EXPECT_EQ(excluded.summary, u"Copy the link to the folder “Brand”"_s + kNothingUploaded);
}

// Nothing called “Finals” exists, and the loose step takes the selection instead of stopping with
// a problem.
TEST_F(CopyLinkPlanTest, ALooseMissingFolderLinksTheSelectedFilesAndNotesBoth)
{
    const QUrl a = file(u"home/Job/a.jpg"_s, "a");
    const QUrl b = file(u"home/Job/b.jpg"_s, "b");
    context.selection = {a, b};
    const Preview preview = previewedAlone(folderStep(u"Finals"_s, true));
    EXPECT_FALSE(preview.problem);
    EXPECT_EQ(preview.targets, (QList<QUrl>{a, b}));
    EXPECT_EQ(preview.links, QList<LinkLine>({{{a}, a.toLocalFile(), LinkSource::path, {}, {}},
                                              {{b}, b.toLocalFile(), LinkSource::path, {}, {}}}));
    // Two notes joined by a space, the missing folder first and then what a path is good for. Both
    // have to survive, as the first explains why these files were taken at all.
    EXPECT_EQ(preview.warning,
              u"No folder called “Finals” here or in the sidebar — the link is for the selected items instead. "
              "These are paths on this computer — colleagues can open them only on the same shared disk. To send them "
              "outside instead, say “send via Úschovna”."_s)
        << preview.warning.value_or(QString()).toStdString();
    EXPECT_EQ(preview.summary, u"Copy links for 2 items (selected) — 2 paths · nothing is uploaded"_s);
}

} // namespace
} // namespace tarnwick::Agent
