/*
 * Checks which folders a create-folders step plans, which names it skips and how it words the
 * result, both at one place and inside each of several folders. The first test calls the preview
 * function with a run of its own, so it can look at what is recorded there for later steps. The
 * others mostly send whole plans through the fixture, where a step sees the folders and files that
 * earlier steps planned before they are on disk.
 */
#include "agent/preview/CreateFoldersPreview.h"

#include "PreviewFixture.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::stepOf;

// Without a source the names go into one place: the open folder or, if `inside` is given, the
// folder of that name in it.
Step makeHere(const QStringList& names, const QString& inside = {})
{
    Step step = stepOf(Tool::createFolders, Source::none);
    step.folders = names;
    step.inside = inside;
    return step;
}

// With a source the folders it yields are the parents, and the names are made in each of them.
Step makeInside(Source source, const QStringList& names)
{
    Step step = stepOf(Tool::createFolders, source);
    step.folders = names;
    return step;
}

using CreateFoldersPreviewTest = test::PreviewFixture;

// Names are compared whole: “Raw” is free although Raw.txt exists, while “Final” is taken by a
// plain file.
TEST_F(CreateFoldersPreviewTest, AtAPlaceEachNameNotTakenIsANewFolder)
{
    folder(u"home/Job/Edit"_s);
    file(u"home/Job/Raw.txt"_s);
    file(u"home/Job/Final"_s); // a plain file takes the name too
    // Where nothing is left to create, the summary is the same whether the names were taken or
    // there were none; `skipped` tells the two apart.
    const struct {
        const char* what;
        QStringList names;
        QList<QUrl> created;
        QStringList skipped;
        QString summary;
    } cases[] = {
        {"one taken", {u"Raw"_s, u"Edit"_s, u"Export"_s}, {dir(u"home/Job/Raw"_s), dir(u"home/Job/Export"_s)},
         {u"Edit"_s}, u"Create 2 folders in “Job”"_s},
        {"one new", {u"Cuts"_s}, {dir(u"home/Job/Cuts"_s)}, {}, u"Create folder “Cuts” in “Job”"_s},
        {"all taken", {u"Edit"_s, u"Final"_s}, {}, {u"Edit"_s, u"Final"_s}, u"Folders already exist in “Job”"_s},
        {"no names", {}, {}, {}, u"Folders already exist in “Job”"_s},
    };
    for (const auto& c : cases) {
        const Step step = makeHere(c.names);
        // A new run for each row, as folders planned in one row would otherwise count as taken in
        // the next.
        PreviewRun run;
        // A simulation starts without an open folder, and without one this step would have no
        // place.
        run.simulation.here = context.current;
        Preview preview(step);
        branch(previewCreateFolders, step, preview, run);
        // The run's list is what later steps can draw on and the preview's is what is shown; they
        // must agree.
        EXPECT_EQ(run.newFolders, c.created) << c.what;
        EXPECT_EQ(preview.newFolders, c.created) << c.what;
        EXPECT_EQ(preview.skipped, c.skipped) << c.what;
        EXPECT_EQ(preview.summary, c.summary) << c.what;
        EXPECT_EQ(preview.destination, context.current) << c.what;
        EXPECT_FALSE(preview.createsDestination) << c.what;
        // A row that creates nothing must be recognised as idle, even though it has a destination.
        EXPECT_EQ(preview.doesNothing(), c.created.isEmpty()) << c.what;
        EXPECT_FALSE(preview.problem) << c.what;
    }
    // After the plan's last step the summary says that none is needed.
    EXPECT_EQ(previewedOne(makeHere({u"Edit"_s, u"Final"_s})).summary, u"No new folders needed"_s);
}

// The plan makes “Raw” inside “Shoot”, which doesn't exist yet, and then moves a file to
// Shoot/Raw.
TEST_F(CreateFoldersPreviewTest, APlaceStillToBeMadeIsMadeFirstAndNoPlaceIsAProblem)
{
    Step into = stepOf(Tool::move, Source::selection);
    into.inside = u"Shoot/Raw"_s;
    const QUrl a = file(u"home/Job/a.jpg"_s);
    context.selection = {a};
    QList<Preview> previews = previewed({makeHere({u"Raw"_s}, u"Shoot"_s), into});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_TRUE(previews[0].createsDestination);
    EXPECT_EQ(previews[0].destination, dir(u"home/Job/Shoot"_s));
    // “Shoot” is reported through destination and createsDestination, so it appears neither in
    // this list nor among the folders the summary names as new.
    EXPECT_EQ(previews[0].newFolders, QList<QUrl>{dir(u"home/Job/Shoot/Raw"_s)});
    EXPECT_EQ(previews[0].summary, u"Create folder “Raw” in “Shoot”"_s);
    // The move finds both folders planned.
    EXPECT_FALSE(previews[1].createsDestination);

    // With no open folder there is no base for the names, so the step stops before it plans or
    // words anything.
    context.current.reset();
    const Preview nowhere = previewedOne(makeHere({u"Raw"_s}));
    EXPECT_EQ(nowhere.problem, u"Open a folder first — there's no place for this."_s);
    EXPECT_TRUE(nowhere.summary.isEmpty());
    EXPECT_TRUE(nowhere.newFolders.isEmpty());
}

// The photo sits between the two folders in the selection to show that it is dropped without
// disturbing their order.
TEST_F(CreateFoldersPreviewTest, InsideEachFolderEveryNameGoesIntoEveryParent)
{
    const QUrl a = folder(u"home/Job/A"_s);
    const QUrl b = folder(u"home/Job/B"_s);
    folder(u"home/Job/B/x"_s);
    const QUrl photo = file(u"home/Job/a.jpg"_s);
    context.selection = {a, photo, b};
    Preview preview = previewedOne(makeInside(Source::selection, {u"x"_s, u"y"_s}));
    // Grouped by parent, then in the order of the names. B/x is missing because it is on disk
    // already.
    EXPECT_EQ(preview.newFolders, (QList<QUrl>{dir(u"home/Job/A/x"_s), dir(u"home/Job/A/y"_s), dir(u"home/Job/B/y"_s)}));
    // The parent is part of the entry, since “x” alone wouldn't say which folder had it.
    EXPECT_EQ(preview.skipped, QStringList{u"B/x"_s});
    EXPECT_EQ(preview.targets, (QList<QUrl>{a, b}));
    // Counts the names asked for, not the folders made: 2 names in 2 parents, though just 3
    // folders are new.
    EXPECT_EQ(preview.summary, u"Create 2 folders inside each of 2 folders"_s);
    EXPECT_FALSE(preview.destination);

    // With files alone there is no parent left. That is a problem, unlike the mixed selection
    // above, where the file is passed over.
    context.selection = {photo};
    preview = previewedOne(makeInside(Source::selection, {u"x"_s}));
    EXPECT_EQ(preview.problem, u"Those are files — new folders can only go inside folders."_s);
    EXPECT_TRUE(preview.targets.isEmpty());
    EXPECT_TRUE(preview.newFolders.isEmpty());
    EXPECT_EQ(preview.summary, u"Create folder “x” inside each of 0 folders"_s);
}

// Neither parent is on disk when the second step is previewed; they are known from the first
// step's plan.
TEST_F(CreateFoldersPreviewTest, APreviousSourceRightAfterCreateFoldersTakesThePlannedFolders)
{
    const QList<Preview> previews =
        previewed({makeHere({u"Shots"_s, u"Edits"_s}), makeInside(Source::previous, {u"raw"_s})});
    ASSERT_EQ(previews.size(), 2);
    EXPECT_FALSE(previews[1].problem);
    EXPECT_EQ(previews[1].targets, (QList<QUrl>{dir(u"home/Job/Shots"_s), dir(u"home/Job/Edits"_s)}));
    EXPECT_EQ(previews[1].newFolders, (QList<QUrl>{dir(u"home/Job/Shots/raw"_s), dir(u"home/Job/Edits/raw"_s)}));
    EXPECT_EQ(previews[1].summary, u"Create folder “raw” inside each of 2 folders"_s);
}

// The counterpart of the test above: a move doesn't take the new folders but the files that were
// current before them, so “Picked” isn't moved into itself.
TEST_F(CreateFoldersPreviewTest, AMoveOfThePreviousStepAfterCreateFoldersTakesTheFilesBeforeIt)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    file(u"home/Job/b.png"_s);
    Step into = stepOf(Tool::move, Source::previous);
    into.inside = u"Picked"_s;
    const QList<Preview> previews =
        previewed({stepOf(Tool::select, Source::match, [](Step& s) { s.match.names = {u"*.jpg"_s}; }),
                   makeHere({u"Picked"_s}), into});
    ASSERT_EQ(previews.size(), 3);
    // The create step passes on the file it received from the selection, which is how the move
    // comes to see it.
    EXPECT_EQ(previews[1].outputs, QList<QUrl>{a});
    EXPECT_FALSE(previews[2].problem);
    EXPECT_EQ(previews[2].targets, QList<QUrl>{a});
    EXPECT_FALSE(previews[2].createsDestination);
    // The output is the place where the file will be, not where it is now.
    EXPECT_EQ(previews[2].outputs, QList<QUrl>{url(u"home/Job/Picked/a.jpg"_s)});
}

} // namespace
} // namespace tarnwick::Agent
