/*
 * Runs the rename preview on real files and checks the planned names, the summary, any problem and
 * the simulated state left behind. renamed() sets up a stage as earlier steps would have left it,
 * runs previewRename() and makes sure the disk is unchanged. The planned moves are recorded in
 * `run`, which lasts between calls within a test, so a test resets it when the next call must
 * start from the real files. Templates with "{content}" also need a vision model, which seeing()
 * supplies from a table.
 */
#include "agent/preview/RenamePreview.h"
#include "support/PreviewSteps.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

const QString kNoVision = u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s;

class RenamePreviewTest : public test::ToolStageTest {
protected:
    // The preview with the progress lines it showed; the tree unchanged.
    Previewed renamed(const QString& nameTemplate, const QList<QUrl>& targets,
                      const std::optional<QString>& problem = std::nullopt)
    {
        const QStringList before = test::tree(temp.path());
        Step step = test::stepOf(Tool::rename, Source::selection);
        step.newName = nameTemplate;
        // The targets and any earlier problem go in before the run, and the renames, summary and
        // skipped names come back in the same object.
        Preview preview(step);
        preview.targets = targets;
        preview.problem = problem;
        const PictureMatcher matcher;
        const ProgressReporter progress = [this](const QString& line) { lines.append(line); };
        ToolStage stage{step, preview, run, context, matcher, progress};
        HandedOn handed = test::runTask(previewRename(stage));
        EXPECT_EQ(test::tree(temp.path()), before);
        return {std::move(preview), std::move(handed)};
    }
    // A vision model that names the files of the table and no other.
    void seeing(const QHash<QString, QString>& names)
    {
        context.tools.seer = [names](QUrl file, VisionLM::Languages) -> QCoro::Task<std::optional<VisionDescription>> {
            const auto found = names.constFind(file.fileName());
            // A file outside the table gets no description, which stands for a model that looked
            // at the picture and found no name.
            if (found == names.constEnd())
                co_return std::nullopt;
            co_return VisionDescription{*found, u"a description"_s, {}};
        };
    }

    // Progress lines of all renamed() calls in a test, in order. Nothing clears them between
    // calls.
    QStringList lines;
};

TEST_F(RenamePreviewTest, RenamesMoveTheItemsAndAreHandedOnInOrder)
{
    const QUrl b = file(u"home/Job/b.jpg"_s);
    const QUrl a = file(u"home/Job/a.png"_s);
    const QUrl movedEarlier = url(u"home/Job/c.tif"_s);
    // c.tif exists in the simulation alone, as a file an earlier step moved in from Elsewhere. Its
    // origin is noted so that a second move can be followed back to the real file.
    run.simulation.noteCreated(movedEarlier);
    run.origins.insert(Simulation::key(movedEarlier), url(u"home/Elsewhere/c.tif"_s));
    const auto [preview, handed] = renamed(u"Trip"_s, {b, a, movedEarlier});

    // Numbers follow the order of the targets and not the alphabet, so b.jpg gets 01 before a.png
    // gets 02. Each file keeps its own extension.
    const QList<QUrl> now{url(u"home/Job/Trip 01.jpg"_s), url(u"home/Job/Trip 02.png"_s), url(u"home/Job/Trip 03.tif"_s)};
    EXPECT_EQ(preview.renames,
              (QList<Rename>{{b, u"Trip 01.jpg"_s}, {a, u"Trip 02.png"_s}, {movedEarlier, u"Trip 03.tif"_s}}));
    EXPECT_EQ(handed.outputs, now);
    EXPECT_FALSE(handed.afterCheck);
    EXPECT_EQ(preview.summary, u"Rename 3 items to “Trip 01.jpg”…"_s);
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(run.simulation.exists(b));
    EXPECT_TRUE(run.simulation.isFile(now[0]));
    EXPECT_EQ(run.origins.value(Simulation::key(now[0])), b);
    // The origin must lead past the planned home/Job/c.tif to the place where the file really
    // lies, since nothing is on disk at the planned path.
    EXPECT_EQ(run.origins.value(Simulation::key(now[2])), url(u"home/Elsewhere/c.tif"_s));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(RenamePreviewTest, ACaseChangeIsPlannedAndAFolderStaysAFolder)
{
    const QUrl photo = file(u"home/Job/photo.jpg"_s);
    // Letter case aside, the new name equals the file's own, so a file must not count as blocking
    // itself. A single target also gets no number.
    const auto [one, handedOne] = renamed(u"Photo"_s, {photo});
    EXPECT_EQ(one.renames, (QList<Rename>{{photo, u"Photo.jpg"_s}}));
    EXPECT_EQ(one.summary, u"Rename “photo.jpg” to “Photo.jpg”"_s);

    // In a folder name ".5" is no extension. The result is "Archive" and not "Archive.5", and it
    // is handed on as a directory URL.
    const QUrl shots = folder(u"home/Job/Shots 1.5"_s);
    const auto [two, handedTwo] = renamed(u"Archive"_s, {shots});
    EXPECT_EQ(handedTwo.outputs, QList<QUrl>{folderURL(u"home/Job/Archive"_s)});
    EXPECT_TRUE(run.simulation.isFolder(url(u"home/Job/Archive"_s)));
}

// Without "{content}" a second equal name (letter case aside) ends the
// planning; the first rename stays and is recorded. With it the second is
// numbered.
TEST_F(RenamePreviewTest, TwoEqualNamesAreRefusedOrNumbered)
{
    // The two names differ in letter case alone, so the test needs a volume that keeps them apart;
    // on one that folds case they would be a single file.
    const QUrl lower = file(u"home/Job/a.jpg"_s);
    const QUrl upper = file(u"home/Job/A.jpg"_s);
    const auto [plain, handedPlain] = renamed(u"{name} old"_s, {lower, upper});
    EXPECT_EQ(plain.renames, (QList<Rename>{{lower, u"a old.jpg"_s}}));
    EXPECT_EQ(plain.problem, u"“A old.jpg” is already taken in “Job”."_s);
    EXPECT_EQ(handedPlain.outputs, QList<QUrl>{url(u"home/Job/a old.jpg"_s)});
    EXPECT_TRUE(run.simulation.isFile(url(u"home/Job/a old.jpg"_s)));
    EXPECT_FALSE(run.simulation.exists(lower));

    // The first call moved a.jpg away in the simulation. A fresh run puts both files back at their
    // real places before the second template is tried.
    run = PreviewRun{};
    seeing({{u"a.jpg"_s, u"red car"_s}, {u"A.jpg"_s, u"Red car"_s}});
    const auto [content, handedContent] = renamed(u"{Content}"_s, {lower, upper});
    EXPECT_EQ(content.renames, (QList<Rename>{{lower, u"red car.jpg"_s}, {upper, u"Red car 2.jpg"_s}}));
    EXPECT_FALSE(content.problem);
    EXPECT_EQ(lines, (QStringList{u"Looking at 1 of 2: a.jpg"_s, u"Looking at 2 of 2: A.jpg"_s}));
}

TEST_F(RenamePreviewTest, NamesThatStayPlanNothing)
{
    const QUrl a = file(u"home/Job/x/a.jpg"_s);
    const QUrl c = file(u"home/Job/x/c.jpg"_s);
    // The template gives each file the name it already has, so there is nothing to do and no
    // problem. The summary counts renames and not targets, and with no new name to quote it shows
    // the template.
    const auto [preview, handed] = renamed(u"{name}"_s, {a, c});
    EXPECT_TRUE(preview.renames.isEmpty());
    EXPECT_EQ(preview.summary, u"Rename 0 items to “{name}”…"_s);
    EXPECT_FALSE(preview.problem);
    EXPECT_TRUE(handed.outputs.isEmpty());

    const auto [single, handedSingle] = renamed(u"c"_s, {a});
    // c.jpg is on disk and not among the targets of this call, so its name will not be freed and
    // the rename is refused.
    EXPECT_EQ(single.problem, u"“c.jpg” is already taken in “x”."_s);
    EXPECT_TRUE(single.renames.isEmpty());
}

// A frame's problem stays over the planning's; an earlier step's new item
// takes a name, one it moved away frees it.
TEST_F(RenamePreviewTest, TakenAndFreedNamesFollowTheSimulatedState)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    file(u"home/Job/b.jpg"_s);
    // b.jpg is still on disk, but an earlier step is taken to have moved it away, so its name is
    // free.
    run.simulation.noteGone(url(u"home/Job/b.jpg"_s));
    EXPECT_EQ(renamed(u"b"_s, {a}).preview.renames, (QList<Rename>{{a, u"b.jpg"_s}}));

    // The last call planned a.jpg as b.jpg, so a new run is needed before a.jpg can be a target
    // again.
    run = PreviewRun{};
    run.simulation.noteCreated(url(u"home/Job/planned.jpg"_s));
    const auto [taken, handed] = renamed(u"planned"_s, {a});
    EXPECT_EQ(taken.problem, u"“planned.jpg” is already taken in “Job”."_s);
    EXPECT_EQ(handed.outputs, QList<QUrl>{});
    // The refused rename moved nothing, so the same run can be used again for this call.
    const auto [kept, handedKept] = renamed(u"planned"_s, {a}, u"Select some files first."_s);
    EXPECT_EQ(kept.problem, u"Select some files first."_s);
}

// Positions count every target; only those the model can look at are
// asked about, at most 200, and the rest are skipped.
TEST_F(RenamePreviewTest, ContentNamesAreAskedForTheFirstTwoHundredPictures)
{
    QList<QUrl> pictures;
    QHash<QString, QString> names;
    for (int i = 0; i < 250; ++i) {
        const QString name = u"p%1.jpg"_s.arg(i, 3, 10, QChar(u'0'));
        pictures.append(file(u"home/Job/"_s + name));
        names.insert(name, u"Shot"_s);
    }
    // A text file takes the second position. It uses up one of the 200 places although the model
    // is not asked about it.
    pictures[1] = file(u"home/Job/notes.txt"_s);
    // The model is still asked about this picture but has no name for it, so it gets a progress
    // line and is then skipped.
    names.remove(u"p002.jpg"_s);
    seeing(names);
    const auto [preview, handed] = renamed(u"{content}"_s, pictures);

    // The first 200 positions less notes.txt give 199 questions, and the second line therefore
    // says "3 of 200".
    ASSERT_EQ(lines.size(), 199);
    EXPECT_EQ(lines[0], u"Looking at 1 of 200: p000.jpg"_s);
    EXPECT_EQ(lines[1], u"Looking at 3 of 200: p002.jpg"_s);
    EXPECT_EQ(lines.last(), u"Looking at 200 of 200: p199.jpg"_s);
    // The 52 are notes.txt, p002.jpg and the 50 pictures from p200 to p249. Skipped files leave
    // the targets, so 250 - 52 = 198 remain.
    EXPECT_EQ(preview.skipped.size(), 52);
    EXPECT_EQ(preview.skipped.mid(0, 3), (QStringList{u"notes.txt"_s, u"p002.jpg"_s, u"p200.jpg"_s}));
    EXPECT_EQ(preview.targets.size(), 198);
    EXPECT_EQ(preview.renames.size(), 198);
    // The second rename belongs to p003.jpg, as the two positions before it were skipped. Every
    // picture is called "Shot", so the names are told apart by numbers.
    EXPECT_EQ(preview.renames[1].to, u"Shot 2.jpg"_s);
    EXPECT_FALSE(preview.problem);
}

TEST_F(RenamePreviewTest, WithoutAVisionModelTheStemsStandInAndTheProblemSaysSo)
{
    const QUrl a = file(u"home/Job/a.jpg"_s);
    // The stem "a" fills in for the content and gives "a x.jpg", so the plan still shows the shape
    // of the names. The missing model replaces the earlier problem, unlike a taken name, which
    // leaves it in place.
    const auto [preview, handed] = renamed(u"{content} x"_s, {a}, u"An earlier problem."_s);
    EXPECT_EQ(preview.problem, kNoVision);
    EXPECT_EQ(preview.renames, (QList<Rename>{{a, u"a x.jpg"_s}}));
    EXPECT_TRUE(lines.isEmpty());
    // With no targets there is nothing to look at, so the missing model is not reported.
    EXPECT_EQ(renamed(u"{content} x"_s, {}).preview.problem, std::nullopt);

    // Now a model is present but names nothing. The file is skipped and does not fall back to its
    // stem as it did without a model.
    seeing({});
    const auto [unnamed, handedUnnamed] = renamed(u"{content}"_s, {a});
    EXPECT_EQ(unnamed.skipped, QStringList{u"a.jpg"_s});
    EXPECT_TRUE(unnamed.renames.isEmpty());
    EXPECT_EQ(unnamed.summary, u"Rename 0 items to “{content}”…"_s);
}

} // namespace
} // namespace tarnwick::Agent
