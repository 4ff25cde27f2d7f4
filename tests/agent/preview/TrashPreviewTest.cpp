/*
 * Pins down what a trash step announces before anything is moved: the files it takes, the locked
 * ones it leaves, its sentence and its undo note. The step is previewed alone, as a single branch
 * with a hand-built PreviewRun, or inside a plan where later steps must see the folder as it would
 * be afterwards. Files come from the fixture's temporary tree, and locks are simulated through
 * VolumeFaults.
 */
#include "agent/preview/TrashPreview.h"

#include "PreviewFixture.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::stepOf;
using TrashPreviewTest = test::PreviewFixture;

TEST_F(TrashPreviewTest, LockedItemsStayAndTheRestGoWithTheUndoNote)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl locked = file(u"home/Job/locked.jpg"_s);
    // Stays in scope for both previews below, so the path counts as locked in each of them.
    test::VolumeFaults volumes;
    volumes.locked = {localPath(locked)};

    context.selection = {a, locked, b};
    Preview preview = previewedOne(stepOf(Tool::trash, Source::selection));
    // The locked file sits between the other two in the selection; taking it out must not disturb
    // the order of the rest.
    EXPECT_EQ(preview.targets, (QList<QUrl>{a, b}));
    EXPECT_EQ(preview.locked, QList<QUrl>{locked});
    EXPECT_EQ(preview.summary, u"Move 2 items (selected) to the Trash"_s);
    EXPECT_EQ(preview.warning, u"Undo puts them back."_s);
    EXPECT_TRUE(preview.outputs.isEmpty());

    context.selection = {locked};
    preview = previewedOne(stepOf(Tool::trash, Source::selection));
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_EQ(preview.summary, u"Nothing goes to the Trash — the locked items stay in place"_s);
    // With nothing to move there is nothing to undo, so the warning is unset rather than an empty
    // text.
    EXPECT_FALSE(preview.warning);
}

TEST_F(TrashPreviewTest, FilesKnownOnlyAfterACheckAreNotLockTested)
{
    const QUrl failing = file(u"home/Job/failing.mov"_s);
    test::VolumeFaults volumes;
    volumes.locked = {localPath(failing)};
    const Step trash = stepOf(Tool::trash, Source::previous);
    // Runs once with the failing file already listed and once with no targets. Both must read the
    // same, and the listed file stays out of `locked` although its path is locked.
    for (const bool known : {true, false}) {
        PreviewRun run;
        run.checkFailures = true;
        Preview preview(trash);
        preview.targets = known ? QList<QUrl>{failing} : QList<QUrl>{};
        preview.afterCheck = true;
        const HandedOn handed = branch(previewTrash, trash, preview, run);
        EXPECT_EQ(preview.summary, u"Move the files that fail (known after the check) to the Trash"_s);
        EXPECT_EQ(preview.warning, u"Undo puts them back."_s);
        EXPECT_TRUE(preview.locked.isEmpty());
        EXPECT_TRUE(handed.outputs.isEmpty());
        // The step came in as afterCheck, but that mark ends here: trashed files are not passed
        // on.
        EXPECT_FALSE(handed.afterCheck);
    }
}

TEST_F(TrashPreviewTest, LaterStepsNoLongerSeeTrashedItemsNorWhatWasInsideThem)
{
    const QUrl shots = folder(u"home/Job/Shots"_s);
    file(u"home/Job/Shots/a.jpg"_s);
    file(u"home/Job/Shots/deep/b.jpg"_s);
    const QUrl kept = file(u"home/Job/c.jpg"_s);
    context.selection = {shots};
    // Were the trashed folder still visible, this pattern would also find Shots/a.jpg and
    // Shots/deep/b.jpg.
    Step all = stepOf(Tool::select, Source::match, [](Step& s) {
        s.match.names = {u"*.jpg"_s};
        s.match.subfolders = true;
    });
    const QList<Preview> previews =
        previewed({stepOf(Tool::trash, Source::selection), stepOf(Tool::select, Source::previous), all});
    ASSERT_EQ(previews.size(), 3);
    // A trash step hands on nothing, and after earlier work that is no problem.
    EXPECT_TRUE(previews[1].targets.isEmpty());
    EXPECT_FALSE(previews[1].problem);
    EXPECT_EQ(previews[1].summary, u"Select 0 items"_s);
    EXPECT_EQ(previews[2].targets, QList<QUrl>{kept});
}

TEST_F(TrashPreviewTest, AnEarlierWarningIsFollowedByTheUndoNote)
{
    file(u"home/Job/a.jpg"_s);
    file(u"home/Job/b.jpg"_s);
    // Matching without a name pattern takes the whole folder, which brings a warning of its own;
    // the undo note is appended after a space.
    const Preview preview = previewedOne(stepOf(Tool::trash, Source::match));
    EXPECT_EQ(preview.warning, u"All 2 items in “Job”. Undo puts them back."_s);
    EXPECT_EQ(preview.summary, u"Move 2 items to the Trash"_s);
}

} // namespace
} // namespace tarnwick::Agent
