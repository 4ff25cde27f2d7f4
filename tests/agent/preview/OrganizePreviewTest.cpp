/*
 * Previews organize steps, which sort the targets into folders by extension, picture size, file
 * size, document type and other groupings. A test makes real files, calls organized() and reads
 * three results: the preview, what is handed to the next step, and the simulation and origins in
 * `run`. `run` lives as long as the test, so restart() has to come before a second preview
 * whenever the first planned something; otherwise its moves would still be in effect. Files that
 * get no group stay where they are, and the warning or `skipped` usually tells of them. The last
 * test goes through previewPlan to check the hand-over between steps.
 */
#include "agent/preview/OrganizePreview.h"
#include "agent/preview/PlanPreview.h"
#include "OrganizeFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Ends with its full stop, so that it can be joined with other sentences by a space.
const QString kOneTaken = u"1 name already taken — those get a number; nothing is replaced."_s;

class OrganizePreviewTest : public test::OrganizeTest {
protected:
    // A file of exactly `size` bytes (sparse).
    QUrl sized(const QString& relative, qint64 size) const
    {
        // resize() works on a file that is there, so file() has to make it first.
        const QUrl url = file(relative);
        QFile resized(temp / relative);
        EXPECT_TRUE(resized.resize(size));
        return url;
    }
};

TEST_F(OrganizePreviewTest, WithoutGroupingFilesGoByExtensionAndCaseJoinsThem)
{
    const QUrl photo = file(u"home/Job/photo.JPG"_s);
    const QUrl scan = file(u"home/Job/scan.jpg"_s);
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    const QUrl readme = file(u"home/Job/README"_s);
    // The two pictures are given apart, with notes.txt between them, to show that the result is
    // ordered by group and not by the order given.
    const auto [preview, handed] = organized(organizeStep(std::nullopt), {photo, notes, scan, readme});

    // Groups come in the order of their first file, and “JPG” and “jpg” fall together. The last
    // field tells whether the folder is already on the disk; here none is.
    const QList<Group> groups{{folderURL(u"home/Job/JPG"_s), {photo, scan}, false},
                              {folderURL(u"home/Job/TXT"_s), {notes}, false},
                              {folderURL(u"home/Job/No extension"_s), {readme}, false}};
    EXPECT_EQ(preview.groups, groups);
    EXPECT_EQ(preview.destination, context.current);
    // The targets are reordered to follow the groups, which puts scan.jpg before notes.txt. The
    // handed-on outputs below run in the same order.
    EXPECT_EQ(preview.targets, (QList<QUrl>{photo, scan, notes, readme}));
    EXPECT_EQ(preview.summary, u"Sort 4 files into 3 folders by extension (selected)"_s);
    EXPECT_FALSE(preview.warning);
    EXPECT_FALSE(preview.problem);
    EXPECT_TRUE(preview.skipped.isEmpty());
    // The folder is JPG, but the files in it keep their own spelling, scan.jpg among them.
    const QList<QUrl> places{url(u"home/Job/JPG/photo.JPG"_s), url(u"home/Job/JPG/scan.jpg"_s),
                             url(u"home/Job/TXT/notes.txt"_s), url(u"home/Job/No extension/README"_s)};
    EXPECT_EQ(handed.outputs, places);
    EXPECT_FALSE(handed.afterCheck);
    // The simulation must show the move as done: folder there, file in its new place and gone from
    // the old one. The origin map leads from the new place back to the file on the disk.
    EXPECT_TRUE(run.simulation.isFolder(url(u"home/Job/JPG"_s)));
    EXPECT_TRUE(run.simulation.exists(places[0]));
    EXPECT_FALSE(run.simulation.exists(photo));
    EXPECT_EQ(run.origins.value(Simulation::key(places[1])), scan);
}

// Plain folders are neither sorted nor reported; package documents are
// sorted as files and stay folders where they go.
TEST_F(OrganizePreviewTest, FoldersAreLeftOutButPackagesAreSorted)
{
    const QUrl plain = folder(u"home/Job/Plain"_s);
    // The dot doesn't make this a package, nor “v2” an extension to sort by.
    const QUrl other = folder(u"home/Job/Other.v2"_s);
    const auto [empty, nothing] = organized(organizeStep(std::nullopt), {plain, other});
    EXPECT_TRUE(empty.groups.isEmpty());
    EXPECT_TRUE(empty.targets.isEmpty());
    EXPECT_TRUE(empty.skipped.isEmpty());
    EXPECT_FALSE(empty.warning);
    EXPECT_EQ(empty.summary, u"Sort 0 files into 0 folders by extension (selected)"_s);
    EXPECT_TRUE(nothing.outputs.isEmpty());

    const QUrl notes = folder(u"home/Job/Notes.rtfd"_s);
    const QUrl library = folder(u"home/Job/Trip.photoslibrary"_s);
    // The first preview planned nothing, so `run` can be used again without restart().
    const auto [preview, handed] = organized(organizeStep(std::nullopt), {plain, notes, library});
    EXPECT_EQ(preview.targets, (QList<QUrl>{notes, library}));
    EXPECT_EQ(preview.groups.size(), 2);
    EXPECT_EQ(handed.outputs, (QList<QUrl>{folderURL(u"home/Job/RTFD/Notes.rtfd"_s),
                                           folderURL(u"home/Job/PHOTOSLIBRARY/Trip.photoslibrary"_s)}));
    EXPECT_TRUE(run.simulation.isFolder(url(u"home/Job/RTFD/Notes.rtfd"_s)));
}

// A folder on disk whose name differs only in case takes the group, spelled
// as on disk; of two such folders the first in name order does.
TEST_F(OrganizePreviewTest, AFolderOnDiskIsReusedAsSpelled)
{
    // The group would be called JPG. It takes the folder on the disk instead, which is marked as
    // existing and isn't added to the created ones.
    folder(u"home/Job/jpg"_s);
    const QUrl photo = file(u"home/Job/photo.JPG"_s);
    const auto [preview, handed] = organized(organizeStep(Grouping::extension), {photo});
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/jpg"_s), {photo}, true}}));
    EXPECT_FALSE(run.simulation.created.contains(Simulation::key(url(u"home/Job/jpg"_s))));
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/jpg/photo.JPG"_s)});

    folder(u"home/Job/JPG"_s);
    // The first preview moved photo.JPG within the simulation. Starting over puts it back in Job
    // before the second.
    restart();
    const auto [both, unused] = organized(organizeStep(Grouping::extension), {photo});
    EXPECT_EQ(both.groups, (QList<Group>{{folderURL(u"home/Job/JPG"_s), {photo}, true}}));
}

TEST_F(OrganizePreviewTest, AFileInTheWayKeepsItsGroupWhereItIs)
{
    // A plain file holds the name the group's folder would need. It can't be replaced, so the
    // whole group stays; `skipped` names the folder, “JPG”, and not the picture.
    file(u"home/Job/JPG"_s);
    const QUrl photo = file(u"home/Job/photo.jpg"_s);
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    const auto [preview, handed] = organized(organizeStep(Grouping::extension), {photo, notes});
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/TXT"_s), {notes}, false}}));
    EXPECT_EQ(preview.skipped, QStringList{u"JPG"_s});
    EXPECT_EQ(preview.targets, QList<QUrl>{notes});
    EXPECT_FALSE(preview.warning);
    EXPECT_EQ(preview.summary, u"Sort 1 file into 1 folder by extension (selected)"_s);
    EXPECT_TRUE(run.simulation.exists(photo));
}

TEST_F(OrganizePreviewTest, FilesAlreadyInTheirFolderStayUncounted)
{
    // Both files in place are left out of the groups, the targets and `skipped`. TXT gets no group
    // at all, as its only file is already there, and a.jpg isn't numbered for clashing with
    // itself.
    const QUrl placed = file(u"home/Job/JPG/a.jpg"_s);
    const QUrl loose = file(u"home/Job/b.jpg"_s);
    const QUrl text = file(u"home/Job/TXT/c.txt"_s);
    const auto [preview, handed] = organized(organizeStep(Grouping::extension), {placed, text, loose});
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/JPG"_s), {loose}, true}}));
    EXPECT_EQ(preview.targets, QList<QUrl>{loose});
    EXPECT_TRUE(preview.skipped.isEmpty());
    EXPECT_EQ(preview.numbered, 0);
    EXPECT_EQ(preview.summary, u"Sort 1 file into 1 folder by extension (selected)"_s);
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/JPG/b.jpg"_s)});
}

TEST_F(OrganizePreviewTest, TakenNamesAreNumberedAgainstDiskAndEachOther)
{
    file(u"home/Job/JPG/photo.jpg"_s);
    // The name is taken on the disk in JPG, so the picture becomes “photo 2.jpg” there.
    const QUrl photo = file(u"home/Job/photo.jpg"_s);
    const auto [preview, handed] = organized(organizeStep(Grouping::extension), {photo});
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/JPG/photo 2.jpg"_s)});
    EXPECT_EQ(preview.numbered, 1);
    EXPECT_EQ(preview.warning, kOneTaken);

    restart();
    // Neither name is in PNG yet, so here the clash is between the two files of the step: the
    // first keeps shot.png, the second gets the number.
    const QUrl first = file(u"home/Job/a/shot.png"_s);
    const QUrl second = file(u"home/Job/b/shot.png"_s);
    // An earlier step moved the second file here: its origin carries on.
    const QUrl origin = url(u"Elsewhere/shot.png"_s);
    run.origins.insert(Simulation::key(second), origin);
    const auto [two, moved] = organized(organizeStep(Grouping::extension), {first, second});
    EXPECT_EQ(moved.outputs, (QList<QUrl>{url(u"home/Job/PNG/shot.png"_s), url(u"home/Job/PNG/shot 2.png"_s)}));
    EXPECT_EQ(two.numbered, 1);
    EXPECT_EQ(two.warning, kOneTaken);
    // The first file has no earlier origin, so its own path is recorded. For the second the
    // existing origin is taken over; recording its path in b would lead to a place where the disk
    // may hold no such file.
    EXPECT_EQ(run.origins.value(Simulation::key(moved.outputs[0])), first);
    EXPECT_EQ(run.origins.value(Simulation::key(moved.outputs[1])), origin);
}

// Pictures are measured from their headers; what has no readable size, or
// is no picture, or lives only in the cloud, stays.
TEST_F(OrganizePreviewTest, PictureSizesGroupAndTheUnmeasuredStay)
{
    const QUrl wide = picture(u"home/Job/wide.png"_s, 40, 30);
    const QUrl tall = picture(u"home/Job/tall.png"_s, 30, 40);
    const QUrl broken = file(u"home/Job/broken.png"_s, "not a picture");
    const QUrl notes = file(u"home/Job/notes.txt"_s, "text");
    const QUrl cloud = picture(u"home/Job/cloud.png"_s, 40, 30);
    // cloud.png is a proper picture of 40 by 30, so only this answer keeps it from being measured
    // and joining wide.png. Reading it could start a download.
    context.dataless = [cloud](const QUrl& file) { return file == cloud; };

    const auto [bySize, unused] = organized(organizeStep(Grouping::resolution), {wide, broken, tall, notes, cloud});
    EXPECT_EQ(bySize.groups, (QList<Group>{{folderURL(u"home/Job/40×30"_s), {wide}, false},
                                           {folderURL(u"home/Job/30×40"_s), {tall}, false}}));
    // The three are kept back for different reasons but counted together, listed in the order they
    // were given.
    EXPECT_EQ(bySize.skipped, (QStringList{u"broken.png"_s, u"notes.txt"_s, u"cloud.png"_s}));
    EXPECT_EQ(bySize.warning, u"3 files without a picture size stay where they are."_s);
    EXPECT_EQ(bySize.summary, u"Sort 2 files into 2 folders by resolution (selected)"_s);

    restart();
    // The wider picture is Landscape, the taller Portrait. The text file comes first here and
    // doesn't disturb the order of the groups.
    const auto [byShape, unused2] = organized(organizeStep(Grouping::orientation), {notes, wide, tall});
    EXPECT_EQ(byShape.groups, (QList<Group>{{folderURL(u"home/Job/Landscape"_s), {wide}, false},
                                            {folderURL(u"home/Job/Portrait"_s), {tall}, false}}));
    EXPECT_EQ(byShape.warning, u"1 file without a picture size stay where they are."_s);
}

TEST_F(OrganizePreviewTest, SizeBucketsTakeTheirBoundsAndNameTheUnused)
{
    // The upper bound belongs to the bucket: 1'000'000 bytes go into Small, one byte more goes
    // nowhere, as Huge starts only at 1'000'000'000.
    const QUrl atBound = sized(u"home/Job/bound.bin"_s, 1'000'000);
    const QUrl over = sized(u"home/Job/over.bin"_s, 1'000'001);
    Step step = organizeStep(Grouping::fileSize);
    step.options.buckets = {{u"Small"_s, std::nullopt, 1'000'000}, {u"Huge"_s, 1'000'000'000, std::nullopt}};
    const auto [preview, handed] = organized(step, {atBound, over});
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/Small"_s), {atBound}, false}}));
    EXPECT_EQ(preview.skipped, QStringList{u"over.bin"_s});
    // The summary lists the buckets asked for, the unused one too, and the warning then says that
    // its folder isn't made. Sizes are decimal, so 1'000'000 bytes read as 1 MB.
    EXPECT_EQ(preview.summary, u"Sort 1 file into 1 folder by file size (selected): “Small” up to 1 MB, “Huge” over 1 GB"_s);
    EXPECT_EQ(preview.warning,
              u"1 file of other sizes stay where they are. No files for “Huge” — that folder isn't made."_s);

    // The lower bound holds too, and the first of overlapping buckets wins.
    restart();
    // The file of 1'000'000 bytes is too big for Tiny and one byte short of Mid, so All takes it.
    // The one of 1'000'001 fits both Mid and All and goes to Mid, which is listed first. The
    // groups still follow the files, which puts All before Mid.
    step.options.buckets = {{u"Tiny"_s, std::nullopt, 10}, {u"Mid"_s, 1'000'001, 2'000'000},
                            {u"All"_s, std::nullopt, std::nullopt}, {u"Huge"_s, 1'000'000'000, std::nullopt}};
    const auto [overlapping, unused] = organized(step, {atBound, over});
    EXPECT_EQ(overlapping.groups, (QList<Group>{{folderURL(u"home/Job/All"_s), {atBound}, false},
                                                {folderURL(u"home/Job/Mid"_s), {over}, false}}));
    EXPECT_EQ(overlapping.warning, u"No files for “Tiny”, “Huge” — those folders aren't made."_s);
}

// Bucket names come from the user's words or the model's plan: each names a
// folder inside the destination, or none, and then its files stay.
TEST_F(OrganizePreviewTest, BucketNamesNeverLeaveTheDestination)
{
    const QUrl small = sized(u"home/Job/small.bin"_s, 10);
    const QUrl large = sized(u"home/Job/large.bin"_s, 5000);
    Step step = organizeStep(Grouping::fileSize);
    // The first name is turned into one plain folder name, “-x”, so it can't climb out of Job.
    // Nothing usable is left of the second: large.bin fits its range but stays, and the bucket is
    // reported as having no files.
    step.options.buckets = {{u"../x"_s, std::nullopt, 100}, {u"..."_s, 101, std::nullopt}};
    const auto [preview, handed] = organized(step, {small, large});
    ASSERT_EQ(preview.groups.size(), 1);
    EXPECT_EQ(preview.groups[0].folder, folderURL(u"home/Job/-x"_s));
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/-x/small.bin"_s)});
    // The slash at the end matters: without it a sibling whose name merely starts like this
    // folder's would pass as inside.
    const QString inside = Simulation::key(*context.current) + u'/';
    for (const QUrl& created : std::as_const(run.simulation.created))
        EXPECT_TRUE(Simulation::key(created).startsWith(inside)) << created.toString().toStdString();
    EXPECT_EQ(preview.skipped, QStringList{u"large.bin"_s});
    EXPECT_EQ(preview.warning, u"1 file of other sizes stay where they are. No files for “...” — that folder isn't made."_s);
}

// Names the user or a model gives may differ only in letter case: they
// make one group, spelled as its first file named it, and both buckets
// count as filled.
TEST_F(OrganizePreviewTest, GroupNamesDifferingInCaseMakeOneGroup)
{
    const QUrl small = sized(u"home/Job/small.bin"_s, 10);
    const QUrl large = sized(u"home/Job/large.bin"_s, 5000);
    Step step = organizeStep(Grouping::fileSize);
    // small.bin is first and falls into the second bucket, so the group is spelled “Raw”, although
    // “raw” is listed first. large.bin then joins it. A bucket counted as unused here would show
    // up as a warning.
    step.options.buckets = {{u"raw"_s, 101, std::nullopt}, {u"Raw"_s, std::nullopt, 100}};
    const auto [preview, handed] = organized(step, {small, large});
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/Raw"_s), {small, large}, false}}));
    EXPECT_EQ(handed.outputs, (QList<QUrl>{url(u"home/Job/Raw/small.bin"_s), url(u"home/Job/Raw/large.bin"_s)}));
    EXPECT_TRUE(preview.summary.startsWith(u"Sort 2 files into 1 folder by file size (selected): "_s))
        << preview.summary.toStdString();
    EXPECT_FALSE(preview.warning);
    EXPECT_TRUE(preview.skipped.isEmpty());
}

TEST_F(OrganizePreviewTest, FileSizeWithoutBucketsUsesTheFixedRanges)
{
    const QUrl small = sized(u"home/Job/small.bin"_s, 10);
    // Only a URL, with no file behind it. It has no size at all, which gives another sentence than
    // a size that fits no bucket.
    const QUrl gone = url(u"home/Job/gone.bin"_s);
    const auto [preview, handed] = organized(organizeStep(Grouping::fileSize), {small, gone});
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/Under 1 MB"_s), {small}, false}}));
    EXPECT_EQ(preview.warning, u"1 file without that information stay where they are."_s);
    EXPECT_EQ(preview.summary, u"Sort 1 file into 1 folder by file size (selected)"_s);
}

TEST_F(OrganizePreviewTest, DocumentTypesComeFromTheSummarizerOneAtATime)
{
    const QUrl invoice = file(u"home/Job/a.pdf"_s);
    const QUrl photo = file(u"home/Job/b.jpg"_s);
    const QUrl cv = file(u"home/Job/cv.docx"_s);
    const QUrl mute = file(u"home/Job/x.txt"_s);
    const QList<QUrl> files{invoice, photo, cv, mute};
    const QStringList reading{u"Reading 1 of 4: a.pdf"_s, u"Reading 2 of 4: b.jpg"_s, u"Reading 3 of 4: cv.docx"_s,
                              u"Reading 4 of 4: x.txt"_s};

    // No summarizer is set yet. The files are still gone through and reported one by one, but none
    // gets a type, so all four stay.
    const auto [without, unused] = organized(organizeStep(Grouping::documentType), files);
    EXPECT_EQ(lines, reading);
    EXPECT_TRUE(without.groups.isEmpty());
    EXPECT_EQ(without.skipped, (QStringList{u"a.pdf"_s, u"b.jpg"_s, u"cv.docx"_s, u"x.txt"_s}));
    EXPECT_EQ(without.warning, u"4 files without that information stay where they are."_s);

    QStringList asked;
    // The coroutine takes its parameters by value, so they live in its own frame while it is
    // suspended. `asked` is held by reference and outlives the runs below.
    context.tools.summarizer = [&asked](QUrl file, VisionLM::Languages languages)
        -> QCoro::Task<std::optional<VisionDescription>> {
        asked.append(file.fileName() + u' ' + languages.text);
        if (file.fileName() == u"a.pdf"_s)
            co_return VisionDescription{u"INVOICE"_s, {}, {}};
        if (file.fileName() == u"cv.docx"_s)
            co_return VisionDescription{u"cv"_s, {}, {}};
        co_return std::nullopt;
    };
    // Two different values, so that the calls recorded in `asked` show which of them reaches the
    // summarizer.
    context.languages = {u"en"_s, u"cs"_s};
    // restart() renews the run but not the collected progress lines, which would otherwise add up.
    lines.clear();
    restart();
    const auto [preview, handed] = organized(organizeStep(Grouping::documentType), files);
    EXPECT_EQ(lines, reading);
    // b.jpg has its progress line but the summarizer is never called for it. It counts as a file
    // without that information, together with x.txt, for which the summarizer returned nothing.
    EXPECT_EQ(asked, (QStringList{u"a.pdf cs"_s, u"cv.docx cs"_s, u"x.txt cs"_s}));
    // The answers become folder names: “INVOICE” turns into “Invoices” and “cv” into “CVs”,
    // whatever letter case came back.
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/Invoices"_s), {invoice}, false},
                                            {folderURL(u"home/Job/CVs"_s), {cv}, false}}));
    EXPECT_EQ(preview.warning, u"2 files without that information stay where they are."_s);
    EXPECT_EQ(preview.summary, u"Sort 2 files into 2 folders by document type (selected)"_s);
}

TEST_F(OrganizePreviewTest, ContentWithoutEmbedderIsTheProblemAndNothingElse)
{
    const QUrl photo = file(u"home/Job/photo.jpg"_s);
    // Set to values that differ from a fresh run, so that the checks below can tell that a stopped
    // step hands on exactly what came in, the mark for the check included.
    run.previousOutputs = {url(u"home/Job/earlier.mov"_s)};
    run.afterCheck = true;
    const auto [preview, handed] = organized(organizeStep(Grouping::content), {photo});
    EXPECT_EQ(preview.problem,
              u"Sorting by content needs the SigLIP 2 model — Settings ▸ Tools ▸ Semantic search."_s);
    EXPECT_EQ(preview.destination, context.current);
    EXPECT_EQ(preview.targets, QList<QUrl>{photo});
    EXPECT_TRUE(preview.groups.isEmpty());
    EXPECT_TRUE(preview.summary.isEmpty());
    EXPECT_FALSE(preview.warning);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(handed.outputs, run.previousOutputs);
    EXPECT_TRUE(handed.afterCheck);
    EXPECT_TRUE(run.simulation.created.isEmpty());
}

TEST_F(OrganizePreviewTest, WithoutDestinationTheStepStopsKeepingAnEarlierProblem)
{
    const QUrl photo = file(u"home/Job/photo.jpg"_s);
    Step step = organizeStep(Grouping::extension);
    // The context has no other pane, so this place leads to no folder. The step stops before
    // grouping and keeps its targets.
    step.place = VoiceCommand::Place::otherPane;
    const auto [preview, handed] = organized(step, {photo});
    EXPECT_EQ(preview.problem, u"The other pane has no folder to put files in."_s);
    EXPECT_FALSE(preview.destination);
    EXPECT_TRUE(preview.summary.isEmpty());
    EXPECT_EQ(preview.targets, QList<QUrl>{photo});
    EXPECT_TRUE(handed.outputs.isEmpty());

    // Built by hand, because organized() starts from a preview without a problem. The missing pane
    // would give a problem of its own, and the earlier one must survive it.
    Preview earlier(step);
    earlier.problem = u"Earlier."_s;
    earlier.targets = {photo};
    const PictureMatcher matcher;
    const ProgressReporter progress;
    ToolStage stage{step, earlier, run, context, matcher, progress};
    test::runTask(previewOrganize(stage));
    EXPECT_EQ(earlier.problem, u"Earlier."_s);
}

// Unnamed files, taken names and unused buckets: three sentences in that
// order; an earlier warning gives way to the first only.
TEST_F(OrganizePreviewTest, WarningSentencesComeInOrderAfterOrInsteadOfAnEarlierOne)
{
    // Makes all three sentences come up at once: big.bin fits no bucket, a.bin finds its name
    // taken in Small, and nothing is as large as Huge.
    file(u"home/Job/Small/a.bin"_s);
    const QUrl taken = sized(u"home/Job/in/a.bin"_s, 10);
    const QUrl big = sized(u"home/Job/big.bin"_s, 5000);
    Step step = organizeStep(Grouping::fileSize);
    step.options.buckets = {{u"Small"_s, std::nullopt, 100}, {u"Huge"_s, 1'000'000'000, std::nullopt}};
    const QString sentences = u"1 file of other sizes stay where they are. "_s + kOneTaken
        + u" No files for “Huge” — that folder isn't made."_s;
    EXPECT_EQ(organized(step, {taken, big}, u"Earlier."_s).preview.warning, sentences);

    // Without big.bin the sentence on unsorted files is gone. The earlier warning now stays, and
    // the other two sentences follow it.
    restart();
    EXPECT_EQ(organized(step, {taken}, u"Earlier."_s).preview.warning,
              u"Earlier. "_s + kOneTaken + u" No files for “Huge” — that folder isn't made."_s);
    restart();
    // Neither file exists, yet grouping by kind adds no sentence about files it couldn't name, so
    // the earlier warning stands alone.
    const QUrl unsized = url(u"home/Job/missing.bin"_s);
    const QUrl other = url(u"home/Job/missing.txt"_s);
    EXPECT_EQ(organized(organizeStep(Grouping::kind), {unsized, other}, u"Earlier."_s).preview.warning,
              u"Earlier."_s);
}

TEST_F(OrganizePreviewTest, UnnamedFilesAreCountedSingularAndPlural)
{
    const QUrl one = url(u"home/Job/one.bin"_s);
    const QUrl two = url(u"home/Job/two.bin"_s);
    // Missing files have no size, so nothing is planned and the second call needs no restart().
    EXPECT_EQ(organized(organizeStep(Grouping::fileSize), {one}).preview.warning,
              u"1 file without that information stay where they are."_s);
    const Preview both = organized(organizeStep(Grouping::fileSize), {one, two}).preview;
    EXPECT_EQ(both.warning, u"2 files without that information stay where they are."_s);
    EXPECT_EQ(both.summary, u"Sort 0 files into 0 folders by file size (selected)"_s);
}

// Through the loop: a following step works on the files where they go.
TEST_F(OrganizePreviewTest, TheLoopHandsTheNewPlacesToTheNextStep)
{
    const QUrl photo = file(u"home/Job/photo.jpg"_s);
    context.selection = {photo};
    // previewPlan is called here without organized(), so the check that the disk stays as it was
    // has to be made by the test.
    const QStringList before = test::tree(temp.path());
    const QList<Preview> previews = test::runTask(
        previewPlan({organizeStep(std::nullopt), test::stepOf(Tool::select, Source::previous)}, context));
    EXPECT_EQ(test::tree(temp.path()), before);
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].outputs, QList<QUrl>{url(u"home/Job/JPG/photo.jpg"_s)});
    // The second step receives the planned path in JPG, although on the disk the picture still
    // lies in Job.
    EXPECT_EQ(previews[1].targets, previews[0].outputs);
}

} // namespace
} // namespace tarnwick::Agent
