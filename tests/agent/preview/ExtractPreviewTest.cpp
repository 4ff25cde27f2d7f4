/*
 * Runs previewExtract over files made in a temporary folder and checks both what the user would be
 * shown and what the step hands to the next one. The fixture's run and context are shared state:
 * every preview reads the simulated state in run and adds its planned folders to it. Two previews
 * in one test therefore influence each other unless run is reset between them. Most tests call the
 * tool's preview directly with explicit targets, while the last goes through previewPlan to cover
 * the hand-over between steps.
 */
#include "agent/preview/ExtractPreview.h"
#include "agent/preview/PlanPreview.h"
#include "support/PreviewSteps.h"
#include "PreviewFixture.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Compared as a whole sentence, so a change of wording in the preview has to be made here too. The
// 2 must agree with the numbered count checked beside it.
const QString kNumberedTwo = u"2 folder names already taken — the new folders get a number; nothing is replaced."_s;

class ExtractPreviewTest : public test::ToolStageTest {
protected:
    // Yields the preview and the handed-on state as a pair for structured bindings. The call also
    // changes run, which is why tests can look at run.simulation afterwards.
    Previewed extracted(const Step& step, const QList<QUrl>& targets)
    {
        return previewed(previewExtract, step, targets);
    }
    // A plain function pointer, so the lambdas passed in cannot capture anything. With none given,
    // the step keeps the defaults of stepOf.
    Step extractStep(void (*fill)(Step&) = nullptr) const
    {
        return test::stepOf(Tool::extract, Source::selection, fill);
    }
};

TEST_F(ExtractPreviewTest, TakenNamesAreNumberedPastTheDiskAndEachOther)
{
    // The folder on disk takes "Photos", so the zip gets "Photos 2". That name is then reserved,
    // and the tarball, whose name loses ".tar.gz" as a whole, gets "Photos 3". The text file
    // between them is skipped and uses up no number.
    folder(u"home/Job/Photos"_s);
    const QUrl zip = file(u"home/Job/Photos.zip"_s);
    const QUrl tarball = file(u"home/Job/Photos.tar.gz"_s);
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    const auto [preview, handed] = extracted(extractStep(), {zip, notes, tarball});

    EXPECT_EQ(preview.targets, (QList<QUrl>{zip, tarball}));
    EXPECT_EQ(preview.skipped, QStringList{u"notes.txt"_s});
    const QList<Unpack> unpacks{{zip, folderURL(u"home/Job/Photos 2"_s)}, {tarball, folderURL(u"home/Job/Photos 3"_s)}};
    EXPECT_EQ(preview.unpacks, unpacks);
    EXPECT_EQ(preview.numbered, 2);
    EXPECT_EQ(preview.warning, kNumberedTwo);
    EXPECT_EQ(preview.summary, u"Extract 2 archives (selected) — each into a new folder next to it"_s);
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(preview.destination);
    // The next step receives the new folders, in the order of the unpacks, and not the archives
    // themselves.
    EXPECT_EQ(handed.outputs, unpackedFolders(unpacks));
    EXPECT_FALSE(handed.afterCheck);
    // The planned folders are entered in the simulation although nothing is unpacked. The missing
    // "Photos 4" shows that no number beyond the last one needed was reserved.
    EXPECT_TRUE(run.simulation.isFolder(url(u"home/Job/Photos 3"_s)));
    EXPECT_FALSE(run.simulation.exists(url(u"home/Job/Photos 4"_s)));
}

// Keys are those of the volume: this one tells letter case apart, so "A"
// is free beside "a"; the same name twice is numbered. On a volume that
// folds case "A" is taken by "a".
TEST_F(ExtractPreviewTest, ArchivesOfOneStepReserveTheirFoldersByKey)
{
    const QUrl lower = file(u"home/Job/a.zip"_s);
    const QUrl upper = file(u"home/Job/A.rar"_s);
    const QUrl again = file(u"home/Job/a.7z"_s);
    const auto [preview, handed] = extracted(extractStep(), {lower, upper, again});
    EXPECT_EQ(handed.outputs, (QList<QUrl>{folderURL(u"home/Job/a"_s), folderURL(u"home/Job/A"_s),
                                           folderURL(u"home/Job/a 2"_s)}));
    EXPECT_EQ(preview.numbered, 1);
    EXPECT_EQ(preview.warning,
              u"1 folder name already taken — the new folders get a number; nothing is replaced."_s);

    // Drops the folders reserved by the first preview; with them still in place even "a" would
    // count as taken. The reset also clears the simulation's current folder, so it has to be set
    // again.
    run = {};
    run.simulation.here = context.current;
    test::VolumeFaults volumes;
    // Makes names in this folder compare without letter case, and has to be set before the preview
    // that should see it. "A" now collides with "a" and becomes "A 2", so one name is numbered
    // where the same pair needed no number before.
    volumes.folding = temp / u"home/Job"_s;
    const auto [folded, handedFolded] = extracted(extractStep(), {lower, upper});
    EXPECT_EQ(handedFolded.outputs, (QList<QUrl>{folderURL(u"home/Job/a"_s), folderURL(u"home/Job/A 2"_s)}));
    EXPECT_EQ(folded.numbered, 1);
}

// What earlier steps did counts: a folder they trash frees its name, one
// they create takes it.
TEST_F(ExtractPreviewTest, TheSimulatedStateDecidesWhetherANameIsTaken)
{
    folder(u"home/Job/Photos"_s);
    const QUrl photos = file(u"home/Job/Photos.zip"_s);
    const QUrl renders = file(u"home/Job/Renders.zip"_s);
    // The disk says the opposite in both cases: Photos still exists there and Renders does not.
    // The plain "Photos" and the numbered "Renders 2" thus prove that the simulated state wins
    // over the disk.
    run.simulation.noteGone(url(u"home/Job/Photos"_s));
    run.simulation.noteCreated(folderURL(u"home/Job/Renders"_s));
    const auto [preview, handed] = extracted(extractStep(), {photos, renders});
    EXPECT_EQ(handed.outputs, (QList<QUrl>{folderURL(u"home/Job/Photos"_s), folderURL(u"home/Job/Renders 2"_s)}));
    EXPECT_EQ(preview.numbered, 1);
}

TEST_F(ExtractPreviewTest, ArchivesAreToldByNameAndFoldersNeverAre)
{
    // One case for each way a name can decide. "backup.tar.lzo" loses both endings and unpacks
    // into "backup"; "planned.tgz" is on no disk, yet is taken by its name; "data.zip" is a folder
    // and so no archive; ".tar.gz" has nothing before its ending that could name a folder.
    const QUrl lzo = file(u"home/Job/backup.tar.lzo"_s);
    const QUrl report = file(u"home/Job/report.pdf"_s);
    const QUrl folderNamedZip = folder(u"home/Job/data.zip"_s);
    const QUrl planned = url(u"home/Out/planned.tgz"_s);
    const QUrl nameless = file(u"home/Job/.tar.gz"_s);
    const auto [preview, handed] = extracted(extractStep(), {folderNamedZip, report, lzo, nameless, planned});
    EXPECT_EQ(preview.targets, (QList<QUrl>{lzo, planned}));
    // Skipped names keep the order in which the items were given, here with the taken ones left
    // out between them.
    EXPECT_EQ(preview.skipped, (QStringList{u"data.zip"_s, u"report.pdf"_s, u".tar.gz"_s}));
    EXPECT_EQ(handed.outputs, (QList<QUrl>{folderURL(u"home/Job/backup"_s), folderURL(u"home/Out/planned"_s)}));
    EXPECT_EQ(preview.summary, u"Extract 2 archives (selected) — each into a new folder next to it"_s);
    EXPECT_FALSE(preview.warning);
}

TEST_F(ExtractPreviewTest, IntoANamedPlaceEveryFolderLiesThere)
{
    folder(u"home/Downloads"_s);
    // The archive lies outside the home folder on purpose: its new folder must go to Downloads and
    // not next to it.
    const QUrl zip = file(u"Elsewhere/cut.zip"_s);
    const auto [preview, handed] =
        extracted(extractStep([](Step& s) { s.place = VoiceCommand::Place::downloads; }), {zip});
    EXPECT_EQ(preview.destination, folderURL(u"home/Downloads"_s));
    EXPECT_FALSE(preview.createsDestination);
    EXPECT_EQ(handed.outputs, QList<QUrl>{folderURL(u"home/Downloads/cut"_s)});
    EXPECT_EQ(preview.summary, u"Extract 1 archive (selected) into new folders in Downloads"_s);
}

TEST_F(ExtractPreviewTest, AMissingNamedFolderIsMadeFirst)
{
    const QUrl zip = file(u"home/Job/cut.zip"_s);
    // Nothing named "Unpacked" exists, so the preview announces that it will be made and enters it
    // in the simulation. The archive's own folder is then planned inside it, as "Unpacked/cut".
    const auto [preview, handed] = extracted(extractStep([](Step& s) { s.inside = u"Unpacked"_s; }), {zip});
    EXPECT_EQ(preview.destination, folderURL(u"home/Job/Unpacked"_s));
    EXPECT_TRUE(preview.createsDestination);
    EXPECT_TRUE(run.simulation.isFolder(url(u"home/Job/Unpacked"_s)));
    EXPECT_EQ(handed.outputs, QList<QUrl>{folderURL(u"home/Job/Unpacked/cut"_s)});
    EXPECT_EQ(preview.summary, u"Extract 1 archive (selected) into new folders in “Unpacked”"_s);
}

// A refused destination leaves the step empty-handed and passes on what the
// step before handed on.
TEST_F(ExtractPreviewTest, ADestinationThatIsAFileOrMissingIsTheProblem)
{
    const QUrl zip = file(u"home/Job/cut.zip"_s);
    file(u"home/Job/notes.txt"_s);
    const QList<QUrl> carried{url(u"home/Job/earlier.mov"_s)};
    // Both values differ from their defaults, so the checks below can tell a state that was passed
    // on from one that was reset.
    run.previousOutputs = carried;
    run.afterCheck = true;

    const struct {
        const char* what;
        Step step;
        QString problem;
    } refusals[] = {
        {"a file", extractStep([](Step& s) { s.inside = u"notes.txt"_s; }), u"“notes.txt” is a file, not a folder."_s},
        {"no other pane", extractStep([](Step& s) { s.place = VoiceCommand::Place::otherPane; }),
         u"The other pane has no folder to put files in."_s},
    };
    // Both refusals share one run. Had the first left anything behind, the second would start from
    // it, and the check of the created list after the loop would fail.
    for (const auto& refusal : refusals) {
        const auto [preview, handed] = extracted(refusal.step, {zip});
        EXPECT_EQ(preview.problem, refusal.problem) << refusal.what;
        EXPECT_TRUE(preview.unpacks.isEmpty()) << refusal.what;
        EXPECT_TRUE(preview.summary.isEmpty()) << refusal.what;
        EXPECT_FALSE(preview.destination) << refusal.what;
        EXPECT_EQ(handed.outputs, carried) << refusal.what;
        EXPECT_TRUE(handed.afterCheck) << refusal.what;
    }
    EXPECT_TRUE(run.simulation.created.isEmpty());
}

// Through the loop: the unpacked folders are what a "previous" step gets.
TEST_F(ExtractPreviewTest, TheLoopHandsTheNewFoldersToTheNextStep)
{
    const QUrl zip = file(u"home/Job/Shots.zip"_s);
    context.selection = {zip};
    // Listed before and after the preview to prove that planning writes nothing to disk.
    const QStringList before = test::tree(temp.path());
    // The archive comes from the context's selection here, not from explicit targets as in the
    // other tests.
    const QList<Preview> previews =
        test::runTask(previewPlan({extractStep(), test::stepOf(Tool::select, Source::previous)}, context));
    EXPECT_EQ(test::tree(temp.path()), before);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0].outputs, QList<QUrl>{folderURL(u"home/Job/Shots"_s)});
    EXPECT_EQ(previews[1].targets, previews[0].outputs);
}

} // namespace
} // namespace tarnwick::Agent
